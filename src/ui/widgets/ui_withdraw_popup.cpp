#include "ui/widgets/ui_withdraw_popup.h"

namespace bb {

void UIWithdrawPopup::OnCreateOver() {
    ViewBase::OnCreateOver();
    _root = FindUI<Node*>("root");
    _txtInfo = FindUI<Text*>("txt_info");
}

void UIWithdrawPopup::ShowInfo(const std::optional<GUIInfoData>& info) {
    SetActive(info.has_value());
}

}  // namespace bb
