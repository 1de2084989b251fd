/*
 * Ties a UI element to a node and forwards its calls there. BindView attaches the element to the
 * node's UIBinder, whose callbacks then drive the lifecycle hooks. The accessors look the node up
 * again at each call and return defaults when it is gone, while delays and routines run on the
 * binder. Event handlers go to GEvent and are also recorded by name, so that ReleaseAllEvents can
 * hand the same handlers back.
 */
#include "framework/ui/ui_element_base.h"

namespace bb {

void UIElementBase::BindView(Node* node) {
    if (!node)
        return;
    _disableRefCount = 0;
    _node = NodeRef(node);
    _eventDict.clear();
    _eventDict.reserve(5);
    UIBinder* binder = node->GetComponent<UIBinder>();
    if (!binder)
        binder = node->AddComponent<UIBinder>();
    _binder = ComponentRef<UIBinder>(binder);
    // shared_from_this needs an element already owned by a std::shared_ptr; binding from a
    // constructor or on a stack object throws std::bad_weak_ptr.
    binder->SetElement(shared_from_this());

    // The binder stores the callbacks below, so they capture a weak pointer and do not themselves
    // prolong the element's life. Once it is gone, lock() gives null and they do nothing.
    std::weak_ptr<UIElementBase> self = weak_from_this();
    _stateMachine = ComponentRef<Animator>(node->GetComponent<Animator>());
    if (_stateMachine) {
        binder->OnAnimEvent = [self](const std::string& name) {
            if (auto e = self.lock())
                e->OnAnimEvent(name);
        };
    } else {
        // A binder already on the node may still hold a callback from an earlier binding.
        binder->OnAnimEvent = nullptr;
    }
    binder->OnViewStart = [self] {
        if (auto e = self.lock())
            e->OnStart();
    };
    binder->OnViewEnabled = [self] {
        if (auto e = self.lock())
            e->OnEnabled();
    };
    binder->OnViewDisabled = [self] {
        if (auto e = self.lock())
            e->OnDisabled();
    };
    binder->OnViewDestroy = [self] {
        if (auto e = self.lock())
            e->OnDestroy();
    };
    // The hooks come last because they may use the node, the binder and the state machine.
    // OnLoaded must be assigned before BindView to be called.
    OnCreateOver();
    Init();
    if (OnLoaded)
        OnLoaded();
}

void UIElementBase::AddEvent(std::string_view eventName, EventHandler callback) {
    if (!callback)
        return;
    // The copy is recorded before the move below, which may leave callback empty.
    _eventDict[std::string(eventName)] = callback;
    GEvent::Bind(eventName, std::move(callback));
}

void UIElementBase::SendEvent(std::string_view eventName, const EventPayload& data) {
    GEvent::Send(eventName, data);
}

void UIElementBase::RemoveEvent(std::string_view eventName, const EventHandler& callback) {
    GEvent::Release(eventName, callback);
}

void UIElementBase::ReleaseAllEvents() {
    // RemoveEvent leaves _eventDict untouched, which keeps this loop valid; an override must not
    // erase entries from it.
    for (const auto& [name, handler] : _eventDict) {
        if (handler)
            RemoveEvent(name, handler);
    }
}

std::string UIElementBase::Name() const {
    Node* n = GetNode();
    return n ? n->Name() : std::string();
}

void UIElementBase::SetName(std::string name) {
    if (Node* n = GetNode())
        n->SetName(std::move(name));
}

Vec2 UIElementBase::LocalPosition() const {
    Node* n = GetNode();
    return n ? n->LocalPosition().xy() : Vec2{};
}

void UIElementBase::SetLocalPosition(Vec2 position) {
    // Z is written as 0, so a depth set elsewhere is lost.
    if (Node* n = GetNode())
        n->SetLocalPosition({position.x, position.y, 0});
}

Vec3 UIElementBase::Position() const {
    Node* n = GetNode();
    return n ? n->WorldPosition() : Vec3{};
}

void UIElementBase::SetPosition(Vec3 position) {
    if (Node* n = GetNode())
        n->SetWorldPosition(position);
}

Vec2 UIElementBase::AnchoredPos() const {
    Node* n = GetNode();
    return n ? n->AnchoredPosition() : Vec2{};
}

void UIElementBase::SetAnchoredPos(Vec2 position) {
    if (Node* n = GetNode())
        n->SetAnchoredPosition(position);
}

float UIElementBase::Scale() const {
    Node* n = GetNode();
    // X stands for all axes, as SetScale writes them equal; a node scaled (2, 3, 1) elsewhere
    // reads 2.
    return n ? n->LocalScale().x : 0.0f;
}

void UIElementBase::SetScale(float scale) {
    if (Node* n = GetNode())
        n->SetLocalScale({scale, scale, scale});
}

bool UIElementBase::Active() const {
    Node* n = GetNode();
    return n && n->ActiveSelf();
}

void UIElementBase::SetActive(bool active) {
    if (Node* n = GetNode())
        n->SetActive(active);
}

Node* UIElementBase::Find(std::string_view childPath) const {
    Node* n = GetNode();
    return n ? n->Find(childPath) : nullptr;
}

RoutineHandle UIElementBase::Delay(float time, std::function<void()> callback) {
    UIBinder* binder = _binder.Get();
    return binder ? binder->OnDelay(time, std::move(callback)) : RoutineHandle();
}

RoutineHandle UIElementBase::StartRoutine(Routine routine) {
    UIBinder* binder = _binder.Get();
    return binder ? binder->StartRoutine(std::move(routine)) : RoutineHandle();
}

void UIElementBase::StopAllRoutines() {
    if (UIBinder* binder = _binder.Get())
        binder->StopAllRoutines();
}

void UIElementBase::Destroy(Node* target, float delay) {
    if (!target)
        return;
    if (delay <= 0) {
        bb::Destroy(target);
        return;
    }
    // The target may be destroyed during the wait, so the lambda keeps a NodeRef and resolves it
    // only when the delay ends.
    NodeRef ref(target);
    Delay(delay, [ref] { bb::Destroy(ref.Get()); });
}

}  // namespace bb
