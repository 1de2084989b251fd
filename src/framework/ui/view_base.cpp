#include "framework/ui/view_base.h"

#include "framework/ui/ui_man.h"

namespace bb {

UIMan& ViewBase::UI() const {
    return UIMan::Instance();
}

int ViewBase::AddButton(Button* btn, std::function<void()> callback) {
    return btn ? btn->AddListener(std::move(callback)) : 0;
}

void ViewBase::RemoveButton(Button* btn, int listenerId) {
    if (btn)
        btn->RemoveListener(listenerId);
}

void ViewBase::PlayButtonSound(const std::string& key) {
    SoundMan::Instance().Play(key.empty() ? SFXPath::GetPath("ui_button_click") : key, 0, 1);
}

}  // namespace bb
