#pragma once
// A button: click listeners run on a completed click while it is interactable.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/pointer.h"

namespace bb {

class Button final : public Component, public PointerHandler {
  public:
    Button() = default;
    // Listeners are runtime wiring: a copy starts without them.
    Button(const Button& other);
    const char* TypeName() const override { return "Button"; }
    std::shared_ptr<Component> Clone() const override { return std::make_shared<Button>(*this); }

    // Returns an id for RemoveListener. Listeners run in the order they were added.
    int AddListener(std::function<void()> listener);
    // False when the id is unknown. A listener removed during a click is not called.
    bool RemoveListener(int id);
    void RemoveAllListeners();
    std::size_t ListenerCount() const;

    // The button's own flag.
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    // Own flag, enabled, node active, and every CanvasGroup above allows interaction.
    bool IsInteractable() const;
    // While pressed the node is scaled by kPressScale (and restored on release).
    bool PressFeedback() const { return _pressFeedback; }
    void SetPressFeedback(bool on) { _pressFeedback = on; }
    static constexpr float kPressScale = 0.92f;

    // Runs the listeners as a completed click would; false (and nothing) when not
    // interactable. The automation driver's click path.
    bool Click();

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;

  private:
    struct Listener {
        int id;
        std::function<void()> call;
        bool removed = false;
    };
    void ReleasePress();

    std::vector<std::shared_ptr<Listener>> _listeners;
    int _nextId = 1;
    bool _interactable = true;
    bool _pressFeedback = false;
    bool _pressed = false;
    Vec3 _scaleBeforePress{1, 1, 1};
};

}  // namespace bb
