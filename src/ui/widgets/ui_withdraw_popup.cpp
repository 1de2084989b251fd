/*
 * Turns a withdrawal goal record into rich text and shows or hides the bubble to match. ShowInfo
 * checks the level limit first, then asks PhaseText for the wording; an empty string is the signal
 * that there is nothing to show.
 */
#include "ui/widgets/ui_withdraw_popup.h"

#include "economy/vendor/vendor.h"
#include "platform/text/format/format.h"

namespace bb {

void UIWithdrawPopup::OnCreateOver() {
    ViewBase::OnCreateOver();
    _root = FindUI<Node*>("root");
    _txtInfo = FindUI<Text*>("txt_info");
}

std::string UIWithdrawPopup::PhaseText(int phase, const std::string& firstValue,
                                       const std::string& secondValue, bool flowerMode) {
    switch (phase) {
        case 1:
            return "再赚<color=#DB8C4D>" + firstValue + "</color>元\n可提现<color=#FB7E3D>" +
                   secondValue + "</color>元";
        case 2:
            if (flowerMode) {
                return "今日再获取<color=#DB8C4D>" + firstValue +
                       "</color>朵郁金香\n即可<color=#FB7E3D>提现</color>";
            }
            return "今日再过<color=#DB8C4D>" + firstValue +
                   "</color>关\n即可<color=#FB7E3D>提现</color>";
        case 3: {
            const std::optional<int> level = ParseInt(secondValue);
            if (!level)
                return {};
            // Widened before adding, so a level of 2147483647 gives 2147483648 and not an int
            // overflow.
            return "再过<color=#DB8C4D>" + firstValue + "</color>关\n即可升级<color=#FB7E3D>" +
                   FormatInt(static_cast<std::int64_t>(*level) + 1) + "</color>级";
        }
        case 4:
            return "当日已进入防沉迷\n明日奖励翻倍";
        default:
            return {};
    }
}

void UIWithdrawPopup::ShowInfo(const std::optional<GUIInfoData>& info) {
    // Shown first, since an earlier call may have hidden the bubble; the exits below hide it
    // again.
    SetActive(true);
    Vendor& vendor = Vendor::Instance();
    if (vendor.IsUserReachLevelLimit()) {
        SetActive(false);
        return;
    }
    // Also guards the record: info is dereferenced only when this is true.
    const bool hasPhase = info && vendor.IsBusinessOpen();
    const std::string text = hasPhase ? PhaseText(info->phase, info->firstValue, info->secondValue,
                                                  vendor.IsFlowerEnabled())
                                      : std::string();
    if (Text* label = _txtInfo.Get())
        label->SetText(text);
    // The label is cleared before hiding, so no old goal is left in it.
    if (text.empty())
        SetActive(false);
}

}  // namespace bb
