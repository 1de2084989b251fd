#pragma once
// An on/off switch over a button: each click flips the value; the on icon shows exactly when
// on, the off icon exactly when off.
//
// Template fields: {"type": "UISimpleToggle", "iconOn": "path", "iconOff": "path",
//                   "button": "path", "value": false}   (paths relative to the toggle's node)
#include <functional>
#include <memory>

#include "framework/core/component_ref.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/button.h"
#include "platform/scene/node.h"

namespace bb {

class UISimpleToggle final : public Behaviour {
  public:
    UISimpleToggle() = default;
    // The hook and the button listener are runtime wiring: a copy starts without them.
    UISimpleToggle(const UISimpleToggle& other);
    const char* TypeName() const override { return "UISimpleToggle"; }
    std::shared_ptr<Component> Clone() const override {
        return std::make_shared<UISimpleToggle>(*this);
    }
    void RemapAfterClone(const CloneMap& map) override;

    std::function<void(bool)> OnValueChanged;

    bool Value() const { return _value; }
    void SetValue(bool v);  // also calls OnValueChanged when v equals the old value

    void SetIcons(Node* iconOn, Node* iconOff);
    void SetButton(Button* button);
    Node* IconOn() const { return _iconOn.Get(); }
    Node* IconOff() const { return _iconOff.Get(); }
    Button* GetButton() const { return _btn.Get(); }

  protected:
    void OnCreate() override;

  private:
    NodeRef _iconOn;
    NodeRef _iconOff;
    ComponentRef<Button> _btn;
    // Template-time references, remapped on instancing.
    Node* _iconOnRaw = nullptr;
    Node* _iconOffRaw = nullptr;
    Button* _btnRaw = nullptr;
    bool _value = false;
    int _listener = 0;
    bool _listening = false;  // created: clicks on the button flip the value

    void Listen();
};

}  // namespace bb
