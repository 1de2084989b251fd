#include "platform/scene/behaviour.h"

#include "platform/log/log.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace bb {

Behaviour::Behaviour() {
    // Off until the node is active in the scene: starting a routine earlier is refused.
    _routines.SetActive(false);
}

Behaviour::Behaviour(const Behaviour& other) : Component(other) {
    _routines.SetActive(false);
}

Behaviour::~Behaviour() {
    if (_registered) {
        Scene::Instance().Unregister(this);
    }
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    return _routines.Start(std::move(routine));
}

void Behaviour::ReportHookError(const char* hook, const char* what) const {
    log::Error("{} on '{}' threw in {}: {}", TypeName(),
               GetNode() ? GetNode()->Name() : std::string(), hook, what);
}

void Behaviour::SyncLifecycle() {
    auto activeNow = [this] {
        return !IsDestroyed() && GetNode() && GetNode()->ActiveInHierarchy();
    };
    bool active = activeNow();
    if (active != _routines.IsActive()) {
        _routines.SetActive(active);  // false stops every routine for good
    }
    if (active && !_created) {
        _created = true;
        if (!_registered) {
            Scene::Instance().Register(this);
            _registered = true;
        }
        Guarded("OnCreate", [this] { OnCreate(); });
        active = activeNow();  // the hook may have changed the tree
    }
    const bool wanted = active && _created && Enabled();
    if (wanted && !_running) {
        _running = true;
        Guarded("OnEnable", [this] { OnEnable(); });
    } else if (!wanted && _running) {
        _running = false;
        Guarded("OnDisable", [this] { OnDisable(); });
    }
}

void Behaviour::Teardown() {
    SyncLifecycle();  // destroyed: OnDisable when it was running, routines stopped
    _routines.StopAll();
    _routines.SetActive(false);
    if (_created) {
        Guarded("OnDestroy", [this] { OnDestroy(); });
        _routines.StopAll();
    }
    if (_registered) {
        Scene::Instance().Unregister(this);
        _registered = false;
    }
}

}  // namespace bb
