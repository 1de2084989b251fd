#include "platform/render/damage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/scene/canvas_group.h"
#include "platform/scene/graphic.h"
#include "render_fixture.h"

using namespace bb;

namespace {

class DamageTest : public render_test::RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        for (int i = 0; i < 6; ++i) {
            Node* n = Place("box", -400.0f + 160 * i, 300.0f - 120 * i, 140, 100);
            auto* image = n->AddComponent<Image>();
            image->SetColor({0.2f + 0.1f * i, 0.5f, 0.9f - 0.1f * i, i % 2 ? 0.6f : 1.0f});
            boxes.push_back(n);
            images.push_back(image);
        }
        // A translucent strip across all of them, so overlaps and blending are exercised.
        strip = Place("strip", 0, 0, 1000, 80);
        strip->AddComponent<Image>()->SetColor({1, 0.8f, 0.1f, 0.5f});
        strip->SetLocalRotation({0, 0, 20});
    }
    std::vector<PixelRect> Track() {
        drawer.Build(MakeView(fit, WorldSpace::DesignCentred), fit.scale, list);
        return damage.Update(list, kW, kH);
    }
    // Pixel bounds of a design rectangle centred at (x, y).
    PixelRect Around(float x, float y, float w, float h) const {
        const Vec2 a = fit.ToPixels({x - w / 2, y + h / 2});
        return {static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(a.x + w),
                static_cast<int>(a.y + h)};
    }
    // A screen-wide background under everything, and a hidden message card just over it.
    Node* AddHiddenCardOverABackground() {
        Node* background = Place("background", 0, 0, kW, kH);
        background->AddComponent<Image>()->SetColor({0.3f, 0.35f, 0.4f, 1});
        background->SetAsFirstSibling();
        Node* card = Place("card", -100, 820, 600, 120);
        card->AddComponent<Image>()->SetColor({1, 1, 1, 0.7f});
        card->SetActive(false);
        card->SetSiblingIndex(1);
        return card;
    }
    static bool Covers(const std::vector<PixelRect>& rects, const PixelRect& r) {
        for (const auto& d : rects) {
            if (d.x0 <= r.x0 && d.y0 <= r.y0 && d.x1 >= r.x1 && d.y1 >= r.y1)
                return true;
        }
        return false;
    }
    static long long AreaOf(const std::vector<PixelRect>& rects) {
        long long a = 0;
        for (const auto& r : rects)
            a += r.Area();
        return a;
    }

    DamageTracker damage;
    std::vector<Node*> boxes;
    std::vector<Image*> images;
    Node* strip = nullptr;
};

const PixelRect kScreen{0, 0, 1080, 1920};

}  // namespace

TEST_F(DamageTest, FirstFrameIsTheWholeScreenAndAnUnchangedOneIsNothing) {
    EXPECT_EQ(Track(), std::vector<PixelRect>{kScreen});
    EXPECT_TRUE(Track().empty());
    // A change nobody can see: an inactive node moves.
    Node* hidden = Place("hidden", 0, 0, 50, 50);
    hidden->AddComponent<Image>();
    hidden->SetActive(false);
    EXPECT_TRUE(Track().empty());
    hidden->SetAnchoredPosition({100, 100});
    EXPECT_TRUE(Track().empty());
    // Another: a picture with no alpha yet (a fade that has not begun) moves and grows.
    Node* faded = Place("faded", -200, 0, 50, 50);
    Image* fadedImage = faded->AddComponent<Image>();
    fadedImage->SetColor({1, 1, 1, 0});
    EXPECT_TRUE(Track().empty());
    faded->SetAnchoredPosition({-300, 200});
    faded->SetSizeDelta({400, 300});
    EXPECT_TRUE(Track().empty());
    // It shows where it is now.
    fadedImage->SetColor({1, 1, 1, 0.1f});
    const auto rects = Track();
    EXPECT_TRUE(Covers(rects, Around(-300, 200, 400, 300)));
    EXPECT_LT(AreaOf(rects), kScreen.Area() / 4);
}

