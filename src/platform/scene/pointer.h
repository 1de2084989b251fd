#pragma once
// Pointer input as seen by nodes: input dispatch calls the PointerHandler components of the
// node it hit; components opt in by also deriving from PointerHandler.
#include <functional>
#include <memory>

#include "platform/math/vec.h"
#include "platform/scene/component.h"

namespace bb {

struct PointerEvent {
    Vec2 position;  // world (design) units
    int pointerId = 0;
};

class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent& event) {}
    virtual void OnPointerUp(const PointerEvent& event) {}
    // A press and release on the same node.
    virtual void OnPointerClick(const PointerEvent& event) {}
};

// Callbacks for a node's presses; the callbacks are runtime wiring and are not copied when
// the node is instanced.
class Clickable final : public Component, public PointerHandler {
  public:
    Clickable() = default;
    Clickable(const Clickable& other) : Component(other) {}
    const char* TypeName() const override { return "Clickable"; }
    std::shared_ptr<Component> Clone() const override { return std::make_shared<Clickable>(*this); }

    std::function<void(const PointerEvent&)> onPointerDown;
    std::function<void(const PointerEvent&)> onPointerUp;
    std::function<void(const PointerEvent&)> onPointerClick;

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;
};

}  // namespace bb
