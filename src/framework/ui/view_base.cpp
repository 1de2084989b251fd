/*
 * Gives views button wiring in which a press is heard once: the action runs first, and the common
 * click follows only if no sound was requested meanwhile.
 */
#include "framework/ui/view_base.h"

#include "framework/ui/ui_man.h"

namespace bb {

UIMan& ViewBase::UI() const {
    return UIMan::Instance();
}

int ViewBase::AddButton(Button* btn, std::function<void()> callback) {
    if (!btn)
        return 0;
    return btn->AddListener([callback = std::move(callback)] { WithClickSound(callback); });
}

void ViewBase::WithClickSound(const std::function<void()>& action) {
    SoundMan& sound = SoundMan::Instance();
    // If the count is 7 before the action and 8 after, the click is skipped; if it is still 7, the
    // click plays. An empty action therefore clicks too.
    const std::uint64_t before = sound.PlayRequests();
    if (action)
        action();
    // Every press answers with a sound: its own, or the common click.
    if (sound.PlayRequests() == before)
        sound.Play(sound.SFX.UIButtonClick, 0, 1);
}

void ViewBase::RemoveButton(Button* btn, int listenerId) {
    if (btn)
        btn->RemoveListener(listenerId);
}

void ViewBase::PlayButtonSound(const std::string& key) {
    SoundMan::Instance().Play(key.empty() ? SFXPath::GetPath("ui_button_click") : key, 0, 1);
}

}  // namespace bb
