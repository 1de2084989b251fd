#pragma once
// A small animation state machine standing in for an engine animator: states play clips of
// keyframed local scale and alpha; triggers move between states; clips fire named events.
//
// Each Animator-phase tick while running:
//   1. on the first tick (and after re-activation) enter the default state;
//   2. the first transition out of the current state (or out of any state, from == "")
//      whose trigger is set is taken: the trigger is cleared, the target state entered;
//   3. otherwise the state's time advances by the scaled delta times the state's speed;
//   4. the clip is sampled and every event whose time the sampled time crossed fires, in
//      time order (entering a state fires its events at time 0); listeners first, then
//      OnAnimationEvent of the behaviours on the same node;
//   5. a finished clip (not looping, time at its length) takes its exit transition
//      (trigger == "") if it has one.
// A trigger stays set until a transition that uses it is taken. While the node is inactive
// the animator does nothing and fires nothing; it starts again from the default state with
// triggers cleared when re-activated. Entering a state samples it at time 0 in that tick.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/behaviour.h"

namespace bb {

enum class AnimProperty {
    Scale,  // local scale x, y and z together
    ScaleX,
    ScaleY,
    GroupAlpha,    // the CanvasGroup on the target node
    GraphicAlpha,  // the first Graphic (Image, Text, RawImage) on the target node
};

struct Keyframe {
    float time = 0;  // seconds from the clip start
    float value = 0;
};

// Linear between keys; held before the first and after the last.
struct AnimCurve {
    std::string path;  // target node relative to the animator's node; "" = that node
    AnimProperty property = AnimProperty::Scale;
    std::vector<Keyframe> keys;

    float Evaluate(float time) const;
};

struct AnimEvent {
    float time = 0;
    std::string name;
};

struct AnimClip {
    std::string name;
    float length = 0;  // seconds
    bool loop = false;
    std::vector<AnimCurve> curves;
    std::vector<AnimEvent> events;  // any order; fired in time order
};

struct AnimState {
    std::string name;
    AnimClip clip;
    float speed = 1;
};

struct AnimTransition {
    std::string from;  // "" = any state
    std::string to;
    std::string trigger;  // "" = when `from`'s clip has finished
};

class Animator final : public Behaviour {
  public:
    Animator();
    Animator(const Animator& other);
    const char* TypeName() const override { return "Animator"; }
    std::shared_ptr<Component> Clone() const override { return std::make_shared<Animator>(*this); }

    // ---- set-up (the template's data)
    void AddState(AnimState state);
    // The first state added is the default unless one is named.
    void SetDefaultState(std::string name);
    void AddTransition(AnimTransition transition);
    const std::vector<AnimState>& States() const { return _states; }
    const std::vector<AnimTransition>& Transitions() const { return _transitions; }
    const std::string& DefaultState() const;
    bool HasState(std::string_view name) const;

    // ---- control
    // Dropped while the animator is not running (activation clears triggers anyway).
    void SetTrigger(std::string_view trigger);
    void ResetTrigger(std::string_view trigger);
    bool IsTriggerSet(std::string_view trigger) const;

    // "" until the first tick.
    const std::string& CurrentState() const;
    // Seconds into the current state's clip (within the cycle for a looping clip).
    float StateTime() const { return _time; }
    // The current clip has played to its end (never for a looping clip).
    bool StateFinished() const;

    // Returns an id for RemoveEventListener. Called with the event name.
    int AddEventListener(std::function<void(const std::string&)> listener);
    void RemoveEventListener(int id);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void AnimatorPhase(float deltaSeconds) override;

  private:
    struct Listener {
        int id;
        std::function<void(const std::string&)> call;
        bool removed = false;
    };
    const AnimState* FindState(std::string_view name) const;
    // False when the animator stopped running during an event.
    bool Enter(std::string_view name);
    bool Advance(float delta);
    void Sample() const;
    bool FireBetween(float from, float to);
    bool Fire(const std::string& name);
    const AnimTransition* TriggeredTransition() const;
    const AnimTransition* ExitTransition() const;
    void Reset();

    std::vector<AnimState> _states;
    std::vector<AnimTransition> _transitions;
    std::string _defaultState;
    std::set<std::string, std::less<>> _triggers;
    int _current = -1;  // index into _states
    bool _missingDefault = false;
    float _time = 0;
    std::vector<std::shared_ptr<Listener>> _listeners;
    int _nextListenerId = 1;
};

}  // namespace bb
