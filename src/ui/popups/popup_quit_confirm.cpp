#include "ui/popups/popup_quit_confirm.h"

#include "framework/ui/ui_man.h"
#include "platform/scene/text.h"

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

std::shared_ptr<PopupQuitConfirm> OpenPopupConfirm(const std::string& question,
                                                   const std::string& stay, const std::string& act,
                                                   std::function<void()> onAct) {
    auto popup = OpenPopupQuitConfirm(std::move(onAct));
    if (!popup)
        return nullptr;
    const auto setText = [&](const char* path, const std::string& text) {
        Node* node = popup->GetNode() ? popup->GetNode()->Find(path) : nullptr;
        if (Text* label = node ? node->GetComponent<Text>() : nullptr)
            label->SetText(text);
    };
    setText("root/ribbon/txt_title", question);
    setText("root/btn_close/txt_label", stay);
    setText("root/btn_quit/txt_label", act);
    return popup;
}

}  // namespace bb
