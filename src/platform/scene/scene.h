#pragma once
// The scene: owner of the root nodes and driver of the behaviours. On first use it hooks onto
// the frame loop: Start + Update in the Update phase, animators and skeletal players in the
// Animator phase, LateUpdate in the LateUpdate phase. Destroyed nodes are released at the end
// of every phase. Behaviours run in the order they were created.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/scene/node.h"

namespace bb {

class Behaviour;

class Scene {
  public:
    static Scene& Instance();

    const std::vector<std::shared_ptr<Node>>& Roots() const { return _roots; }
    // "root/child/grandchild": the first segment names a root (a leading "/" is allowed).
    Node* Find(std::string_view path) const;
    // Puts a detached tree into the scene as the last root; hooks run. Null is ignored.
    void AddRoot(std::shared_ptr<Node> node);
    // Destroys every root (for tests and shutdown).
    void Clear();

    // Application notices, delivered to every running behaviour.
    void NotifyPause(bool paused);
    void NotifyFocus(bool focused);
    void NotifyQuit();

    // Releases destroyed nodes now unless an engine pass is iterating (then at its end).
    void ReleaseDestroyed();

    // Behaviours known to the scene (created and not destroyed); for diagnostics.
    std::size_t BehaviourCount() const;

    // Keeps destroyed nodes in memory while it lives: hold one while calling out from code
    // that keeps raw pointers (input dispatch, listeners).
    class ReleaseGuard {
      public:
        ReleaseGuard();
        ~ReleaseGuard();
        ReleaseGuard(const ReleaseGuard&) = delete;
        ReleaseGuard& operator=(const ReleaseGuard&) = delete;
    };

  private:
    friend class Node;
    friend class Behaviour;
    friend void Destroy(Node* node);
    friend void Destroy(Component* component);

    Scene();
    void RunUpdate();
    void RunAnimator();
    void RunLateUpdate();
    void Register(Behaviour* behaviour);
    void Unregister(Behaviour* behaviour);
    void Bury(std::shared_ptr<Node> node);
    void Bury(std::shared_ptr<Component> component);
    void ReleaseIfIdle();
    void Compact();
    template <class F>
    void ForEachRunning(F&& f);

    std::vector<std::shared_ptr<Node>> _roots;
    std::vector<Behaviour*> _behaviours;  // null slots are compacted between passes
    std::size_t _nullSlots = 0;
    int _iterating = 0;
    int _guards = 0;
    std::vector<std::shared_ptr<Node>> _buriedNodes;
    std::vector<std::shared_ptr<Component>> _buriedComponents;
};

}  // namespace bb
