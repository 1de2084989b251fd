#include "platform/scene/pointer.h"

#include "platform/scene/scene.h"

namespace bb {

namespace {
// Copies the callback first: it may replace itself or destroy this component.
void Call(const std::function<void(const PointerEvent&)>& callback, const PointerEvent& event) {
    if (callback) {
        Scene::ReleaseGuard guard;
        auto copy = callback;
        copy(event);
    }
}
}  // namespace

void Clickable::OnPointerDown(const PointerEvent& event) {
    Call(onPointerDown, event);
}
void Clickable::OnPointerUp(const PointerEvent& event) {
    Call(onPointerUp, event);
}
void Clickable::OnPointerClick(const PointerEvent& event) {
    Call(onPointerClick, event);
}

}  // namespace bb