TEST_F(DamageTest, ChangesDamageTheOldAndNewPlaces) {
    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<PixelRect> mustCover;
    };
    // The lambdas read boxes and images through this when they run, so they act on the scene
    // rebuilt for their own case.
    const std::vector<Case> cases = {
        {"colour",
         [this] {
             images[1]->SetColor({1, 0, 0, 1});
         },
         {Around(-240, 180, 140, 100)}},
        {"move",
         [this] {
             boxes[0]->SetAnchoredPosition({-400, 600});
         },
         {Around(-400, 300, 140, 100), Around(-400, 600, 140, 100)}},
        {"removed", [this] { boxes[2]->SetActive(false); }, {Around(-80, 60, 140, 100)}},
        {"added",
         [this] { Place("new", 300, -700, 60, 60)->AddComponent<Image>(); },
         {Around(300, -700, 60, 60)}},
        {"raised above its siblings",
         [this] { boxes[3]->SetAsLastSibling(); },
         {Around(80, -60, 140, 100)}},
        {"group alpha",
         [this] { boxes[4]->AddComponent<CanvasGroup>()->SetAlpha(0.3f); },
         {Around(240, -180, 140, 100)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a new scene. The vectors are emptied because SetUp appends to them
        // and the old pointers belong to the cleared scene; after the reset, the first Track only
        // sets the baseline.
        Scene::Instance().Clear();
        boxes.clear();
        images.clear();
        damage.Reset();
        SetUp();
        Track();
        c.change();
        const auto rects = Track();
        ASSERT_FALSE(rects.empty());
        EXPECT_LE(rects.size(), DamageTracker::kMaxRects);
        for (const auto& r : c.mustCover)
            EXPECT_TRUE(Covers(rects, r)) << r.x0 << "," << r.y0 << " " << r.x1 << "," << r.y1;
        // Only the neighbourhood: far less than the screen.
        EXPECT_LT(AreaOf(rects), kScreen.Area() / 4);
    }
}

TEST_F(DamageTest, WhatAClipCutsAwayDamagesNothing) {
    // A ball falling in from above its frame: only the part inside the frame is drawn.
    Node* frame = Place("frame", 0, -600, 300, 300);
    frame->AddComponent<RectClip>();
    auto ball = Node::Create("ball", frame);
    ball->SetSizeDelta({60, 60});
    // The frame reaches 150 above its centre and the ball 30 around its own. At 600 and 500 the
    // ball is wholly above the frame; at 130 it spans 100 to 160, so the part from 100 to 150
    // shows.
    ball->SetAnchoredPosition({0, 600});
    ball->AddComponent<Image>()->SetColor({1, 0, 0, 1});
    Track();
    ball->SetAnchoredPosition({0, 500});  // still above the frame
    EXPECT_TRUE(Track().empty());
    ball->SetAnchoredPosition({0, 130});  // its lower part enters the frame
    const auto entering = Track();
    ASSERT_FALSE(entering.empty());
    const PixelRect inside = Around(0, -600, 300, 300);
    for (const auto& r : entering) {
        EXPECT_GE(r.y0, inside.y0 - 1);
        EXPECT_LE(r.y1, inside.y1 + 1);
    }
}

TEST_F(DamageTest, ACardThatFadesOutDamagesOnlyItsOwnPlace) {
    // A card low in the drawing order fades out and leaves the list, while an overlay (the
    // debug panel's triangles, geometry of no item) stays on screen far from it. Pictures on
    // textures of their own break the list into batches around them.
    Node* card = Place("card", -300, 700, 400, 120);
    card->SetAsFirstSibling();
    auto* group = card->AddComponent<CanvasGroup>();
    card->AddComponent<Image>()->SetColor({0.9f, 0.9f, 0.9f, 1});
    for (int i = 0; i < 2; ++i) {
        auto sprite = std::make_shared<Sprite>();
        sprite->bitmap = render_test::SolidBitmap(4, 4, {200, 40 + 100 * i, 40, 255});
        sprite->rect = {0, 0, 4, 4};
        Place("picture", -120.0f + 200 * i, 0, 100, 80, card)
            ->AddComponent<Image>()
            ->SetSprite(sprite);
    }
    auto frame = [this] {
        drawer.Build(MakeView(fit, WorldSpace::DesignCentred), fit.scale, list);
        const Vec2 pos[4] = {{700, 1500}, {1000, 1500}, {1000, 1800}, {700, 1800}};
        const Vec2 uv[4] = {};
        list.AddQuad(nullptr, pos, uv, {1, 1, 1, 0.5f});
        return damage.Update(list, kW, kH);
    };
    SoftRenderer kept(kW, kH), fresh(kW, kH);
    kept.DrawRegions(list, frame());
    EXPECT_TRUE(frame().empty());
    const PixelRect cardPlace = Around(-300, 700, 400, 120);
    for (float alpha : {0.6f, 0.2f, 0.0f}) {
        SCOPED_TRACE(alpha);
        group->SetAlpha(alpha);
        const auto rects = frame();
        ASSERT_FALSE(rects.empty());
        for (const auto& r : rects) {
            EXPECT_GE(r.x0, cardPlace.x0 - 2);
            EXPECT_GE(r.y0, cardPlace.y0 - 2);
            EXPECT_LE(r.x1, cardPlace.x1 + 2);
            EXPECT_LE(r.y1, cardPlace.y1 + 2);
        }
        kept.DrawRegions(list, rects);
        fresh.Draw(list);
        ASSERT_TRUE(kept.Pixels() == fresh.Pixels());
    }
    // Gone for good: nothing more to draw.
    EXPECT_TRUE(frame().empty());
}

TEST_F(DamageTest, ScreenWideChangesRedrawEverything) {
    Track();
    drawer.SetClearColor({0.1f, 0, 0, 1});
    EXPECT_EQ(Track(), std::vector<PixelRect>{kScreen});
    // Makes the new clear colour the baseline, so the next full redraw must come from the pictures
    // alone.
    Track();
    for (Image* image : images)
        image->SetColor({0, 1, 0, 1});
    // Still turned by 20 degrees, the strip now has bounds of about 1672 by 2173, more than the
    // screen both ways.
    strip->SetSizeDelta({1080, 1920});
    EXPECT_EQ(Track(), std::vector<PixelRect>{kScreen});
    // A new size always redraws the whole new screen.
    drawer.Build(MakeView(fit, WorldSpace::DesignCentred), fit.scale, list);
    EXPECT_EQ(damage.Update(list, 540, 960), (std::vector<PixelRect>{{0, 0, 540, 960}}));
}

TEST_F(DamageTest, GeometryOutsideTheSceneItemsIsComparedToo) {
    // An overlay appended after the scene, as a debug panel's triangles are.
    auto overlay = [this](float x) {
        drawer.Build(MakeView(fit, WorldSpace::DesignCentred), fit.scale, list);
        const Vec2 pos[4] = {{x, 10}, {x + 50, 10}, {x + 50, 40}, {x, 40}};
        const Vec2 uv[4] = {};
        list.AddQuad(nullptr, pos, uv, {1, 1, 1, 0.5f});
        return damage.Update(list, kW, kH);
    };
    overlay(20);
    EXPECT_TRUE(overlay(20).empty());
    const auto moved = overlay(300);
    ASSERT_FALSE(moved.empty());
    EXPECT_TRUE(Covers(moved, {20, 10, 70, 40}));
    EXPECT_TRUE(Covers(moved, {300, 10, 350, 40}));
    // The overlay closes: its last place is redrawn.
    EXPECT_TRUE(Covers(Track(), {300, 10, 350, 40}));
}

TEST_F(DamageTest, RedrawingTheDamageGivesTheBytesOfAFullRedraw) {
    const std::vector<std::function<void()>> steps = {
        [&] {
            images[0]->SetColor({1, 1, 1, 0.4f});
        },
        [&] {
            boxes[1]->SetAnchoredPosition({37.3f, 411.7f});
        },
        [&] {
            strip->SetLocalRotation({0, 0, 33.5f});
        },
        [&] { boxes[5]->SetAsFirstSibling(); },
        [&] { boxes[2]->SetActive(false); },
        [&] {
            images[3]->SetColor({0, 0, 0, 0});
        },
        // Far edges at a fraction past a pixel's centre (right at x = 20.7, bottom at
        // y = 1000.7): that last column and row are drawn, so they are damage too.
        [&] {
            boxes[0]->SetAnchoredPosition({-589.3f, 9.3f});
        },
        [&] {
            boxes[0]->SetAnchoredPosition({-589.3f, -90.7f});
        },
    };
    SoftRenderer kept(kW, kH), fresh(kW, kH);
    kept.SetMaxThreads(3);
    drawer.Build(MakeView(fit, WorldSpace::DesignCentred), fit.scale, list);
    kept.DrawRegions(list, damage.Update(list, kW, kH));
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        steps[i]();
        const auto rects = Track();
        kept.DrawRegions(list, rects);
        fresh.Draw(list);
        ASSERT_TRUE(kept.Pixels() == fresh.Pixels());
    }
}

