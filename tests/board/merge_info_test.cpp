// The praise word and the score label on the headless frame loop.
#include "board/merge_info.h"

#include <gtest/gtest.h>

#include "board_fakes.h"
#include "platform/loop/drivers.h"
#include "platform/random/random.h"

namespace bb {
namespace {

// Keeps only the last value written for the root and for each word. The starting values, 123 and
// -1, differ from what the tests expect, so a write that never happens is noticed.
class RecordingMergeInfoView : public IMergeInfoView {
  public:
    void SetRootLocalY(float y) override { rootY = y; }
    void SetWordAlpha(int index, float alpha) override { alpha_[index] = alpha; }
    float rootY = 123.0f;
    float alpha_[3] = {-1, -1, -1};
};

// Indexed by the word number, so the order here must match the order of the words.
const char* const kWordSound[] = {"fx_cool", "fx_great", "fx_excellent"};

TEST(UIMergeInfo, WordMatchesItsSoundAndRisesHoldsFades) {
    for (std::uint64_t seed = 0; seed < 12; ++seed) {
        SCOPED_TRACE(seed);
        random::Seed(seed);
        RecordingMergeInfoView view;
        test::RecordingSound sound;
        UIMergeInfo info(&view, &sound);
        HeadlessDriver driver;
        info.Init();
        EXPECT_EQ(view.alpha_[0], 0.0f);
        EXPECT_EQ(view.alpha_[2], 0.0f);

        info.Show();
        const int word = info.CurWord();
        ASSERT_GE(word, 0);
        ASSERT_LT(word, 3);
        ASSERT_EQ(sound.plays.size(), 1u);
        EXPECT_EQ(sound.plays[0].name, kWordSound[word]);
        EXPECT_EQ(sound.plays[0].delay, 0.0f);
        EXPECT_EQ(sound.plays[0].pitch, 1.0f);
        // The word starts 100 below its resting place and fully transparent, before any frame has
        // run.
        EXPECT_EQ(view.rootY, -100.0f);
        EXPECT_EQ(view.alpha_[word], 0.0f);

        driver.RunFrames(24);  // 0.4 s: in place and opaque
        EXPECT_FLOAT_EQ(view.rootY, 0.0f);
        EXPECT_FLOAT_EQ(view.alpha_[word], 1.0f);
        driver.RunFrames(35);  // still holding just before 1.0 s
        EXPECT_FLOAT_EQ(view.alpha_[word], 1.0f);
        EXPECT_TRUE(info.IsPlaying());
        driver.RunFrames(25);  // 1.4 s: gone
        EXPECT_FLOAT_EQ(view.alpha_[word], 0.0f);
        EXPECT_FALSE(info.IsPlaying());
    }
}

TEST(UIMergeInfo, SecondWordCutsTheFirstShort) {
    // A seed whose first two draws pick the same word: the old fade-out must not reach the
    // new word while it holds.
    std::uint64_t seed = 0;
    for (;; ++seed) {
        random::Seed(seed);
        const int a = random::Range(0, 3);
        if (random::Range(0, 3) == a)
            break;
    }
    // The search has used up draws, so the generator is seeded again. Each Show then has to take
    // exactly one draw for the two words to repeat the pair found above.
    random::Seed(seed);
    RecordingMergeInfoView view;
    UIMergeInfo info(&view, nullptr);
    HeadlessDriver driver;
    info.Init();
    info.Show();
    const int first = info.CurWord();
    // Half a second in, the first word is in the middle of its hold.
    driver.RunFrames(30);
    EXPECT_FLOAT_EQ(info.WordAlpha(first), 1.0f);
    info.Show();
    EXPECT_EQ(info.CurWord(), first);
    EXPECT_EQ(info.WordAlpha(first), 0.0f);  // cut short and hidden
    EXPECT_EQ(info.RootY(), -100.0f);
    driver.RunFrames(42);  // 0.7 s into the second word: holding
    // This is 1.2 s after the first Show, inside the 1.0 to 1.4 s span in which the first word
    // would have faded. A leftover fade would pull the alpha below 1 here.
    EXPECT_FLOAT_EQ(info.WordAlpha(first), 1.0f);
    driver.RunFrames(42);
    EXPECT_FLOAT_EQ(info.WordAlpha(first), 0.0f);
    EXPECT_FALSE(info.IsPlaying());
}

TEST(UIMergeInfo, ADifferentSecondWordHidesTheFirstAtOnce) {
    std::uint64_t seed = 0;
    for (;; ++seed) {
        random::Seed(seed);
        const int a = random::Range(0, 3);
        if (random::Range(0, 3) != a)
            break;
    }
    random::Seed(seed);
    // Both the view and the sound may be null. The object keeps its own alpha values, which the
    // checks read instead.
    UIMergeInfo info(nullptr, nullptr);
    HeadlessDriver driver;
    info.Init();
    info.Show();
    const int first = info.CurWord();
    driver.RunFrames(30);
    info.Show();
    EXPECT_NE(info.CurWord(), first);
    EXPECT_EQ(info.WordAlpha(first), 0.0f);
    // About 1.17 s after the first Show, again within the old fade, and the replaced word must not
    // have come back.
    driver.RunFrames(40);
    EXPECT_EQ(info.WordAlpha(first), 0.0f);
}

TEST(ScoreItem, FlightWithoutPopInTakesTheDefaultTime) {
    test::RecordingScoreView::Registry registry;
    ScoreItem item(std::make_unique<test::RecordingScoreView>(&registry));
    HeadlessDriver driver;
    item.SetActive(false);
    int landed = 0;
    ScoreItem* who = nullptr;
    // With both times zero there is no pop-in and the flight takes 0.2 s, or 12 frames. The
    // callback must come on the twelfth frame and not on the eleventh.
    item.MoveFromTo(
        {0, 0, 0}, {100, 50, 0},
        [&](ScoreItem& it) {
            ++landed;
            who = &it;
        },
        0.0f, 0.0f);
    // Starting a move switches the hidden view on and, without a pop-in, sets it to full size at
    // once.
    EXPECT_TRUE(registry[0]->active);
    EXPECT_EQ(registry[0]->scale, 1.0f);
    driver.RunFrames(11);
    EXPECT_EQ(landed, 0);
    EXPECT_GT(item.Position().x, 50.0f);  // out-quad: well past half way
    driver.RunFrames(1);                  // 0.2 s
    EXPECT_EQ(landed, 1);
    EXPECT_EQ(who, &item);
    EXPECT_EQ(registry[0]->position, (Vec3{100, 50, 0}));
}

// The item dies after 5 frames, while its move is still pending. The driver lives outside the
// block and runs one more second, longer than the 0.5 s the two times add up to, so a move that
// outlived its item would show up in landed.
TEST(ScoreItem, DestroyedInFlightNeverCallsBack) {
    HeadlessDriver driver;
    int landed = 0;
    {
        ScoreItem item;
        item.MoveTo(
            {10, 10, 0}, [&](ScoreItem&) { ++landed; }, 0.2f, 0.3f);
        driver.RunFrames(5);
    }
    driver.RunFrames(60);
    EXPECT_EQ(landed, 0);
}

TEST(ScoreItem, ScoreSetsTheText) {
    test::RecordingScoreView::Registry registry;
    ScoreItem item(std::make_unique<test::RecordingScoreView>(&registry));
    item.SetScore(45);
    EXPECT_EQ(registry[0]->text, "45");
    // A clone brings its own view, hence the second registry entry, and takes over the score.
    std::unique_ptr<ScoreItem> copy = item.Clone();
    EXPECT_EQ(registry.size(), 2u);
    EXPECT_EQ(copy->Score(), 45);
}

}  // namespace
}  // namespace bb
