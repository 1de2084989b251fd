#pragma once
// Touch relay for an area: finds (or adds, fully transparent) the drawable that receives the
// touches when its part is created, and forwards clicks, touch downs and touch ups.
#include <functional>
#include <memory>

#include "framework/core/component_ref.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/graphic.h"
#include "platform/scene/pointer.h"

namespace bb {

class UIClickable final : public Behaviour, public PointerHandler {
  public:
    UIClickable() = default;
    // Hooks are runtime wiring: a copy starts without them.
    UIClickable(const UIClickable& other) : Behaviour(other) {}
    const char* TypeName() const override { return "UIClickable"; }
    std::shared_ptr<Component> Clone() const override {
        return std::make_shared<UIClickable>(*this);
    }

    std::function<void()> OnClicked;
    std::function<void()> OnTouchDown;
    std::function<void()> OnTouchUp;

    Graphic* Target() const { return _graphic.Get(); }

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;

  protected:
    void OnCreate() override;

  private:
    ComponentRef<Graphic> _graphic;
};

}  // namespace bb
