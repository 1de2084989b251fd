#pragma once
// The base of every game view: shortcuts to the framework's managers, typed event helpers,
// button wiring and button sounds. Managers of higher layers (player data, reward rules, red
// packets) are reached by the game views themselves.
#include <functional>
#include <string>

#include "framework/services/sound_man.h"
#include "framework/services/vibration_man.h"
#include "framework/ui/ui_container_base.h"
#include "platform/scene/button.h"

namespace bb {

class UIMan;

class ViewBase : public UIContainerBase {
  public:
    UIMan& UI() const;
    SoundMan& Sound() const { return SoundMan::Instance(); }
    VibrationMan& Vibration() const { return VibrationMan::Instance(); }

    using UIElementBase::AddEvent;
    using UIElementBase::RemoveEvent;
    using UIElementBase::SendEvent;

    // Adds a click listener; returns its id for RemoveButton (0 for a null button). A click
    // whose listener plays no sound of its own (a close, a claim) plays the button click.
    int AddButton(Button* btn, std::function<void()> callback);
    // Runs `action` and plays the button click unless it asked for a sound itself.
    static void WithClickSound(const std::function<void()>& action);
    void RemoveButton(Button* btn, int listenerId);

    void PlaySound(const std::string& key) { SoundMan::Instance().Play(key, 0, 1); }
    // An empty key plays the button click ("sounds/ui_button_click").
    void PlayButtonSound(const std::string& key = "");
    void Haptic(int types) { VibrationMan::Instance().Haptic(types, false, false); }
};

}  // namespace bb
