/*
 * Shows one of two icons by a boolean and flips it on button clicks. A copy carries raw pointers
 * to the source's nodes until RemapAfterClone swaps them for the clone's own; OnCreate then starts
 * listening, and each click goes through SetValue.
 */
#include "framework/ui/ui_simple_toggle.h"

#include "framework/ui/view_base.h"

namespace bb {

// The raw pointers come from the source's live references, because its own raw fields are null
// outside cloning.
UISimpleToggle::UISimpleToggle(const UISimpleToggle& other)
    : Behaviour(other),
      _iconOn(other._iconOn),
      _iconOff(other._iconOff),
      _btn(other._btn),
      _iconOnRaw(other._iconOn.Get()),
      _iconOffRaw(other._iconOff.Get()),
      _btnRaw(other._btn.Get()),
      _value(other._value) {}

void UISimpleToggle::RemapAfterClone(const CloneMap& map) {
    _iconOn = NodeRef(_iconOnRaw ? map.Map(_iconOnRaw) : nullptr);
    _iconOff = NodeRef(_iconOffRaw ? map.Map(_iconOffRaw) : nullptr);
    _btn = ComponentRef<Button>(_btnRaw ? map.MapAs(_btnRaw) : nullptr);
    _iconOnRaw = _iconOffRaw = nullptr;
    _btnRaw = nullptr;
}

void UISimpleToggle::SetIcons(Node* iconOn, Node* iconOff) {
    _iconOn = NodeRef(iconOn);
    _iconOff = NodeRef(iconOff);
}

void UISimpleToggle::SetButton(Button* button) {
    // Id 0 means no listener. The old button must be released before `_btn` is replaced; before
    // OnCreate the new one is only stored.
    if (Button* old = _btn.Get(); old && _listener)
        old->RemoveListener(_listener);
    _listener = 0;
    _btn = ComponentRef<Button>(button);
    if (_listening)
        Listen();
}

void UISimpleToggle::SetValue(bool v) {
    // Stored first, so a hook that reads Value() sees the new state.
    _value = v;
    if (Node* on = _iconOn.Get())
        on->SetActive(v);
    if (Node* off = _iconOff.Get())
        off->SetActive(!v);
    if (OnValueChanged)
        OnValueChanged(v);
}

void UISimpleToggle::OnCreate() {
    _listening = true;
    Listen();
}

void UISimpleToggle::Listen() {
    Button* button = _btn.Get();
    if (!button)
        return;
    // A weak pointer keeps the button's listener from holding the toggle alive.
    std::weak_ptr<UISimpleToggle> self =
        std::static_pointer_cast<UISimpleToggle>(shared_from_this());
    _listener = button->AddListener([self] {
        ViewBase::WithClickSound([&self] {
            if (auto t = self.lock(); t && !t->IsDestroyed())
                t->SetValue(!t->Value());
        });
    });
}

}  // namespace bb
