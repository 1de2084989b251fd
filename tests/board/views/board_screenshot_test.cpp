// The software-rendered board after a level entry: every ball is drawn at its cell in its own
// colour. The picture is written to $BB_SCREENSHOT_DIR (or the temp folder) for a look.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "board/grid.h"
#include "board/views/tile.h"
#include "platform/render/canvas.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_drawer.h"
#include "platform/render/soft/soft_renderer.h"
#include "platform/scene/graphic.h"
#include "platform/scene/sprite.h"
#include "views_fixture.h"

namespace bb::test {
namespace {

// Plain ints, so that channel differences can go negative before abs.
struct Rgb {
    int r, g, b;
};

// Sum of the three channel differences, from 0 for equal colours to 765 for black against white.
int Distance(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// Where the ball colour is sampled, in design units from the ball's centre: low on the left,
// clear of the highlight, the symbol and the rim.
constexpr Vec2 kBody{-24.0f, -20.0f};
constexpr float kBallSize = 100.0f;  // the icon's size in the tile part

class BoardScreenshotTest : public BoardViewsTest {
  protected:
    static constexpr int kW = 1080, kH = 1920;

    void SetUp() override {
        BoardViewsTest::SetUp();
        // Picture and design size are equal, so one design unit covers one pixel.
        fit = FitCanvas({kW, kH}, {kW, kH}, 0);
        drawer.SetClearColor({0.06f, 0.04f, 0.18f, 1});
        // Loaded in id order: the sprite of colour id sits at index id - 1, which the final checks
        // rely on.
        for (int k = 1; k <= 8; ++k) {
            auto sprite = AssetStore::Instance().FindSprite("balls/ball_" + std::to_string(k));
            ASSERT_NE(sprite, nullptr) << k;
            sprites.push_back(sprite);
        }
    }

    // A backdrop like the game screen when the main window's art is packaged; plain otherwise.
    void Backdrop() {
        auto screen = Node::Create("screen");
        screen->SetSizeDelta({kW, kH});
        // Index 0 puts the backdrop below its siblings.
        screen->SetSiblingIndex(0);
        auto add = [&](const char* name, const char* sprite, Vec2 pos, Vec2 size, Color colour) {
            Node* n = Node::Create(name, screen.get()).get();
            n->SetAnchoredPosition(pos);
            n->SetSizeDelta(size);
            auto* image = n->AddComponent<Image>();
            image->SetSprite(AssetStore::Instance().FindSprite(sprite));
            // Without its art a node is a plain coloured rectangle. Sprites with a border are
            // stretched as slices so that their edges keep their width.
            if (image->GetSprite() == nullptr)
                image->SetColor(colour);
            else if (image->GetSprite()->HasBorder())
                image->SetType(ImageType::Sliced);
            return n;
        };
        add("bg", "main_bg/main_bg", {0, 0}, {kW, kH}, {0.14f, 0.10f, 0.36f, 1});
        add("frame", "main_view/board_frame", {0, -120}, {1064, 1064}, {0.3f, 0.2f, 0.5f, 1});
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x) {
                const Vec2 c = Grid::GetTileCenter(x, y);
                const bool even = (x + y) % 2 == 0;
                // The same -120 shift is applied to the board and to the sampling points; all
                // three must change together.
                add("cell", even ? "main_view/cell_a" : "main_view/cell_b", {c.x, c.y - 120},
                    {102, 102},
                    even ? Color{0.22f, 0.17f, 0.45f, 1} : Color{0.18f, 0.13f, 0.38f, 1});
            }
        }
        // Holding the root here keeps the backdrop alive after this method returns.
        _screen = screen;
    }

    // Rebuilds the draw list from the scene and draws it into the renderer. At and Capture read
    // those pixels, so they show the scene as of the last call.
    void Render() {
        drawer.Build(MakeView(fit, WorldSpace::DesignCentred), fit.scale, list);
        renderer.Draw(list);
    }
    // Pixels are stored row by row with four bytes each. The point must lie inside the picture.
    Rgb At(Vec2 world) const {
        const Vec2 p = fit.ToPixels(world);
        const auto* d =
            &renderer
                 .Pixels()[(static_cast<std::size_t>(p.y) * kW + static_cast<std::size_t>(p.x)) *
                           4];
        return {d[0], d[1], d[2]};
    }
    // The sprite's own colour at the sampling point.
    static Rgb SpriteAt(const Sprite& s, Vec2 offset) {
        // Scales design units to sprite pixels: a ball 200 pixels wide gives 2, so kBody lies 48
        // left of and 40 below the centre. The y offset is subtracted because bitmap rows run
        // downwards, and rect locates the ball inside its bitmap.
        const float scale = s.rect.width / kBallSize;
        const int px = static_cast<int>(s.rect.x + s.rect.width / 2 + offset.x * scale);
        const int py = static_cast<int>(s.rect.y + s.rect.height / 2 - offset.y * scale);
        const auto& pixels = s.bitmap->Pixels();
        const std::size_t i = (static_cast<std::size_t>(py) * s.bitmap->Width() + px) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }

