#include "ui/widgets/ui_user_flower_info.h"

#include "economy/vendor/vendor.h"
#include "platform/text/format/format.h"

namespace bb {

void UIUserFlowerInfo::OnCreateOver() {
    ViewBase::OnCreateOver();
    _root = FindUI<Node*>("root");
    _txtFlower = FindUI<Text*>("txt_flower");
    _btnWithdraw = FindUI<Button*>("btn_withdraw");
}

void UIUserFlowerInfo::Init() {
    // The event carries the new count, but the SDK's own number is what is shown.
    AddEvent(Events::UpdateFlower, EventHandler(this, &UIUserFlowerInfo::UpdateInfo));
    AddButton(_btnWithdraw.Get(), [] { Vendor::Instance().OpenWithdraw(); });
}

void UIUserFlowerInfo::UpdateInfo() {
    if (Text* text = _txtFlower.Get())
        text->SetText(FormatInt(Vendor::Instance().GetUserFlowerNum()));
}

}  // namespace bb
