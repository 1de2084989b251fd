// The level lifecycle's stored switches.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "game/flow/controller/game_controller.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "player/prefs/flow_prefs.h"

namespace bb {
namespace {

// Checks the game's on/off settings by writing them through GameController or the preferences
// singleton and then reading the file back through a second storage::Prefs object, so a value held
// only in memory fails the test. SetUp gives the test its own empty folder, and the data directory
// has to point there before the singleton is reloaded from it. TearDown deletes the folder.
class PrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A parameterised test's name holds a slash: one folder, not two.
        std::string name =
            "bb_flow_prefs_" + std::to_string(::getpid()) + "_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::replace(name.begin(), name.end(), '/', '_');
        dir = std::filesystem::temp_directory_path() / name;
        // Clears anything an earlier run with the same process id left behind, so that absent keys
        // really are absent.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        storage::SetDataDir(dir);
        storage::Prefs::Reload();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // What another process reads from the file now.
    static int Stored(const char* key) {
        // Opened anew at each call, so it sees the file and not the singleton's memory; -1 comes
        // back when the key is absent.
        storage::Prefs fresh(storage::DataDir() / "prefs.json");
        return fresh.GetInt(key, -1);
    }
    std::filesystem::path dir;
};

struct SwitchCase {
    int stored;  // -1: absent
    bool read;
    int storedAfterRead;
};

class BulletSwitchTest : public PrefsTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(BulletSwitchTest, ReadsOnOnlyForOneAndWritesOneWhenAbsent) {
    const SwitchCase c = GetParam();
    if (c.stored >= 0) {
        storage::Prefs::Instance().SetInt(FlowPrefs::K_BULLET_SWITCH, c.stored);
        storage::Prefs::Instance().Flush();
    }
    // The order matters: the read itself stores 1 when the key is absent. A stored 2 reads as off
    // and stays 2.
    EXPECT_EQ(GameController::BulletScreenSwitch(), c.read);
    EXPECT_EQ(Stored(FlowPrefs::K_BULLET_SWITCH), c.storedAfterRead);
}

INSTANTIATE_TEST_SUITE_P(Values, BulletSwitchTest,
                         ::testing::Values(SwitchCase{-1, true, 1}, SwitchCase{1, true, 1},
                                           SwitchCase{0, false, 0}, SwitchCase{2, false, 2}),
                         [](const ::testing::TestParamInfo<SwitchCase>& info) {
                             // Test names cannot hold a minus sign, so -1 gets a word.
                             return info.param.stored < 0
                                        ? std::string("Absent")
                                        : "Stored" + std::to_string(info.param.stored);
                         });

TEST_F(PrefsTest, WritesAreFlushedAtOnce) {
    GameController::SetBulletScreenSwitch(false);
    // No Flush comes before this: the setter alone must reach the file.
    EXPECT_EQ(Stored(FlowPrefs::K_BULLET_SWITCH), 0);
    GameController::SetHasShownGuideMoney(true);
    EXPECT_EQ(Stored(FlowPrefs::K_HAS_SHOW_GUIDE_MONEY), 1);
    GameController::SetHasShownFirstFlower(true);
    EXPECT_EQ(Stored(FlowPrefs::K_HAS_SHOW_FIRST_FLOWER), 1);
    EXPECT_TRUE(GameController::HasShownGuideMoney());
    EXPECT_TRUE(GameController::HasShownFirstFlower());
}

TEST_F(PrefsTest, OnceOnlyFlagsAreOffWhenAbsentAndWriteNothing) {
    EXPECT_FALSE(GameController::HasShownGuideMoney());
    EXPECT_FALSE(GameController::HasShownFirstFlower());
    EXPECT_EQ(Stored(FlowPrefs::K_HAS_SHOW_GUIDE_MONEY), -1);
}

}  // namespace
}  // namespace bb
