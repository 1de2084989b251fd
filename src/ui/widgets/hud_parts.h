#pragma once
// The reward layer's view parts and how they reach the main window: each widget is its own
// template under the "ui" key, instantiated into an empty host node of the window, unless the
// host already carries the widget's tree (a UIBinder of its own).
#include <string_view>

namespace bb {

class Node;

struct HudAddress {
    static constexpr const char* UserMoneyInfo = "ui/hud/hud_user_money_info";
    static constexpr const char* UserFlowerInfo = "ui/hud/hud_user_flower_info";
    static constexpr const char* FlowerProgress = "ui/hud/hud_flower_progress";
    static constexpr const char* EntryVidade = "ui/hud/hud_entry_vidade";
    // The guide bubble, its tail pointing down (a bar below it) or up (a bar above it).
    static constexpr const char* WithdrawPopup = "ui/hud/hud_withdraw_popup";
    static constexpr const char* WithdrawPopupTop = "ui/hud/hud_withdraw_popup_top";
    static constexpr const char* LuckyDrawProgress = "ui/hud/hud_luckydraw_progress";
    static constexpr const char* BulletPopScreen = "ui/hud/hud_bullet_pop_screen";
};

// Puts the part `address` into `host` and returns the node a widget binds to: always `host`.
// A host that already has a UIBinder is taken as it is; otherwise the part is instanced under
// it (its root is authored centred on the host, at its own size) and its named references
// move to the host. Null for a null host or a missing part (one log line).
Node* MountHudPart(Node* host, std::string_view address);

// Registers the reward layer's own components (UIBulletHead) with the component registry and
// the template loader, so the views that use them build; idempotent. MountHudPart calls it.
void RegisterHudComponents();

}  // namespace bb
