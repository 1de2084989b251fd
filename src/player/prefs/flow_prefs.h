#pragma once
// The level lifecycle's stored switches: integers 1 (on) and 0 (off), flushed at every write.
#include <functional>

namespace bb {

struct FlowPrefs {
    static constexpr const char* K_BULLET_SWITCH = "blocks_bullet_switch";
    static constexpr const char* K_HAS_SHOW_GUIDE_MONEY = "has_show_guide_money";
    static constexpr const char* K_HAS_SHOW_FIRST_FLOWER = "has_show_first_flower";

    // The barrage switch: on when absent, and the first read then stores 1.
    static bool BulletScreenSwitch();
    // Stores the switch, then tells the listeners, so the barrage on screen follows at once.
    static void SetBulletScreenSwitch(bool on);
    // Returns an id for RemoveBulletSwitchListener (listeners are called in the order added).
    static int AddBulletSwitchListener(std::function<void(bool)> listener);
    static void RemoveBulletSwitchListener(int id);
    // Once-per-install flags; off when absent.
    static bool HasShownGuideMoney();
    static void SetHasShownGuideMoney(bool shown);
    static bool HasShownFirstFlower();
    static void SetHasShownFirstFlower(bool shown);
};

}  // namespace bb
