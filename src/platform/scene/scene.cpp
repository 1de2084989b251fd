/*
 * Drives behaviours through the frame phases and delays freeing destroyed objects until no code
 * can still be holding raw pointers to them. Passes walk _behaviours by index, and two counters
 * protect them: _iterating keeps slots in place, _guards keeps buried nodes and components in
 * memory. Unregistering during a pass only nulls a slot, which Compact removes later. Buried
 * objects go when both counters are zero, either at the end of a phase or, outside a frame, when
 * the last ReleaseGuard ends.
 */
#include "platform/scene/scene.h"

#include <algorithm>
#include <climits>

#include "platform/log/log.h"
#include "platform/loop/clock.h"
#include "platform/loop/frame_loop.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/version.h"

namespace bb {

Scene& Scene::Instance() {
    // Never destroyed: nodes released at exit may still reach it.
    static Scene* scene = new Scene();
    return *scene;
}

Scene::Scene() {
    FrameLoop& loop = FrameLoop::Instance();
    loop.AddPhaseHook(Phase::Update, [this] { RunUpdate(); });
    loop.AddPhaseHook(Phase::Animator, [this] { RunAnimator(); });
    loop.AddPhaseHook(Phase::LateUpdate, [this] { RunLateUpdate(); });
    // Destroyed nodes go at the end of every phase, once nothing iterates over them.
    for (int p = 0; p < kPhaseCount; ++p) {
        loop.AddPhaseHook(
            static_cast<Phase>(p), [this] { ReleaseDestroyed(); }, INT_MAX);
    }
}

Scene::ReleaseGuard::ReleaseGuard() {
    ++Scene::Instance()._guards;
}

// Guards nest, so only the outermost one triggers a release. During a frame ReleaseIfIdle does
// nothing and the hook at the end of the phase frees the objects instead.
Scene::ReleaseGuard::~ReleaseGuard() {
    Scene& scene = Scene::Instance();
    if (--scene._guards == 0) {
        scene.ReleaseIfIdle();
    }
}

// For "/a/b" the leading slash is dropped, "a" selects the root and "b" is passed on to it. The
// first root with a matching name decides the result: a later root of the same name is not tried,
// even if the rest of the path is not found.
Node* Scene::Find(std::string_view path) const {
    while (!path.empty() && path.front() == '/') {
        path.remove_prefix(1);
    }
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (rootName.empty()) {
        return nullptr;
    }
    for (const auto& root : _roots) {
        if (root->Name() == rootName) {
            return root->Find(rest);
        }
    }
    return nullptr;
}

void Scene::AddRoot(std::shared_ptr<Node> node) {
    if (node) {
        node->SetParent(nullptr);
    }
}

// Iterates over a copy, since destroying a root may change _roots; the copy also keeps each root
// alive until its turn.
void Scene::Clear() {
    ReleaseGuard guard;
    auto roots = _roots;
    for (auto& root : roots) {
        Destroy(root.get());
    }
}

std::size_t Scene::BehaviourCount() const {
    return _behaviours.size() - _nullSlots;
}

void Scene::Register(Behaviour* behaviour) {
    _behaviours.push_back(behaviour);
}

// Nulls the slot instead of erasing it, so a pass in progress keeps its indices. With no pass
// running, Compact closes the gap at once.
void Scene::Unregister(Behaviour* behaviour) {
    auto it = std::find(_behaviours.begin(), _behaviours.end(), behaviour);
    if (it != _behaviours.end()) {
        *it = nullptr;
        ++_nullSlots;
    }
    Compact();
}

// Erasing during a pass would skip behaviours: with the pass at index 2, removing slot 1 moves the
// behaviour from slot 3 to slot 2, and index 3 then misses it. The remaining behaviours keep their
// order.
void Scene::Compact() {
    if (_iterating > 0 || _nullSlots == 0) {
        return;
    }
    _behaviours.erase(std::remove(_behaviours.begin(), _behaviours.end(), nullptr),
                      _behaviours.end());
    _nullSlots = 0;
}

template <class F>
void Scene::ForEachRunning(F&& f) {
    ReleaseGuard guard;
    ++_iterating;
    // Behaviours created during the pass wait for the next one.
    const std::size_t count = _behaviours.size();
    // Indices, not iterators, because a callback may register a behaviour and reallocate the
    // vector. It cannot shrink below count, as _iterating holds off Compact. _running is read at
    // each visit, so a behaviour stopped by an earlier one is skipped.
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = _behaviours[i];
        if (b && b->_running) {
            f(b);
        }
    }
    --_iterating;
    Compact();
}