TEST_F(DamageTest, StartingFromTheKeptBottomPiecesGivesTheBytesOfAFullRedraw) {
    struct Step {
        const char* what;
        std::function<void()> change;
        int settle;  // unchanged frames after it, so its pieces become old enough to keep
        bool keeps;  // pieces under the change are kept
    };
    Node* top = Place("top", 200, -500, 300, 300);
    Image* topImage = top->AddComponent<Image>();
    topImage->SetColor({0.9f, 0.2f, 0.2f, 0.7f});
    // The steps build on one another: each starts from the scene and the piece ages that the one
    // before left behind. A settle of 0 therefore puts the next change on the very next frame, and
    // reordering the steps can change the expected keeps.
    const std::vector<Step> steps = {
        {"the top piece changes over a settled frame",
         [&] {
             topImage->SetColor({0.1f, 0.9f, 0.2f, 0.5f});
         },
         0, true},
        {"and again at once",
         [&] {
             top->SetAnchoredPosition({-150, 420});
         },
         3, true},
        {"a piece in the middle moves",
         [&] {
             boxes[3]->SetAnchoredPosition({60, -20});
         },
         0, true},
        {"the bottom piece changes under kept ones",
         [&] {
             images[0]->SetColor({1, 1, 1, 0.4f});
         },
         3, false},
        {"a piece is added in the middle",
         [&] {
             Node* added = Place("added", -100, 100, 500, 120, boxes[1]);
             added->AddComponent<Image>()->SetColor({0.3f, 0.3f, 1, 0.6f});
         },
         3, true},
        {"a kept piece goes", [&] { boxes[2]->SetActive(false); }, 3, true},
        {"a kept piece goes to the bottom", [&] { boxes[4]->SetAsFirstSibling(); }, 3, false},
        {"kept pieces swap places", [&] { boxes[3]->SetAsLastSibling(); }, 3, true},
        {"the clear colour changes",
         [&] {
             drawer.SetClearColor({0.2f, 0.1f, 0.1f, 1});
         },
         0, false},
        {"the top piece changes right after",
         [&] {
             top->SetAnchoredPosition({0, 0});
         },
         0, false},
    };
    SoftRenderer kept(kW, kH), fresh(kW, kH);
    kept.SetMaxThreads(3);
    auto frame = [&] {
        // Track has to finish before Pieces is read, so that both describe the same update; within
        // one call expression the order of the arguments would be unspecified.
        const auto rects = Track();
        kept.DrawRegionsOverKept(list, rects, damage.Pieces());
    };
    for (int i = 0; i < 4; ++i)
        frame();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        frame();
        fresh.Draw(list);
        ASSERT_TRUE(kept.Pixels() == fresh.Pixels());
        // Looked at right after the changed frame, before the settling frames can make more pieces
        // old enough to keep.
        EXPECT_EQ(kept.KeptPieceCount() > 0, step.keeps);
        for (int i = 0; i < step.settle; ++i)
            frame();
        // The fresh picture is not redrawn: the settling frames change nothing in the scene, so it
        // still applies.
        ASSERT_TRUE(kept.Pixels() == fresh.Pixels());
    }
}

