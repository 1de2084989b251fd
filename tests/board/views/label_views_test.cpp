// The score label and praise word views mirrored onto their packaged parts, driven by the board
// and the praise word widget.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "board/grid.h"
#include "board/merge_info.h"
#include "board/views/merge_info_view.h"
#include "board/views/score_item_view.h"
#include "board/views/tile.h"
#include "platform/scene/graphic.h"
#include "platform/scene/text.h"
#include "views_fixture.h"

namespace bb::test {
namespace {

class LabelViewsTest : public BoardViewsTest {
  protected:
    void SetUp() override {
        BoardViewsTest::SetUp();
        // The board and the labels sit under differently placed parents, so a label placed by
        // local position instead of world position lands somewhere else.
        board->SetLocalPosition({0, -100, 0});
        labels = Node::Create("score_node");
        labels->SetLocalPosition({300, 500, 0});
        labels->SetLocalScale({0.5f, 0.5f, 1});
        scoreTemplate = Part("score_item", labels.get());
        ASSERT_NE(scoreTemplate, nullptr);
    }
    std::vector<Node*> ShownLabels() const {
        std::vector<Node*> shown;
        for (const auto& child : labels->Children()) {
            if (child->ActiveSelf())
                shown.push_back(child.get());
        }
        return shown;
    }
    static std::string LabelText(Node* label) {
        return label->Find("txt_score")->GetComponent<Text>()->GetText();
    }

    std::shared_ptr<Node> labels;
    Node* scoreTemplate = nullptr;
};

TEST_F(LabelViewsTest, BoardPoolFillsTheTemplatesParentWithHiddenLabels) {
    Grid grid;
    grid.Init(nullptr, CreateScoreItemView(scoreTemplate), {0, 0, 0});
    EXPECT_EQ(labels->ChildCount(), 31u);
    EXPECT_TRUE(ShownLabels().empty());
    EXPECT_EQ(labels->Child(0), scoreTemplate);
}

// A tapped group of three: labels 5, 10, 15 pop out at their balls' world positions and fly
// to the anchor, where each one hides and adds its amount.
TEST_F(LabelViewsTest, MergeLabelsStartAtTheirBallsAndLandOnTheAnchor) {
    Grid grid;
    const Vec3 anchor{-400, 800, 0};
    grid.Init([this](TileData& cell) { return CreateTileView(tileTemplate, board.get(), cell); },
              CreateScoreItemView(scoreTemplate), anchor);
    std::vector<int> landed;
    grid.OnAddScore = [&](int amount) { landed.push_back(amount); };
    std::vector<std::vector<int>> table(10, std::vector<int>(10, 0));
    table[9][0] = table[9][1] = table[9][2] = 1;  // a row of three at the bottom left
    table[8][0] = 2;
    table[8][1] = 2;
    grid.InitTiles(table, {});
    Frames(60);
    ASSERT_TRUE(grid.EnableClick());
    const Vec3 first = grid.Find(1, 9)->view->Position();

    grid.OnClickTile(grid.Find(1, 9));  // the first ball goes at once, then one per frame
    std::vector<Node*> shown = ShownLabels();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(LabelText(shown[0]), "5");
    const Vec3 at = shown[0]->WorldPosition();
    EXPECT_NEAR(at.x, first.x, 0.01f);
    EXPECT_NEAR(at.y, first.y, 0.01f);
    EXPECT_FLOAT_EQ(shown[0]->LocalScale().x, 0.0f) << "the label pops in from scale 0";
    Frames(2);
    shown = ShownLabels();
    ASSERT_EQ(shown.size(), 3u);
    std::vector<std::string> texts;
    for (Node* label : shown)
        texts.push_back(LabelText(label));
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"10", "15", "5"}));

    // Pop-in 0.2 s then flight 0.2 s for the first label.
    Frames(22);
    ASSERT_FALSE(landed.empty());
    Frames(30);
    EXPECT_TRUE(ShownLabels().empty());
    std::sort(landed.begin(), landed.end());
    EXPECT_EQ(landed, (std::vector<int>{5, 10, 15}));
    EXPECT_EQ(grid.ScorePoolSize(), 31);
}

TEST_F(LabelViewsTest, LandedLabelSitsExactlyOnTheAnchor) {
    ScoreItem item(CreateScoreItemView(scoreTemplate));
    const Vec3 from{100, 200, 0}, to{-400, 800, 0};
    Node* seen = nullptr;
    item.MoveFromTo(
        from, to, [&](ScoreItem&) { seen = scoreTemplate; }, 0.2f, 0.0f);
    Frames(13);
    ASSERT_EQ(seen, scoreTemplate);
    EXPECT_NEAR(scoreTemplate->WorldPosition().x, to.x, 0.01f);
    EXPECT_NEAR(scoreTemplate->WorldPosition().y, to.y, 0.01f);
}