// Two passes, so the Start calls come before the first Update of the frame. A behaviour created
// and running in another's Start is appended, then started and updated in the same frame; one
// whose slot was already passed waits for the next Update phase.
void Scene::RunUpdate() {
    {
        ReleaseGuard guard;
        ++_iterating;
        // Behaviours that start running during this pass (in another's Start) start too.
        for (std::size_t i = 0; i < _behaviours.size(); ++i) {
            Behaviour* b = _behaviours[i];
            if (b && b->_running && !b->_started) {
                // Set before the call, so this loop does not call Start a second time, however the
                // first call ends.
                b->_started = true;
                b->Guarded("Start", [b] { b->Start(); });
            }
        }
        --_iterating;
    }
    ForEachRunning([](Behaviour* b) {
        if (b->_started && !b->_noUpdate) {
            b->Guarded("Update", [b] { b->Update(); });
        }
    });
}

// Does not test _started, unlike Update and LateUpdate, so a behaviour that began running after
// the Start pass can be animated before its Start.
void Scene::RunAnimator() {
    const float delta = Clock::Instance().DeltaTime();
    ForEachRunning([delta](Behaviour* b) {
        if (b->_wantsAnimatorPhase) {
            b->Guarded("AnimatorPhase", [b, delta] { b->AnimatorPhase(delta); });
        }
    });
}

void Scene::RunLateUpdate() {
    ForEachRunning([](Behaviour* b) {
        if (b->_started && !b->_noLateUpdate) {
            b->Guarded("LateUpdate", [b] { b->LateUpdate(); });
        }
    });
}

void Scene::NotifyPause(bool paused) {
    ForEachRunning([paused](Behaviour* b) {
        b->Guarded("OnApplicationPause", [b, paused] { b->OnApplicationPause(paused); });
    });
}

void Scene::NotifyFocus(bool focused) {
    ForEachRunning([focused](Behaviour* b) {
        b->Guarded("OnApplicationFocus", [b, focused] { b->OnApplicationFocus(focused); });
    });
}

void Scene::NotifyQuit() {
    ForEachRunning(
        [](Behaviour* b) { b->Guarded("OnApplicationQuit", [b] { b->OnApplicationQuit(); }); });
}

void Scene::Bury(std::shared_ptr<Node> node) {
    _buriedNodes.push_back(std::move(node));
}

void Scene::Bury(std::shared_ptr<Component> component) {
    _buriedComponents.push_back(std::move(component));
}

void Scene::ReleaseIfIdle() {
    if (!FrameLoop::Instance().InFrame()) {
        ReleaseDestroyed();
    }
}

// Does nothing while a guard or pass is active; whoever ends last, or the next end of a phase,
// picks the work up.
void Scene::ReleaseDestroyed() {
    if (_guards > 0 || _iterating > 0) {
        return;
    }
    // Destructors may bury more (a behaviour's own clean-up): loop until empty.
    while (!_buriedNodes.empty() || !_buriedComponents.empty()) {
        // Moved into locals first, so that whatever a destructor buries lands in the member lists
        // and is handled by the next round, not added to a vector being cleared.
        auto nodes = std::move(_buriedNodes);
        auto components = std::move(_buriedComponents);
        _buriedNodes.clear();
        _buriedComponents.clear();
        ++_guards;  // a destructor's nested guard must not re-enter here
        nodes.clear();
        components.clear();
        // Lowered directly, not through a ReleaseGuard, whose destructor could call back into this
        // function.
        --_guards;
    }
}

}  // namespace bb
