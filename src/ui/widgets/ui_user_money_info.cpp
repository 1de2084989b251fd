#include "ui/widgets/ui_user_money_info.h"

#include <fmt/format.h>

#include "economy/vendor/vendor.h"
#include "platform/text/format/format.h"

namespace bb {

void UIUserMoneyInfo::OnCreateOver() {
    ViewBase::OnCreateOver();
    _root = FindUI<Node*>("root");
    _txtMoney = FindUI<Text*>("txt_money");
    _btnWithdraw = FindUI<Button*>("btn_withdraw");
    _icon = FindUI<Image*>("icon");
    _canvasMoney = FindUI<Node*>("canvas_money");
}

void UIUserMoneyInfo::Init() {
    AddButton(_btnWithdraw.Get(), [] { Vendor::Instance().OpenWithdraw(); });
    UpdateUserMoney(0);
}

Vec3 UIUserMoneyInfo::IconPos() const {
    if (Image* icon = _icon.Get())
        return icon->GetNode()->WorldPosition();
    return {};
}

void UIUserMoneyInfo::UpdateUserMoney(float value) {
    if (Text* text = _txtMoney.Get())
        text->SetText(FormatF2(value) + "元");
}

void UIUserMoneyInfo::StartMoneyPop(float) {}

void UIUserMoneyInfo::StopMoneyPop() {
    if (Text* text = _txtMoney.Get())
        text->GetNode()->SetLocalScale({1, 1, 1});
}

}  // namespace bb
