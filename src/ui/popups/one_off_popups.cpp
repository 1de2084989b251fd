/*
 * Runs three single-purpose popups whose buttons each lead to one close. OnCreateOver looks the
 * buttons up and Init wires them, so they must run in that order. A press reaches its popup
 * through a weak pointer and then passes BeginClosing, which lets only the first press through.
 * The guide runs its OnPopupClose before it starts to close, the flower popup after its close has
 * finished; the openers of these two assign that callback once the UI manager has handed the popup
 * back.
 */
#include "ui/popups/one_off_popups.h"

#include "economy/vendor/vendor.h"
#include "framework/ui/g_address.h"
#include "framework/ui/ui_man.h"
#include "platform/log/log.h"
#include "ui/main/popup_registry/popup_registry.h"

namespace bb {
namespace {

template <class T>
std::shared_ptr<T> Make() {
    return std::make_shared<T>();
}

template <class T>
std::shared_ptr<T> Open(const char* address) {
    // The downcast below is unchecked, so the popup that comes back for an address has to be a T;
    // pairing an address with another type would be undefined behaviour. Null passes through as
    // null.
    auto popup = UIMan::Instance().OpenPopupWith(address, [] { return Make<T>(); });
    return std::static_pointer_cast<T>(popup);
}

// A click handler that reaches the popup only while it is alive.
template <class T>
std::function<void()> Call(T* popup, void (T::*method)()) {
    // A strong pointer here would let the stored handler keep its popup alive. The lock below
    // holds the popup until the call returns, so a handler that closes it does not run on a freed
    // object.
    std::weak_ptr<UIElementBase> self = popup->weak_from_this();
    return [self, method] {
        if (auto alive = self.lock())
            (static_cast<T*>(alive.get())->*method)();
    };
}

void PlayVoiceIfTipOn(int voice) {
    Vendor& vendor = Vendor::Instance();
    if (vendor.IsOpenWithdrawTip())
        vendor.PlayVoice(voice);
}

}  // namespace

bool OneOffPopup::BeginClosing() {
    if (_closing)
        return false;
    // Nothing resets this, so an instance accepts one press in all. A close that does not come
    // through here leaves IsClosing false.
    _closing = true;
    PlayButtonSound();
    return true;
}

// ---- PopupGuideMoney

void PopupGuideMoney::OnCreateOver() {
    PopupBase::OnCreateOver();
    btnPlay = FindUI<Button*>("btn_play");
}

void PopupGuideMoney::Init() {
    AddButton(btnPlay.Get(), Call(this, &PopupGuideMoney::OnPlay));
}

void PopupGuideMoney::OnOpen() {
    PopupBase::OnOpen();
    PlayVoiceIfTipOn(VOICE);
}

void PopupGuideMoney::OnPlay() {
    if (!BeginClosing())
        return;
    // The opener records the guide as shown and starts the level while the popup closes.
    if (OnPopupClose)
        OnPopupClose();
    Close();
}

// ---- PopupFirstFlower

void PopupFirstFlower::OnCreateOver() {
    PopupBase::OnCreateOver();
    btnGet = FindUI<Button*>("btn_get");
    btnClose = FindUI<Button*>("btn_close");
}

void PopupFirstFlower::Init() {
    AddButton(btnGet.Get(), Call(this, &PopupFirstFlower::OnGet));
    AddButton(btnClose.Get(), Call(this, &PopupFirstFlower::OnCloseButton));
}

void PopupFirstFlower::OnGet() {
    if (!BeginClosing())
        return;
    Vendor::Instance().OpenWithdraw();
    Close();
}

void PopupFirstFlower::OnCloseButton() {
    if (!BeginClosing())
        return;
    Close();
}

// The callback waits for the base class to finish the close, and _notified keeps it to one run
// even if the finish is reported again.
void PopupFirstFlower::OnFinishClose() {
    auto keep = shared_from_this();  // unregistering drops the manager's hold
    PopupBase::OnFinishClose();
    if (_notified)
        return;
    _notified = true;
    if (OnPopupClose)
        OnPopupClose();
}

// ---- PopupFirstWithdrawClaim

std::string PopupFirstWithdrawClaim::InfoText(const std::string& price) {
    // The price is inserted as text: "0.3" puts 0.3元 inside the colour tag, after the plain
    // lead-in.
    return "可立即提现 <color=#D52B31>" + price + "元</color>";
}

void PopupFirstWithdrawClaim::OnCreateOver() {
    PopupBase::OnCreateOver();
    root = FindUI<Node*>("root");
    txtInfo = FindUI<Text*>("txt_info");
    btnGo = FindUI<Button*>("btn_go");
}

void PopupFirstWithdrawClaim::Init() {
    AddButton(btnGo.Get(), Call(this, &PopupFirstWithdrawClaim::OpenWithdrawPage));
}

void PopupFirstWithdrawClaim::OnOpen() {
    PopupBase::OnOpen();
    if (Text* info = txtInfo.Get())
        info->SetText(InfoText(Vendor::Instance().FirstWithdrawPrice()));
    PlayVoiceIfTipOn(VOICE);
}

void PopupFirstWithdrawClaim::OpenWithdrawPage() {
    if (!BeginClosing())
        return;
    Vendor::Instance().OpenWithdraw();
    Close();
}

// ---- opening

void InstallOneOffPopups() {
    PopupRegistry::Register(G::Address::PopupGuideMoney, [] { return Make<PopupGuideMoney>(); });
    PopupRegistry::Register(G::Address::PopupFirstFlower, [] { return Make<PopupFirstFlower>(); });
    PopupRegistry::Register(G::Address::PopupFirstWithdrawClaim,
                            [] { return Make<PopupFirstWithdrawClaim>(); });
}

// The callback is set only after the open call returns, so hooks that run during opening must not
// rely on it. When no popup is made it is dropped without being called.
std::shared_ptr<PopupGuideMoney> OpenPopupGuideMoney(std::function<void()> onPopupClose) {
    auto popup = Open<PopupGuideMoney>(G::Address::PopupGuideMoney);
    if (popup)
        popup->OnPopupClose = std::move(onPopupClose);
    return popup;
}

std::shared_ptr<PopupFirstFlower> OpenPopupFirstFlower(std::function<void()> onPopupClose) {
    auto popup = Open<PopupFirstFlower>(G::Address::PopupFirstFlower);
    if (popup)
        popup->OnPopupClose = std::move(onPopupClose);
    return popup;
}

std::shared_ptr<PopupFirstWithdrawClaim> OpenPopupFirstWithdrawClaim() {
    return Open<PopupFirstWithdrawClaim>(G::Address::PopupFirstWithdrawClaim);
}

}  // namespace bb
