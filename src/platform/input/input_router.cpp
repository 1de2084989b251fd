/*
 * Queues pointer and key events and routes them once a frame. Dispatch takes the whole queue in
 * arrival order: a key passes the overlay, the back handler and then the listeners, while a
 * pointer event passes the overlay, on a press the pointer listeners, and then reaches a handler
 * node in the scene. Each press is remembered by pointer id, in _presses or, when the overlay took
 * it, in _overlayPresses. The matching release or cancel finds its receiver there instead of by a
 * fresh hit test.
 */
#include "platform/input/input_router.h"

#include <algorithm>
#include <exception>

#include "platform/log/log.h"
#include "platform/loop/frame_loop.h"
#include "platform/render/canvas.h"
#include "platform/render/draw_order.h"
#include "platform/scene/graphic.h"
#include "platform/scene/node.h"
#include "platform/scene/pointer.h"
#include "platform/scene/scene.h"

namespace bb {
namespace {

// Destroyed and disabled components are left out, so a node whose handlers are all disabled counts
// as having none and NearestHandler climbs past it.
std::vector<PointerHandler*> HandlersOn(const Node* node) {
    std::vector<PointerHandler*> out;
    for (const auto& c : node->Components()) {
        if (c->IsDestroyed() || !c->Enabled())
            continue;
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()))
            out.push_back(h);
    }
    return out;
}

// The start node is tried before its ancestors; a null start, as when HitTest finds nothing, gives
// null.
Node* NearestHandler(Node* node) {
    for (Node* n = node; n; n = n->Parent()) {
        if (!HandlersOn(n).empty())
            return n;
    }
    return nullptr;
}

// Runs `call` on every handler of `node`; a throwing handler logs one line and the rest run.
template <class Call>
void Deliver(Node* node, Call call) {
    if (!node || node->IsDestroyed()) {
        return;
    }
    // The list is built before the first call, so a handler enabled by another one waits for the
    // next event.
    for (PointerHandler* h : HandlersOn(node)) {
        try {
            call(*h);
        } catch (const std::exception& e) {
            log::Error("input: a pointer handler on {} failed: {}", node->Path(), e.what());
        } catch (...) {
            log::Error("input: a pointer handler on {} failed", node->Path());
        }
        if (node->IsDestroyed())
            return;
    }
}

}  // namespace

InputRouter& InputRouter::Instance() {
    // Allocated once and never deleted, so the `this` captured by the frame loop hook stays valid
    // through exit.
    static InputRouter* router = new InputRouter();
    return *router;
}

InputRouter::InputRouter() {
    FrameLoop::Instance().AddPhaseHook(Phase::Input, [this] { Dispatch(); });
}

void InputRouter::QueuePointer(PointerAction action, Vec2 position, int pointerId) {
    _queue.push_back({Event::Kind::Pointer, action, position, pointerId, Key::Other});
}

void InputRouter::QueuePointerPixels(PointerAction action, Vec2 pixel, int pointerId) {
    // Converted with the view in force now, so a view change before the dispatch does not move the
    // event.
    QueuePointer(action, Screen::Instance().View().ToWorld(pixel), pointerId);
}

void InputRouter::QueueKey(Key key) {
    _queue.push_back({Event::Kind::Key, PointerAction::Cancel, {}, 0, key});
}

int InputRouter::AddKeyListener(std::function<void(Key)> listener) {
    const int id = _nextKeyListenerId++;
    _keyListeners.push_back({id, std::move(listener)});
    return id;
}

void InputRouter::RemoveKeyListener(int id) {
    auto it = std::find_if(_keyListeners.begin(), _keyListeners.end(),
                           [id](const KeyListener& l) { return l.id == id; });
    if (it != _keyListeners.end())
        it->call = nullptr;  // erased after the dispatch in progress, if any
}

int InputRouter::AddPointerListener(std::function<void()> listener) {
    // Key and pointer listeners draw their ids from the same counter.
    const int id = _nextKeyListenerId++;
    _pointerListeners.push_back({id, std::move(listener)});
    return id;
}

void InputRouter::RemovePointerListener(int id) {
    auto it = std::find_if(_pointerListeners.begin(), _pointerListeners.end(),
                           [id](const PointerListener& l) { return l.id == id; });
    if (it != _pointerListeners.end())
        it->call = nullptr;  // erased after the dispatch in progress, if any
}

void InputRouter::DeliverKey(Key key) {
    // Listeners may add or remove listeners; walk by index over the ones present now.
    const std::size_t count = _keyListeners.size();
    for (std::size_t i = 0; i < count; ++i) {
        auto call = _keyListeners[i].call;  // a copy: the listener may remove itself
        if (!call)
            continue;
        try {
            call(key);
        } catch (const std::exception& e) {
            log::Error("input: a key listener failed: {}", e.what());
        }
    }
    // Swept only after the loop, since erasing inside it would shift entries under the index.
    std::erase_if(_keyListeners, [](const KeyListener& l) { return !l.call; });
}

// No handler hears a release for the forgotten presses; a later Up finds no press and is dropped.
void InputRouter::Reset() {
    _queue.clear();
    _presses.clear();
    _overlayPresses.clear();
}

void InputRouter::SetOverlay(Overlay overlay) {
    _overlay = std::move(overlay);
    _overlayPresses.clear();
}

