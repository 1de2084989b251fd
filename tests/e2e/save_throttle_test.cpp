// When the app's pause, focus and quit notices save the player record: throttled to one save
// per 3 s of run time, except the quit, which always saves.
#include <filesystem>

#include "game/flow/controller/game_controller.h"
#include "game_fixture.h"
#include "platform/storage/prefs.h"

using namespace bb::e2e;

namespace {

struct Event {
    double at;           // seconds of run time
    const char* notice;  // a script command
    bool saves;
};

struct ThrottleCase {
    const char* label;
    std::vector<Event> events;
};

void PrintTo(const ThrottleCase& c, std::ostream* os) {
    *os << c.label;
}

class SaveThrottleTest : public GameFixture, public ::testing::WithParamInterface<ThrottleCase> {};

}  // namespace

TEST_P(SaveThrottleTest, NoticesSaveAsThrottled) {
    bb::storage::Prefs::Instance().SetInt("has_show_guide_money", 1);
    Boot();
    Must("until playing 10");
    ASSERT_TRUE(std::filesystem::exists(SaveFile())) << "the board entry saves";
    for (const Event& e : GetParam().events) {
        const double now = State()["time"].get<double>();
        ASSERT_LT(now, e.at) << e.notice;
        Must("seconds " + std::to_string(e.at - now));
        std::filesystem::remove(SaveFile());
        Must(e.notice);
        EXPECT_EQ(std::filesystem::exists(SaveFile()), e.saves) << e.notice << " at " << e.at;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Notices, SaveThrottleTest,
    ::testing::Values(
        ThrottleCase{"two_pauses_2s_apart", {{5, "pause", true}, {7, "pause", false}}},
        ThrottleCase{"pause_within_3s_of_start", {{2.5, "pause", false}, {3.5, "pause", true}}},
        ThrottleCase{"pause_then_quit", {{5, "pause", true}, {5.5, "quit", true}}},
        ThrottleCase{"focus_loss_shares_the_throttle",
                     {{5, "focus false", true}, {6, "pause", false}, {8.1, "focus false", true}}},
        ThrottleCase{"resume_and_focus_gain_never_save",
                     {{5, "resume", false}, {6, "focus true", false}, {7, "pause", true}}}),
    [](const auto& info) { return std::string(info.param.label); });

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The same notices with the run clock set directly, so a notice can come exactly 3 s after the
// last throttled save (or the start): that one does not save yet, one frame later does.
class SaveThrottleEdgeTest : public SaveThrottleTest {
  protected:
    void TearDown() override {
        bb::GameController::SetRunClock(nullptr);
        SaveThrottleTest::TearDown();
    }
};

}  // namespace

TEST_P(SaveThrottleEdgeTest, NoticesSaveOnlyMoreThanThreeSecondsApart) {
    bb::storage::Prefs::Instance().SetInt("has_show_guide_money", 1);
    Boot();
    Must("until playing 10");
    double runTime = 0;
    bb::GameController::SetRunClock([&runTime] { return runTime; });
    for (const Event& e : GetParam().events) {
        runTime = e.at;
        std::filesystem::remove(SaveFile());
        Must(e.notice);
        EXPECT_EQ(std::filesystem::exists(SaveFile()), e.saves) << e.notice << " at " << e.at;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Edges, SaveThrottleEdgeTest,
    ::testing::Values(
        ThrottleCase{"exactly_3s_after_start", {{3, "pause", false}, {3 + kFrame, "pause", true}}},
        ThrottleCase{"exactly_3s_after_the_last_save",
                     {{5, "pause", true}, {8, "pause", false}, {8 + kFrame, "pause", true}}},
        ThrottleCase{
            "focus_loss_exactly_3s_after_a_pause",
            {{5, "pause", true}, {8, "focus false", false}, {8 + kFrame, "focus false", true}}}),
    [](const auto& info) { return std::string(info.param.label); });
