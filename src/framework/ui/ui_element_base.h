#pragma once
// The base of every UI element: a plain object bound to a view part (an instantiated template)
// through the part's UIBinder. The binder keeps the element alive while the part lives; the
// element refers to its part weakly, so a destroyed part leaves it harmless (every accessor
// then reads defaults and does nothing).
//
// Binding (BindView) calls OnCreateOver, then Init, then OnLoaded, all before it returns.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "framework/core/component_ref.h"
#include "framework/core/event_bus.h"
#include "framework/core/variable.h"
#include "framework/ui/ui_binder.h"
#include "platform/loop/routine.h"
#include "platform/scene/animator.h"
#include "platform/scene/node.h"

namespace bb {

class UIElementBase : public std::enable_shared_from_this<UIElementBase> {
  public:
    UIElementBase() = default;
    virtual ~UIElementBase() = default;
    UIElementBase(const UIElementBase&) = delete;
    UIElementBase& operator=(const UIElementBase&) = delete;

    // Binds to the part whose root is `node` (see the header comment). Null: nothing.
    void BindView(Node* node);

    // ---- busy count of running transitions
    virtual void AddDisableRef() { ++_disableRefCount; }
    virtual void SubDisableRef() { --_disableRefCount; }
    virtual void CleanDisableRef() { _disableRefCount = 0; }
    bool UIDIsabled() const { return _disableRefCount != 0; }
    int DisableRefCount() const { return _disableRefCount; }

    // ---- hooks
    virtual void OnCreateOver() {}
    virtual void Init() {}
    virtual void OnStart() {}
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    virtual void OnDestroy() {}
    // Releases the element's bus handlers; the part is not destroyed.
    virtual void Dispose() { ReleaseAllEvents(); }
    virtual void OnAnimEvent(const std::string& eventName) {}
    std::function<void()> OnLoaded;         // end of binding
    std::function<void()> OnBeforeDispose;  // nothing calls it

    // ---- event bus, one recorded handler per name
    virtual void AddEvent(std::string_view eventName, EventHandler callback);
    virtual void AddEvent(Events key, EventHandler callback) {
        AddEvent(EventName(key), std::move(callback));
    }
    virtual void SendEvent(std::string_view eventName, const EventPayload& data = {});
    virtual void SendEvent(Events key, const EventPayload& data = {}) {
        SendEvent(EventName(key), data);
    }
    virtual void RemoveEvent(std::string_view eventName, const EventHandler& callback);
    virtual void RemoveEvent(Events key, const EventHandler& callback) {
        RemoveEvent(EventName(key), callback);
    }
    virtual void ReleaseAllEvents();
    const std::unordered_map<std::string, EventHandler>& EventRecord() const { return _eventDict; }

    // ---- the part
    std::string Name() const;
    void SetName(std::string name);
    Vec2 LocalPosition() const;
    void SetLocalPosition(Vec2 position);
    Vec3 Position() const;
    void SetPosition(Vec3 position);
    Vec2 AnchoredPos() const;
    void SetAnchoredPos(Vec2 position);
    float Scale() const;
    void SetScale(float scale);
    bool Active() const;
    void SetActive(bool active);

    UIElementBase* ParentUI() const { return _parentUI; }
    void SetParentUI(UIElementBase* parent) { _parentUI = parent; }
    // The part's root (null once it is destroyed). Nodes are always rectangles here, so the
    // part object, the node and the rectangle node are the same node.
    Node* PartObject() const { return _node.Get(); }
    Node* RectNode() const { return _node.Get(); }
    Node* GetNode() const { return _node.Get(); }
    Animator* StateMachine() const { return _stateMachine.Get(); }
    UIBinder* Binder() const { return _binder.Get(); }

    // The descendant at `childPath` ("a/b"), or null.
    Node* Find(std::string_view childPath) const;
    template <class T>
    T* Find(std::string_view childPath) const {
        Node* n = Find(childPath);
        return n ? n->GetComponent<T>() : nullptr;
    }
    // The named reference `name` as T (Node*, a component pointer or a data type); T{} when
    // the part has no binder or no such reference. A reference of another kind raises
    // WrongVariableKind.
    template <class T>
    T FindUI(std::string_view name) const {
        UIBinder* binder = _binder.Get();
        return binder ? binder->variables.Get<T>(name) : T{};
    }
    template <class T>
    T FindObj(std::string_view name) const {
        return FindUI<T>(name);
    }
    template <class T>
    T* AddComponent() {
        Node* n = GetNode();
        return n ? n->AddComponent<T>() : nullptr;
    }
    template <class T>
    T* GetComponent() const {
        Node* n = GetNode();
        return n ? n->GetComponent<T>() : nullptr;
    }

    // ---- time
    // Calls `callback` after `time` seconds of game time (next frame when time <= 0), unless
    // the part is deactivated or destroyed first.
    RoutineHandle Delay(float time, std::function<void()> callback);
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle) { handle.Stop(); }
    void StopAllRoutines();
    // Destroys `target` after `delay` seconds (at once when delay <= 0).
    void Destroy(Node* target, float delay = 0);

  private:
    UIElementBase* _parentUI = nullptr;
    NodeRef _node;
    std::unordered_map<std::string, EventHandler> _eventDict;
    int _disableRefCount = 0;
    ComponentRef<Animator> _stateMachine;
    ComponentRef<UIBinder> _binder;
};

}  // namespace bb
