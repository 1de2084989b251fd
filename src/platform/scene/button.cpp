/*
 * Turns pointer events into listener calls and an optional shrink of the node while it is held.
 * OnPointerDown saves the scale, ReleasePress restores it, and a completed click releases first
 * and then enters Click, which callers without a pointer can use too. A click pass and the
 * listener list share the listener records, so a removal made in mid-pass is seen through the
 * removed flag.
 */
#include "platform/scene/button.h"

#include <algorithm>

#include "platform/scene/canvas_group.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace bb {

Button::Button(const Button& other)
    : Component(other),
      PointerHandler(other),
      _interactable(other._interactable),
      _pressFeedback(other._pressFeedback) {}

int Button::AddListener(std::function<void()> listener) {
    // Ids count up from 1 and are not reused after a removal, so a stale id does not hit a newer
    // listener.
    const int id = _nextId++;
    _listeners.push_back(std::make_shared<Listener>(Listener{id, std::move(listener)}));
    return id;
}

bool Button::RemoveListener(int id) {
    auto it = std::find_if(_listeners.begin(), _listeners.end(),
                           [id](const auto& l) { return l->id == id; });
    if (it == _listeners.end()) {
        return false;
    }
    (*it)->removed = true;
    _listeners.erase(it);
    return true;
}

void Button::RemoveAllListeners() {
    for (auto& l : _listeners) {
        l->removed = true;
    }
    _listeners.clear();
}

std::size_t Button::ListenerCount() const {
    return _listeners.size();
}

void Button::SetInteractable(bool interactable) {
    _interactable = interactable;
    MarkChanged();
}

bool Button::IsInteractable() const {
    const Node* node = GetNode();
    return _interactable && Enabled() && !IsDestroyed() && node && node->ActiveInHierarchy() &&
           GroupsAllowInteraction(node);
}

bool Button::Click() {
    if (!IsInteractable()) {
        return false;
    }
    // A listener may destroy this button or its node: keep both until the pass is over.
    Scene::ReleaseGuard guard;
    auto keep = shared_from_this();
    // The copy lets listeners add or remove entries without upsetting the loop; one added now
    // first runs on the next click.
    const auto listeners = _listeners;
    for (const auto& l : listeners) {
        if (!l->removed && l->call) {
            l->call();
        }
    }
    return true;
}

void Button::OnPointerDown(const PointerEvent&) {
    // A second press must not save the shrunk scale: from 1, it would store 0.92 and the release
    // would leave the node there.
    if (!_pressFeedback || _pressed || !IsInteractable()) {
        return;
    }
    Node* node = GetNode();
    _pressed = true;
    _scaleBeforePress = node->LocalScale();
    node->SetLocalScale(_scaleBeforePress * kPressScale);
}

void Button::ReleasePress() {
    if (!_pressed) {
        return;
    }
    _pressed = false;
    if (Node* node = GetNode()) {
        node->SetLocalScale(_scaleBeforePress);
    }
}

void Button::OnPointerUp(const PointerEvent&) {
    ReleasePress();
}

void Button::OnPointerClick(const PointerEvent&) {
    ReleasePress();
    Click();
}

}  // namespace bb
