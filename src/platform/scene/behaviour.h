#pragma once
// Behaviours: components with life hooks, driven by the Scene.
//
// Order of hooks for one behaviour:
//   OnCreate   once, when the node is first active in the scene (at AddComponent, at
//              instancing, or at the first activation), whatever the enabled flag;
//   OnEnable   each time it becomes enabled and active in the hierarchy (after OnCreate);
//   Start      once, in the Update phase of the first frame in which it is running, before
//              its first Update (a behaviour that starts running during the Update phase
//              starts in the next frame);
//   Update / LateUpdate   every frame while running and started;
//   OnDisable  each time it stops being enabled and active (also just before OnDestroy);
//   OnDestroy  once, when destroyed, if OnCreate ran.
// Application notices (pause, focus, quit) reach running behaviours.
//
// Routines started on a behaviour belong to it: deactivating its node (or an ancestor) or
// destroying it stops them for good; starting one while the node is inactive logs an error
// and runs nothing. Disabling the behaviour alone does not stop them.
//
// A hook that throws logs one error line; the scene carries on.
#include <exception>
#include <string>

#include "platform/loop/routine.h"
#include "platform/scene/component.h"

namespace bb {

class Behaviour : public Component {
  public:
    ~Behaviour() override;

    // Enabled, created and active in the hierarchy: receives updates.
    bool IsRunning() const { return _running; }
    bool HasStarted() const { return _started; }

    RoutineHost& Routines() { return _routines; }
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle) { handle.Stop(); }
    void StopAllRoutines() { _routines.StopAll(); }

  protected:
    Behaviour();
    Behaviour(const Behaviour& other);

    virtual void OnCreate() {}
    virtual void Start() {}
    // Behaviours without their own Update or LateUpdate: the empty hook notes it once, and the
    // scene calls it no more.
    virtual void Update() { _noUpdate = true; }
    virtual void LateUpdate() { _noLateUpdate = true; }
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationQuit() {}
    // A named event fired by an Animator on the same node.
    virtual void OnAnimationEvent(const std::string& eventName) {}

    // Animator-phase work (animators, skeletal players): called while running, every frame,
    // with the scaled frame delta, for behaviours that set _wantsAnimatorPhase.
    virtual void AnimatorPhase(float deltaSeconds) {}
    bool _wantsAnimatorPhase = false;

    void SyncLifecycle() override;
    void Teardown() override;

  private:
    friend class Scene;
    friend class Animator;  // relays animation events to the behaviours beside it
    // Runs a hook, turning an escaping exception into one error line.
    template <class F>
    void Guarded(const char* hook, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            ReportHookError(hook, e.what());
        } catch (...) {
            ReportHookError(hook, "unknown exception");
        }
    }
    void ReportHookError(const char* hook, const char* what) const;

    RoutineHost _routines;
    bool _created = false;
    bool _running = false;  // OnEnable delivered without a matching OnDisable
    bool _started = false;
    bool _registered = false;
    bool _noUpdate = false;
    bool _noLateUpdate = false;
};

}  // namespace bb
