#pragma once
// Boots the whole game on the headless loop with the offline stub, a fresh data directory and a
// seeded generator; helpers to step frames and reach the controller.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/ui/canvas_scaler.h"
#include "game/flow/controller/game_controller.h"
#include "game/flow/entry/game_entry.h"
#include "platform/loop/clock.h"
#include "platform/loop/drivers.h"
#include "platform/random/random.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"

namespace bb::flow_test {

class FlowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // A parameterised test's name holds a slash: one folder, not two.
        std::string name = "bb_flow_" + std::to_string(::getpid()) + "_" +
                           std::string(info->test_suite_name()) + "_" + info->name();
        std::replace(name.begin(), name.end(), '/', '_');
        dataDir = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        storage::SetDataDir(dataDir);
        storage::Prefs::Reload();
        random::Seed(12345);
        SetScreenSize(1080, 1920);
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }

    // Seeds a stored preference before start-up reads it.
    static void SetPref(const std::string& key, int value) {
        storage::Prefs::Instance().SetInt(key, value);
        storage::Prefs::Instance().Flush();
    }

    // Runs start-up until the level lifecycle has begun (at most 10 s of frames).
    GameController& Boot() {
        GameEntry::Create();
        for (int i = 0; i < 600 && !GameEntry::IsStarted(); ++i)
            driver.RunFrames(1);
        EXPECT_TRUE(GameEntry::IsStarted());
        return *GameController::Instance();
    }
    // Runs frames until the board is in play (banner done, board entered).
    void RunUntilPlaying(GameController& game, double maxSeconds = 10) {
        const double end = Clock::Instance().Time() + maxSeconds;
        while (!game.IsPlayingState() && Clock::Instance().Time() < end)
            driver.RunFrames(1);
        ASSERT_TRUE(game.IsPlayingState());
    }
    void RunSeconds(double s) { driver.RunSeconds(s); }

    std::filesystem::path SaveFile() const { return dataDir / "block_saved_user_data.bin"; }

    std::filesystem::path dataDir;
    HeadlessDriver driver;
};

}  // namespace bb::flow_test