TEST_F(DamageTest, ASmallPieceChangingUnderSteadyOnesStaysKeptAndGivesAFullRedrawsBytes) {
    // A label counting up under the whole scene while a picture moves over the middle.
    Node* counter = Place("counter", -450, 800, 40, 24);
    Image* counterImage = counter->AddComponent<Image>();
    counter->SetAsFirstSibling();
    Node* top = Place("top", 0, 0, 300, 300);
    top->AddComponent<Image>()->SetColor({0.9f, 0.2f, 0.2f, 0.7f});
    SoftRenderer kept(kW, kH), fresh(kW, kH);
    for (int i = 0; i < 4; ++i)
        kept.DrawRegionsOverKept(list, Track(), damage.Pieces());
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        counterImage->SetColor({0.1f * static_cast<float>(i), 1, 0.5f, 0.8f});
        top->SetAnchoredPosition({i % 2 ? 20.0f : -20.0f, 5.0f * static_cast<float>(i)});
        kept.DrawRegionsOverKept(list, Track(), damage.Pieces());
        fresh.Draw(list);
        ASSERT_TRUE(kept.Pixels() == fresh.Pixels());
        // The counter and the steady boxes and strip over it; not the moving top.
        EXPECT_GT(kept.KeptPieceCount(), 1u);
        EXPECT_LT(kept.KeptPieceCount(), damage.Pieces().size());
    }
    // Once it stops, it is kept as any other.
    for (int i = 0; i < 3; ++i)
        kept.DrawRegionsOverKept(list, Track(), damage.Pieces());
    fresh.Draw(list);
    EXPECT_TRUE(kept.Pixels() == fresh.Pixels());
}