bool InputRouter::OverlayCovers(Vec2 position) const {
    return _overlay.covers && _overlay.covers(position);
}

// Only a Down tests the position; Up and Cancel go by pointer id. A press begun on the overlay is
// thus delivered to it even when released outside, and one begun on the scene is not caught when
// released over the overlay.
bool InputRouter::OverlayTakes(const Event& e) {
    const auto owned = std::find(_overlayPresses.begin(), _overlayPresses.end(), e.pointerId);
    if (e.action == PointerAction::Down) {
        if (owned != _overlayPresses.end())
            _overlayPresses.erase(owned);  // a lost release
        if (!OverlayCovers(e.position))
            return false;
        _overlayPresses.push_back(e.pointerId);
    } else {
        if (owned == _overlayPresses.end())
            return false;
        _overlayPresses.erase(owned);
    }
    // The event counts as taken even when the overlay has no deliver callback.
    if (_overlay.deliver)
        _overlay.deliver(e.action, e.position, e.pointerId);
    return true;
}

Node* InputRouter::HitTest(Vec2 position) const {
    const auto graphics = CollectGraphics();
    // Walked from the last drawn to the first, so the first graphic that passes is the topmost
    // one.
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        const auto* graphic = dynamic_cast<const Graphic*>(it->graphic);
        if (!graphic || !graphic->RaycastTarget() || !it->blocksRaycasts)
            continue;
        if (it->node->ContainsWorldPoint(position))
            return it->node;
    }
    return nullptr;
}

Node* InputRouter::HandlerAt(Vec2 position) const {
    if (OverlayCovers(position))
        return nullptr;
    return NearestHandler(HitTest(position));
}

void InputRouter::Dispatch() {
    if (_queue.empty()) {
        return;
    }
    // Handlers may queue more input; that waits for the next frame.
    std::vector<Event> events;
    // The swap leaves _queue free to grow while the loop walks its own batch, so a push cannot
    // invalidate the event in hand.
    events.swap(_queue);
    Scene::ReleaseGuard guard;
    for (const Event& e : events) {
        if (e.kind == Event::Kind::Key) {
            if (_overlay.keys && _overlay.keys(e.key))
                continue;
            // Listeners below hear the key whether or not the back handler used it.
            if ((e.key == Key::Escape || e.key == Key::Back) && !(_backHandler && _backHandler()))
                _quitRequested = true;
            if (_keyListener)
                _keyListener(e.key);
            DeliverKey(e.key);
        } else {
            DispatchPointer(e);
        }
    }
}

void InputRouter::DispatchPointer(const Event& e) {
    if (OverlayTakes(e)) {
        // The scene's press for this pointer, if one was left open, is lost with it.
        std::erase_if(_presses, [&](const Press& p) { return p.pointerId == e.pointerId; });
        return;
    }
    const PointerEvent event{e.position, e.pointerId};
    auto pressIt = std::find_if(_presses.begin(), _presses.end(),
                                [&](const Press& p) { return p.pointerId == e.pointerId; });
    switch (e.action) {
        case PointerAction::Down: {
            if (pressIt != _presses.end()) {  // a lost release: forget the old press
                _presses.erase(pressIt);
            }
            // These run before the hit test, so the target is chosen from the scene as they leave
            // it. The count is fixed first, so a listener added here waits for the next press.
            const std::size_t count = _pointerListeners.size();
            for (std::size_t i = 0; i < count; ++i) {
                auto call = _pointerListeners[i].call;  // a copy: the listener may remove itself
                if (!call)
                    continue;
                try {
                    call();
                } catch (const std::exception& ex) {
                    log::Error("input: a pointer listener failed: {}", ex.what());
                }
            }
            std::erase_if(_pointerListeners, [](const PointerListener& l) { return !l.call; });
            Node* target = HandlerAt(e.position);
            // Recorded before OnPointerDown runs, so a Reset made by the handler drops this press
            // too. With no handler the target is empty and the release ends quietly.
            _presses.push_back({e.pointerId, target ? target->Weak() : std::weak_ptr<Node>()});
            Deliver(target, [&](PointerHandler& h) { h.OnPointerDown(event); });
            break;
        }
        case PointerAction::Up:
        case PointerAction::Cancel: {
            if (pressIt == _presses.end()) {
                return;
            }
            const NodeRef pressed(pressIt->target.lock());
            // Removed before any handler runs, because a handler may change _presses and leave
            // pressIt invalid.
            _presses.erase(pressIt);
            Node* target = pressed.Get();
            if (!target) {
                return;
            }
            // A cancel also arrives as OnPointerUp; it differs from a release only in that no
            // click can follow.
            Deliver(target, [&](PointerHandler& h) { h.OnPointerUp(event); });
            target = pressed.Get();
            // Tested after OnPointerUp, so a node that it hid or destroyed gets no click. Pressing
            // on a button's icon and releasing on its label still clicks when both climb to the
            // same handler node.
            if (e.action == PointerAction::Up && target && target->ActiveInHierarchy() &&
                HandlerAt(e.position) == target) {
                Deliver(target, [&](PointerHandler& h) { h.OnPointerClick(event); });
            }
            break;
        }
    }
}

}  // namespace bb
