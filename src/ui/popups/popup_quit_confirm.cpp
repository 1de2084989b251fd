/*
 * Asks whether to quit and accepts a single answer. Both buttons reach the popup through a weak
 * pointer, and the first press sets _answered, which blocks the other button as well. Continuing
 * uses the normal close, while quitting closes directly and only then calls OnQuit.
 */
#include "ui/popups/popup_quit_confirm.h"

#include "framework/ui/ui_man.h"

namespace bb {

void PopupQuitConfirm::OnCreateOver() {
    PopupBase::OnCreateOver();
    btnClose = FindUI<Button*>("btn_close");
    btnQuit = FindUI<Button*>("btn_quit");
}

void PopupQuitConfirm::Init() {
    PopupBase::Init();
    std::weak_ptr<UIElementBase> self = weak_from_this();
    AddButton(btnClose.Get(), [self] {
        if (auto popup = std::static_pointer_cast<PopupQuitConfirm>(self.lock()))
            popup->OnContinue();
    });
    AddButton(btnQuit.Get(), [self] {
        if (auto popup = std::static_pointer_cast<PopupQuitConfirm>(self.lock()))
            popup->OnQuitButton();
    });
}

void PopupQuitConfirm::OnContinue() {
    if (_answered)
        return;
    _answered = true;
    Close();
}

void PopupQuitConfirm::OnQuitButton() {
    if (_answered)
        return;
    _answered = true;
    // The local copy also lets the callback run without touching any member after the close.
    auto quit = OnQuit;  // the popup is gone after the close
    CloseDirectly(true);
    if (quit)
        quit();
}

std::shared_ptr<PopupQuitConfirm> OpenPopupQuitConfirm(std::function<void()> onQuit) {
    auto popup = std::static_pointer_cast<PopupQuitConfirm>(UIMan::Instance().OpenPopupWith(
        PopupQuitConfirm::ADDRESS, [] { return std::make_shared<PopupQuitConfirm>(); }));
    // Set after opening; when no popup is made, onQuit is never called.
    if (popup)
        popup->OnQuit = std::move(onQuit);
    return popup;
}

}  // namespace bb