    CanvasFit fit;
    SceneDrawer drawer;
    DrawList list;
    SoftRenderer renderer{kW, kH};
    TileSpriteSet sprites;

  private:
    std::shared_ptr<Node> _screen;
};

TEST_F(BoardScreenshotTest, EveryBallIsDrawnAtItsCellInItsColourAfterALevelEntry) {
    Backdrop();
    // The board must come after the backdrop, or the backdrop would cover the balls.
    board->SetAsLastSibling();
    board->SetLocalPosition({0, -120, 0});
    Grid grid;
    grid.Init([this](TileData& cell) { return CreateTileView(tileTemplate, board.get(), cell); },
              nullptr, {});
    // Every colour many times over, in small clusters, with a few holes at the top.
    std::vector<std::vector<int>> table(10, std::vector<int>(10));
    // In the top two rows a cell is empty where x + y divides by 3. Elsewhere 2 x 2 blocks share a
    // base colour, varied by x * y % 3: (3, 4) gives (3 + 10 + 0) % 8 + 1 = 6.
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x)
            table[y][x] =
                y < 2 && (x + y) % 3 == 0 ? 0 : ((x / 2) * 3 + (y / 2) * 5 + x * y % 3) % 8 + 1;
    }
    grid.InitTiles(table, sprites);
    Frames(90);  // the entry with its bounce, and the result check
    // Clicks being open shows that the entry has finished, so the balls rest at their cells when
    // the picture is drawn.
    ASSERT_TRUE(grid.EnableClick());
    Render();

    const char* dir = std::getenv("BB_SCREENSHOT_DIR");
    const auto file = std::filesystem::path(dir != nullptr ? dir : BB_DEFAULT_SHOT_DIR) /
                      "board_after_entry.png";
    auto shot = renderer.Capture();
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(SavePng(*shot, file)) << file;

    std::vector<Rgb> expected;
    for (const auto& sprite : sprites)
        expected.push_back(SpriteAt(*sprite, kBody));
    // Checks the sampled art first: if two balls looked nearly alike, the nearest-colour test
    // below would prove little.
    for (std::size_t a = 0; a < expected.size(); ++a) {
        for (std::size_t b = a + 1; b < expected.size(); ++b)
            EXPECT_GT(Distance(expected[a], expected[b]), 36)
                << "colours " << a + 1 << ", " << b + 1;
    }
    int seen[9] = {};
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            const int id = table[y][x];
            const Vec2 c = Grid::GetTileCenter(x, y);
            const Rgb got = At({c.x + kBody.x, c.y - 120 + kBody.y});
            // An empty cell must differ clearly from each ball colour, so a ball wrongly drawn
            // there is caught.
            if (id == 0) {
                for (const Rgb& e : expected)
                    EXPECT_GT(Distance(got, e), 60) << "empty cell " << x << "," << y;
                continue;
            }
            ++seen[id];
            // Finds the closest of the eight colours, counted from 0. This is needed besides the
            // limit of 24: with two colours only 37 apart, a sample within 24 of its own could
            // still be closer to the other.
            int nearest = 0;
            for (int k = 1; k < 8; ++k) {
                if (Distance(got, expected[k]) < Distance(got, expected[nearest]))
                    nearest = k;
            }
            EXPECT_EQ(nearest + 1, id) << "cell " << x << "," << y;
            EXPECT_LT(Distance(got, expected[id - 1]), 24) << "cell " << x << "," << y;
        }
    }
    // Makes sure that the table used each colour, so none goes unchecked.
    for (int k = 1; k <= 8; ++k)
        EXPECT_GT(seen[k], 0) << "colour " << k << " is on the board";
}

}  // namespace
}  // namespace bb::test
