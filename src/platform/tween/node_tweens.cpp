/*
 * Builds tweens that read and write one property of a scene object through a getter and a setter
 * closure. The shortcuts go through PropertyTween, except for the rotation ones, which use
 * RotateTo because it also takes a mode. The closures hold weak handles and resolve them with Live
 * on every call, so a tween does not keep its object alive and stops writing once the object is
 * marked destroyed.
 */
#include "platform/tween/node_tweens.h"

#include <memory>

#include "platform/log/log.h"
#include "platform/scene/canvas_group.h"
#include "platform/scene/graphic.h"
#include "platform/scene/node.h"

namespace bb {

namespace {

// The object behind a weak handle, or null once it is gone or destroyed (a destroyed node
// keeps its memory until the end of the phase, but must not be written any more).
template <class T>
std::shared_ptr<T> Live(const std::weak_ptr<T>& weak) {
    // Locking comes before the destroyed test, and the returned shared pointer keeps the object's
    // memory valid while the caller uses it.
    auto object = weak.lock();
    return object && !object->IsDestroyed() ? object : nullptr;
}

// Builds a tween of one property of `object` through its getter and setter members.
template <class Value, class T, class Get, class Set>
TweenHandle PropertyTween(T* object, const char* what, Value end, float duration, Get get,
                          Set set) {
    // Tested before WeakOf is given the pointer. The property name in `what` is used only for this
    // message.
    if (object == nullptr) {
        log::Error("Cannot tween the {} of a null object", what);
        return {};
    }
    std::weak_ptr<T> weak = WeakOf(object);
    TweenHandle tween = To<Value>(
        [weak, get] {
            auto o = Live(weak);
            // A vanished object reads as a default value, which is never written back because the
            // setter makes the same check.
            return o ? get(*o) : Value{};
        },
        [weak, set](Value v) {
            if (auto o = Live(weak)) {
                set(*o, v);
            }
        },
        end, duration);
    // The target is the object itself, while the lifetime is the weak handle, so neither adds an
    // owner.
    return tween.SetTarget(object).SetLifetime(weak);
}

}  // namespace

TweenHandle Move(Node* node, Vec3 end, float duration) {
    return PropertyTween<Vec3>(
        node, "position", end, duration, [](Node& n) { return n.WorldPosition(); },
        [](Node& n, Vec3 v) { n.SetWorldPosition(v); });
}

TweenHandle LocalMove(Node* node, Vec3 end, float duration) {
    return PropertyTween<Vec3>(
        node, "local position", end, duration, [](Node& n) { return n.LocalPosition(); },
        [](Node& n, Vec3 v) { n.SetLocalPosition(v); });
}

TweenHandle AnchorMove(Node* node, Vec2 end, float duration) {
    return PropertyTween<Vec2>(
        node, "anchored position", end, duration, [](Node& n) { return n.AnchoredPosition(); },
        [](Node& n, Vec2 v) { n.SetAnchoredPosition(v); });
}

TweenHandle Scale(Node* node, Vec3 end, float duration) {
    return PropertyTween<Vec3>(
        node, "scale", end, duration, [](Node& n) { return n.LocalScale(); },
        [](Node& n, Vec3 v) { n.SetLocalScale(v); });
}

// The null check is left to the Vec3 overload.
TweenHandle Scale(Node* node, float end, float duration) {
    return Scale(node, Vec3{end, end, end}, duration);
}

TweenHandle Rotate(Node* node, Vec3 end, float duration, RotateMode mode) {
    if (node == nullptr) {
        log::Error("Cannot tween the rotation of a null object");
        return {};
    }
    std::weak_ptr<Node> weak = node->Weak();
    // Same pattern as PropertyTween: both closures check the node on each call, and the getter
    // falls back to a zero rotation that the setter will not apply.
    TweenHandle tween = RotateTo(
        [weak] {
            auto n = Live(weak);
            return n ? n->LocalRotation() : Vec3{};
        },
        [weak](Vec3 v) {
            if (auto n = Live(weak)) {
                n->SetLocalRotation(v);
            }
        },
        end, duration, mode);
    return tween.SetTarget(node).SetLifetime(weak);
}

TweenHandle RotateBeyond360(Node* node, Vec3 end, float duration) {
    return Rotate(node, end, duration, RotateMode::Beyond360);
}

TweenHandle Fade(Graphic* graphic, float end, float duration) {
    return PropertyTween<float>(
        graphic, "alpha", end, duration, [](Graphic& g) { return g.Alpha(); },
        [](Graphic& g, float v) { g.SetAlpha(v); });
}

// Separate from the Graphic overload because the group has its own alpha; the different name tells
// the two apart in the error log.
TweenHandle Fade(CanvasGroup* group, float end, float duration) {
    return PropertyTween<float>(
        group, "group alpha", end, duration, [](CanvasGroup& g) { return g.Alpha(); },
        [](CanvasGroup& g, float v) { g.SetAlpha(v); });
}

TweenHandle Fill(Image* image, float end, float duration) {
    return PropertyTween<float>(
        image, "fill amount", end, duration, [](Image& i) { return i.FillAmount(); },
        [](Image& i, float v) { i.SetFillAmount(v); });
}

// Writes alpha along with the colour, so running it beside a Fade on the same graphic makes both
// tweens write the alpha.
TweenHandle ColorTo(Graphic* graphic, Color end, float duration) {
    return PropertyTween<Color>(
        graphic, "colour", end, duration, [](Graphic& g) { return g.GetColor(); },
        [](Graphic& g, Color v) { g.SetColor(v); });
}

}  // namespace bb
