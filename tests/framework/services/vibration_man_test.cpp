/*
 * Tests the stored vibration switch and the way it gates haptic requests. The switch lives in the
 * preferences as an integer, and requests that pass it land in the shared Haptics log, where the
 * tests inspect them.
 */
#include <gtest/gtest.h>

#include "framework/services/vibration_man.h"
#include "services_fixture.h"

using namespace bb;

namespace {

class VibrationManTest : public services_test::ServicesTest {
  protected:
    static VibrationMan& vibration() { return VibrationMan::Instance(); }
};

}  // namespace

TEST_F(VibrationManTest, ReadingTheSwitch) {
    struct Case {
        // An empty optional means that the key is absent from the preferences.
        std::optional<int> stored;
        bool on;
        int storedAfter;
    };
    for (const Case& c :
         {Case{std::nullopt, true, 1}, Case{1, true, 1}, Case{0, false, 0}, Case{2, false, 2}}) {
        auto& prefs = storage::Prefs::Instance();
        // Deleting first clears the value left by the previous case. The flush then puts the
        // starting state on disk, so Stored sees exactly what the read left behind: an absent key
        // reads as on and is written as 1, while 2 reads as off and stays 2.
        prefs.DeleteKey(VibrationMan::K_VIBRATION_ENABLE_FLAG);
        if (c.stored)
            prefs.SetInt(VibrationMan::K_VIBRATION_ENABLE_FLAG, *c.stored);
        prefs.Flush();
        EXPECT_EQ(vibration().GetVibrationEnabled(), c.on);
        EXPECT_EQ(Stored().GetInt(VibrationMan::K_VIBRATION_ENABLE_FLAG, -1), c.storedAfter);
    }
}

TEST_F(VibrationManTest, SettingOnAtLaunchStoresOneWhateverWasThere) {
    storage::Prefs::Instance().SetInt(VibrationMan::K_VIBRATION_ENABLE_FLAG, 0);
    storage::Prefs::Instance().Flush();
    vibration().SetVibrationEnabled(true);
    EXPECT_EQ(Stored().GetInt(VibrationMan::K_VIBRATION_ENABLE_FLAG, -1), 1);
}

TEST_F(VibrationManTest, HapticsPassThroughOnlyWhileOn) {
    // The log is shared by the whole process, so it is emptied before requests are counted.
    Haptics::Instance().Clear();
    vibration().SetVibrationEnabled(false);
    for (int type = 0; type <= 9; ++type)
        vibration().Haptic(type);
    EXPECT_EQ(Haptics::Instance().Count(), 0u);

    vibration().SetVibrationEnabled(true);
    RoutineHost* host = reinterpret_cast<RoutineHost*>(&Haptics::Instance());  // identity only
    // Type 6 arrives as HeavyImpact, and the two flags, host and controller id are handed on
    // unchanged.
    vibration().Haptic(6, true, true, host, 2);
    ASSERT_EQ(Haptics::Instance().Count(), 1u);
    const HapticRequest& r = Haptics::Instance().Recent().back();
    EXPECT_EQ(r.type, HapticType::HeavyImpact);
    EXPECT_TRUE(r.defaultToRegularVibrate);
    EXPECT_TRUE(r.alsoRumble);
    EXPECT_EQ(r.routineHost, host);
    EXPECT_EQ(r.controllerId, 2);
}
