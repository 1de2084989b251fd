/*
 * Gathers the address strings of windows and popups as compile-time constants, so callers share
 * one spelling and need no instance.
 */
#pragma once
// Addresses of every window and popup.
namespace bb {

struct G {
    struct Address {
        static constexpr const char* WindowMainView = "game/window_main_view";
        static constexpr const char* PopupToast = "ui/popup_toast/popup_toast";
        static constexpr const char* PopupMoney = "ui/popup_money/popup_money";
        static constexpr const char* PopupGuideMoney = "ui/popup_guide_money/popup_guide_money";
        // The folder and the last part of an address need not match, so an address cannot be built
        // from the popup's name alone.
        static constexpr const char* PopupHuanChongMoney =
            "ui/popup_combine_money/popup_huanchong_money";
        static constexpr const char* PopupHuanChongMoneyFail =
            "ui/popup_combine_money/popup_huanchong_money_fail";
        static constexpr const char* PopupFirstWithdrawClaim =
            "ui/popup_first_withdraw_claim/popup_first_withdraw_claim";
        static constexpr const char* PopupSetting = "ui/popup_settings/popup_setting";
        static constexpr const char* PopupFirstFlower = "ui/popup_first_flower/popup_first_flower";
        static constexpr const char* PopupLuckyDraw = "ui/popup_luckydraw/popup_luckydraw";
        static constexpr const char* PopupLuckyResult = "ui/popup_luckydraw/popup_luckydraw_result";
        // This one sits in the popup_combo_money folder, while popup_combine_money holds the two
        // popup_huanchong_money addresses above. Keep the strings exactly as they are when
        // renaming constants.
        static constexpr const char* PopupCombinMoney = "ui/popup_combo_money/popup_combine_money";
    };
};

}  // namespace bb
