/*
 * Runs startup timing against a fake game that becomes playable at a chosen frame of the shared
 * clock, and counts the captured log lines before and after that frame.
 */
#include <gtest/gtest.h>

#include "app/automation/startup_timing.h"
#include "platform/log/log.h"
#include "platform/loop/clock.h"
#include "platform/loop/drivers.h"

using namespace bb;
using namespace bb::automation;

namespace {

struct LateGame final : GameProbe {
    std::int64_t playingFrom = 0;
    bool Ready() const override { return true; }
    int Level() const override { return 1; }
    int Score() const override { return 0; }
    int Goal() const override { return 4000; }
    bool Playing() const override { return Clock::Instance().FrameCount() >= playingFrom; }
    bool AcceptsTaps() const override { return false; }
    BoardIds Board() const override { return {}; }
    std::optional<Vec2> CellWorldPosition(int, int) const override { return std::nullopt; }
};

}  // namespace

TEST(StartupTiming, LogsTheFirstPlayableFrameOnce) {
    log::SetConsoleEnabled(false);
    log::Capture capture;
    auto game = std::make_shared<LateGame>();
    // Counted from the current frame because the clock is shared and need not stand at 0 here. If
    // it stands at 10, the game plays from 13, so 2 frames leave it waiting and 10 more go past
    // it.
    game->playingFrom = Clock::Instance().FrameCount() + 3;
    LogStartupTimes(game, std::chrono::steady_clock::now());
    HeadlessDriver().RunFrames(2);
    EXPECT_EQ(capture.CountContaining("timing: first playable frame"), 0u);
    // Runs well beyond the first playable frame, so a line logged on each playable frame would
    // raise the count above 1.
    HeadlessDriver().RunFrames(10);
    ASSERT_EQ(capture.CountContaining("timing: first playable frame"), 1u);
    const std::string frame = "(frame " + std::to_string(game->playingFrom) + ")";
    EXPECT_EQ(capture.CountContaining(frame), 1u);
    EXPECT_EQ(capture.CountContaining("timing: main window"), 0u);  // no UI in this test
}
