/*
 * Wires the badge's button, then either hides the badge when the vendor's switch is off or shows
 * the bonus amount and starts listening for closing money popups.
 */
#include "ui/widgets/ui_entry_vidade.h"

#include "economy/vendor/vendor.h"

namespace bb {

void UIEntryVidade::OnCreateOver() {
    ViewBase::OnCreateOver();
    _root = FindUI<Node*>("root");
    _btnEntry = FindUI<Button*>("btn_entry");
    _txtBonus = FindUI<Text*>("txt_bonus");
}

void UIEntryVidade::Init() {
    AddButton(_btnEntry.Get(), [] { Vendor::Instance().OpenVidade(); });
    Vendor& vendor = Vendor::Instance();
    if (!vendor.IsVidadeOpen()) {
        SetActive(false);
        return;
    }
    if (Text* text = _txtBonus.Get())
        text->SetText(vendor.VidadeAmount() + "元");
    // Reached only with the switch on, so a hidden badge doesn't ask for the overlay. OnDestroy
    // releases the subscription.
    AddEvent(Events::OnPopupMoneyClosed, EventHandler(this, &UIEntryVidade::OnPopupMoneyClosed));
}

void UIEntryVidade::OnPopupMoneyClosed() {
    Vendor::Instance().ShowVidadeView();
}

}  // namespace bb