TEST_F(DamageTest, TheKeptEndRisesToJustUnderAPieceThatKeepsChangingOnceTheRestSettles) {
    // A popup: a large card that scales in, then a button's glow on it that pulses forever.
    Node* card = Place("card", 0, 0, 900, 1400);
    Image* cardImage = card->AddComponent<Image>();
    cardImage->SetColor({0.8f, 0.2f, 0.2f, 1});
    Node* glow = Place("glow", 0, -300, 320, 200);
    Image* glowImage = glow->AddComponent<Image>();
    Node* label = Place("label", 0, -300, 280, 160);
    label->AddComponent<Image>()->SetColor({1, 0.9f, 0.3f, 0.6f});
    SoftRenderer kept(kW, kH), fresh(kW, kH);
    int frameNo = 0;
    auto frame = [&](bool cardMoves) {
        ++frameNo;
        if (cardMoves)
            card->SetLocalScale({0.9f + 0.01f * static_cast<float>(frameNo), 1, 1});
        glowImage->SetColor({1, 0.8f, 0.2f, 0.5f + 0.04f * static_cast<float>(frameNo % 10)});
        kept.DrawRegionsOverKept(list, Track(), damage.Pieces());
    };
    for (int i = 0; i < 6; ++i)
        frame(true);
    const std::size_t whileOpening = kept.KeptPieceCount();
    std::size_t glowAt = 0;
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        frame(false);
        fresh.Draw(list);
        ASSERT_TRUE(kept.Pixels() == fresh.Pixels());
        for (std::size_t p = 0; p < damage.Pieces().size(); ++p) {
            if (damage.Pieces()[p].unchangedFor == 0 && !damage.Pieces()[p].bounds.Empty())
                glowAt = p;
        }
    }
    // Everything under the glow is kept, the card too: a frame draws the glow and the label.
    EXPECT_LT(whileOpening, glowAt);
    EXPECT_EQ(kept.KeptPieceCount(), glowAt);
}

TEST_F(DamageTest, AKeptEndThatMovesDownUnderMostOfTheScreenStillGivesAFullRedrawsBytes) {
    // A message card slides in under everything but the background, scrolls there, and goes;
    // meanwhile pieces far from it change, so their regions start from kept pixels the card's
    // arrival left to be drawn later.
    Node* card = AddHiddenCardOverABackground();
    SoftRenderer kept(kW, kH), fresh(kW, kH);
    kept.SetMaxThreads(3);
    auto frame = [&] { kept.DrawRegionsOverKept(list, Track(), damage.Pieces()); };
    for (int i = 0; i < 4; ++i)
        frame();
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const std::vector<Step> steps = {
        {"the card arrives", [&] { card->SetActive(true); }},
        {"it scrolls",
         [&] {
             card->SetAnchoredPosition({-80, 820});
         }},
        {"it scrolls while a box far below changes",
         [&] {
             card->SetAnchoredPosition({-60, 820});
             images[5]->SetColor({0.9f, 0.1f, 0.6f, 0.8f});
         }},
        {"it scrolls while a box across its rows moves",
         [&] {
             card->SetAnchoredPosition({-40, 820});
             boxes[0]->SetAnchoredPosition({380, 790});
         }},
        // Boxes over the strip change, then move beside where they were, in the same rows:
        // the kept pixels there are still the strip's from before the card came.
        {"it scrolls while a box over the strip changes",
         [&] {
             card->SetAnchoredPosition({-20, 820});
             images[2]->SetColor({0.2f, 0.9f, 0.3f, 0.5f});
         }},
        {"it scrolls while that box moves right",
         [&] {
             card->SetAnchoredPosition({0, 820});
             boxes[2]->SetAnchoredPosition({150, 60});
         }},
        {"it scrolls while another box over the strip changes",
         [&] {
             card->SetAnchoredPosition({20, 820});
             images[3]->SetColor({0.9f, 0.9f, 0.3f, 0.5f});
         }},
        {"it scrolls while that box moves left",
         [&] {
             card->SetAnchoredPosition({40, 820});
             boxes[3]->SetAnchoredPosition({-170, -60});
         }},
        {"it goes", [&] { card->SetActive(false); }},
        {"then the box comes back",
         [&] {
             boxes[0]->SetAnchoredPosition({-400, 300});
         }},
        {"and the strip on top turns",
         [&] {
             strip->SetLocalRotation({0, 0, 35});
         }},
    };
    bool keptUnderIt = false;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        frame();
        fresh.Draw(list);
        ASSERT_TRUE(kept.Pixels() == fresh.Pixels());
        keptUnderIt = keptUnderIt || (kept.KeptPieceCount() > 0 && kept.KeptPieceCount() < 3);
        for (int i = 0; i < 3; ++i) {
            frame();
            ASSERT_TRUE(kept.Pixels() == fresh.Pixels());
        }
    }
    // The end did move under the card, and rose again once it went.
    EXPECT_TRUE(keptUnderIt);
    EXPECT_GT(kept.KeptPieceCount(), 3u);
}

