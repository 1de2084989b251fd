// Start-up: the order of its steps, the loading bar before any manager exists, and the pause
// before the level lifecycle is made.
#include <gmock/gmock.h>

#include "flow_fixture.h"
#include "framework/ui/ui_man.h"
#include "game/flow/entry/device_settings.h"
#include "platform/device/display/screen_sleep.h"
#include "platform/loop/clock.h"

namespace bb::flow_test {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;

// One record per reported step. The flags are copied while the step runs, because the handles they
// describe are set later in start-up and would all look alike once Boot has returned.
struct Seen {
    std::string step;
    float value = 0;
    double time = 0;
    bool anyManager = false;  // a manager handle other than UI was set at this step
    bool uiSet = false;
    bool controller = false;
};

class StartupTest : public FlowTest {
  protected:
    void SetUp() override {
        FlowTest::SetUp();
        // The observer goes in before any test calls Boot, so that the first step is caught too.
        // The braces below fill Seen by position, so a change to the order of its fields must be
        // made here as well.
        GameEntry::SetStepObserver([this](const std::string& step, float value) {
            seen.push_back({step, value, Clock::Instance().Time(),
                            GameEntry::Vibration || GameEntry::User || GameEntry::Sound ||
                                GameEntry::Timer || GameEntry::Vendor || GameEntry::Redpacket,
                            GameEntry::UI != nullptr, GameController::Instance() != nullptr});
        });
    }
    std::vector<std::string> Steps() const {
        std::vector<std::string> out;
        for (const Seen& s : seen)
            out.push_back(s.step);
        return out;
    }
    // Returns the first match only, which matters for "progress", reported four times. An unknown
    // step marks the test as failed and yields the first record so that the caller can go on; at
    // least one step must have been recorded by then.
    const Seen& Find(const std::string& step) const {
        for (const Seen& s : seen) {
            if (s.step == step)
                return s;
        }
        ADD_FAILURE() << "no step " << step;
        return seen.front();
    }
    std::vector<Seen> seen;
};

TEST_F(StartupTest, StepsRunInTheirFixedOrder) {
    Boot();
    // ElementsAre wants this exact list, so a step added to start-up has to be added here. All
    // fetches come before the first init, and the two orders differ: Vendor is fetched fifth but
    // set up ahead of UserMan.
    EXPECT_THAT(Steps(),
                ElementsAre("show_load", "progress", "progress", "progress", "progress",
                            "preload_done", "fetch VibrationMan", "fetch UserMan", "fetch SoundMan",
                            "fetch TimerMan", "fetch Vendor", "fetch RedPacketMan",
                            "init TamselSDK", "init Vendor", "init UserMan", "init SoundMan",
                            "init TimerMan", "init RedPacketMan", "frame", "device", "enter"));
}

TEST_F(StartupTest, LoadingBarFollowsThePreloadBeforeAnyManagerExists) {
    Boot();
    std::vector<float> bar;
    for (const Seen& s : seen) {
        if (s.step != "progress")
            continue;
        bar.push_back(s.value);
        EXPECT_TRUE(s.uiSet);
        EXPECT_FALSE(s.anyManager) << "a manager handle was set before the bar reached " << s.value;
    }
    // The bar moves by thirds and reports full twice: 1/3, 2/3, 1, 1.
    EXPECT_THAT(bar, ElementsAre(FloatNear(1.0f / 3, 1e-6f), FloatNear(2.0f / 3, 1e-6f),
                                 FloatNear(1.0f, 1e-6f), FloatNear(1.0f, 1e-6f)));
    EXPECT_TRUE(Find("show_load").uiSet);
    EXPECT_EQ(Find("preload_done").value, 1.0f);
    EXPECT_FALSE(Find("preload_done").anyManager);
}

TEST_F(StartupTest, LifecycleComesOneFrameAndTheSettlePauseAfterTheLastInit) {
    Boot();
    const Seen& lastInit = Find("init RedPacketMan");
    const Seen& enter = Find("enter");
    constexpr double kSettleSeconds = 0.2;  // the documented pause
    // One frame, then the pause, which ends on the first frame at or past it.
    EXPECT_GE(enter.time - lastInit.time, kSettleSeconds + kFrameStep - 1e-9);
    // With a frame step of 1/60 s, for example, the gap must lie between about 0.217 s and 0.233
    // s. The 1e-9 absorbs rounding in the summed frame times.
    EXPECT_LE(enter.time - lastInit.time, kSettleSeconds + 2 * kFrameStep + 1e-9);
    // This covers "enter" as well, so that step must be reported before the controller is made.
    for (const Seen& s : seen)
        EXPECT_FALSE(s.controller) << "controller existed at " << s.step;
    EXPECT_NE(GameEntry::GameCon, nullptr);
    EXPECT_EQ(GameEntry::GameCon, GameController::Instance());
    EXPECT_FALSE(UIMan::Instance().loading.Get()->ActiveSelf());
}

}  // namespace
}  // namespace bb::flow_test

namespace bb::flow_test {
namespace {

TEST_F(StartupTest, DeviceSettingsReachThePlatform) {
    // Before start-up the platform's defaults hold: the system's screen sleep.
    EXPECT_FALSE(device::KeepScreenOn());
    // A rate other than the expected 60 is set first, so the check after Boot proves that start-up
    // changed it.
    Clock::Instance().SetTargetFrameRate(30);
    Boot();
    EXPECT_EQ(DeviceSettings::targetFrameRate, GameEntry::kTargetFrameRate);
    EXPECT_EQ(DeviceSettings::sleepTimeout, DeviceSettings::NEVER_SLEEP);
    EXPECT_EQ(Clock::Instance().TargetFrameRate(), 60);
    EXPECT_TRUE(device::KeepScreenOn());
    DeviceSettings::SetSleepTimeout(DeviceSettings::SYSTEM_SETTING);
    EXPECT_FALSE(device::KeepScreenOn());
}

}  // namespace
}  // namespace bb::flow_test