// The dark copy under the amount keeps it legible over a ball of the label's own colour: it
// shows the same amount, in every copy of the label, and is drawn first.
TEST_F(LabelViewsTest, ShadowShowsTheAmountBeneathTheLabelInEveryCopy) {
    ScoreItem item(CreateScoreItemView(scoreTemplate));
    auto copy = item.Clone();
    ASSERT_NE(copy, nullptr);
    item.SetScore(35);
    copy->SetScore(140);
    for (auto [root, amount] :
         {std::pair{scoreTemplate, "35"}, std::pair{labels->Child(1), "140"}}) {
        ASSERT_NE(root, nullptr);
        Node* shadow = root->Find("txt_shadow");
        ASSERT_NE(shadow, nullptr) << root->Name();
        EXPECT_EQ(shadow->GetComponent<Text>()->GetText(), amount);
        EXPECT_EQ(LabelText(root), amount);
        EXPECT_LT(shadow->SiblingIndex(), root->Find("txt_score")->SiblingIndex());
    }
}

TEST_F(LabelViewsTest, LabelViewOutlivingItsPartIsHarmless) {
    auto view = CreateScoreItemView(scoreTemplate);
    Destroy(scoreTemplate);
    Frames(1);
    view->SetText("5");
    view->SetActive(true);
    view->SetPosition({1, 2, 3});
    view->SetScale(2);
    auto copy = view->Clone();
    ASSERT_NE(copy, nullptr);
    copy->SetText("x");
    EXPECT_EQ(labels->ChildCount(), 0u);
}

class MergeInfoViewTest : public BoardViewsTest {
  protected:
    void SetUp() override {
        BoardViewsTest::SetUp();
        host = Part("merge_info", nullptr);
        ASSERT_NE(host, nullptr);
        view = CreateMergeInfoView(host);
        words = {Word(0), Word(1), Word(2)};
    }
    Image* Word(int i) const { return static_cast<MergeInfoView*>(view.get())->Word(i); }
    float RootY() const { return host->Find("root")->LocalPosition().y; }

    Node* host = nullptr;
    std::unique_ptr<IMergeInfoView> view;
    std::array<Image*, 3> words{};
};

TEST_F(MergeInfoViewTest, PartHasThreeWordsThatStartInvisible) {
    UIMergeInfo info(view.get(), nullptr);
    info.Init();
    for (Image* word : words) {
        ASSERT_NE(word, nullptr);
        ASSERT_NE(word->GetSprite(), nullptr) << "each word has its artwork";
        EXPECT_EQ(word->GetColor(), (Color{1, 1, 1, 0}));
    }
}

TEST_F(MergeInfoViewTest, WordRisesFadesInHoldsAndFadesOut) {
    UIMergeInfo info(view.get(), nullptr);
    info.Init();
    info.Show();
    const int shown = info.CurWord();
    ASSERT_GE(shown, 0);
    EXPECT_FLOAT_EQ(RootY(), UIMergeInfo::START_Y);
    Frames(24);  // 0.4 s
    EXPECT_NEAR(RootY(), 0.0f, 0.01f);
    EXPECT_NEAR(words[shown]->Alpha(), 1.0f, 1e-4f);
    for (int i = 0; i < 3; ++i) {
        if (i != shown) {
            EXPECT_FLOAT_EQ(words[i]->Alpha(), 0.0f);
        }
    }
    Frames(36);  // the hold
    EXPECT_NEAR(words[shown]->Alpha(), 1.0f, 1e-4f);
    Frames(25);
    EXPECT_NEAR(words[shown]->Alpha(), 0.0f, 1e-4f);
}

TEST_F(MergeInfoViewTest, SecondMergeHidesTheFirstWordAtOnce) {
    UIMergeInfo info(view.get(), nullptr);
    info.Init();
    info.Show();
    const int first = info.CurWord();
    Frames(30);
    ASSERT_GT(words[first]->Alpha(), 0.9f);
    info.Show();
    const int second = info.CurWord();
    if (second != first) {
        EXPECT_FLOAT_EQ(words[first]->Alpha(), 0.0f);
    }
    EXPECT_FLOAT_EQ(words[second]->Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(RootY(), UIMergeInfo::START_Y);
}

}  // namespace
}  // namespace bb::test