TEST_F(DamageTest, KeptPixelsLeftStaleByOneChangeStayStaleThroughTheNext) {
    // The card's arrival leaves the kept pixels under a far box stale; the kept end then rises
    // over them again, a piece elsewhere changes, and only later does a region need them.
    Node* card = AddHiddenCardOverABackground();
    Node* counter = Place("counter", -450, -800, 40, 24);
    Image* counterImage = counter->AddComponent<Image>();
    counter->SetSiblingIndex(2);
    SoftRenderer kept(kW, kH), fresh(kW, kH);
    auto frame = [&] { kept.DrawRegionsOverKept(list, Track(), damage.Pieces()); };
    for (int i = 0; i < 4; ++i)
        frame();
    const std::vector<std::function<void()>> steps = {
        [&] { card->SetActive(true); },
        [&] {
            card->SetAnchoredPosition({-80, 820});
        },
        [&] {
            strip->SetLocalRotation({0, 0, 22});
        },
        [&] {
            strip->SetLocalRotation({0, 0, 24});
            counterImage->SetColor({0.9f, 0.1f, 0.6f, 0.8f});
        },
        // Over the box the card's arrival left stale.
        [&] {
            strip->SetAnchoredPosition({0, -300});
        },
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        steps[i]();
        frame();
        fresh.Draw(list);
        ASSERT_TRUE(kept.Pixels() == fresh.Pixels());
        // The background alone while the card moves; all but the strip once it settled.
        EXPECT_EQ(kept.KeptPieceCount(), i < 2 ? 1 : damage.Pieces().size() - 1);
        for (int k = 0; k < 3; ++k)
            frame();
    }
}

TEST(MergeRects, OverlapsJoinAndTheCountStaysBounded) {
    const PixelRect screen{0, 0, 1000, 1000};
    EXPECT_EQ(MergeRects({{0, 0, 10, 10}, {5, 5, 20, 20}, {50, 50, 60, 60}}, 8, screen),
              (std::vector<PixelRect>{{0, 0, 20, 20}, {50, 50, 60, 60}}));
    std::vector<PixelRect> many;
    // Ten-pixel squares with gaps of 20 between them do not overlap, so only the limit of 8 forces
    // them together.
    for (int i = 0; i < 30; ++i)
        many.push_back({i * 30, i * 30, i * 30 + 10, i * 30 + 10});
    const auto merged = MergeRects(many, 8, screen);
    EXPECT_LE(merged.size(), 8u);
    for (const auto& r : many) {
        bool covered = false;
        for (const auto& m : merged)
            covered |= m.x0 <= r.x0 && m.y0 <= r.y0 && m.x1 >= r.x1 && m.y1 >= r.y1;
        EXPECT_TRUE(covered);
    }
    // The results must not overlap one another; the strict comparisons let shared edges pass.
    for (std::size_t i = 0; i < merged.size(); ++i)
        for (std::size_t j = i + 1; j < merged.size(); ++j)
            EXPECT_FALSE(merged[i].x0 < merged[j].x1 && merged[j].x0 < merged[i].x1 &&
                         merged[i].y0 < merged[j].y1 && merged[j].y0 < merged[i].y1);
    // Covering 810000 of 1000000 pixels is enough to become the whole screen, while a rectangle
    // with x0 equal to x1 has no area and is dropped.
    EXPECT_EQ(MergeRects({{0, 0, 900, 900}}, 8, screen), std::vector<PixelRect>{screen});
    EXPECT_TRUE(MergeRects({{5, 5, 5, 9}}, 8, screen).empty());
}
