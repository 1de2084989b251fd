/*
 * Plays keyframed clips on a node tree and moves between states, driven by one AnimatorPhase call
 * per tick. Enter and Advance set the clip time, Sample writes the pose for it, and FireBetween
 * then hands the crossed events to Fire. Event callbacks run arbitrary code and may stop the
 * animator, so Fire checks after each one and a false result travels back up to end the tick. The
 * current state is held as an index, with -1 for none.
 */
#include "platform/scene/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/log/log.h"
#include "platform/scene/canvas_group.h"
#include "platform/scene/graphic.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace bb {

namespace {
// Accumulated float frame deltas land a hair short of an authored time.
constexpr float kTimeEpsilon = 1e-5f;
// Bound on the cycles a looping clip may wrap in one tick (a tiny clip after a long stall).
constexpr int kMaxWrapsPerTick = 64;
}  // namespace

float AnimCurve::Evaluate(float time) const {
    if (keys.empty()) {
        return 0;
    }
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Keyframe& a = keys[i - 1];
        const Keyframe& b = keys[i];
        if (time <= b.time) {
            const float span = b.time - a.time;
            if (span <= 0) {
                return b.value;
            }
            return a.value + (b.value - a.value) * ((time - a.time) / span);
        }
    }
    return keys.back().value;
}

Animator::Animator() {
    _wantsAnimatorPhase = true;
}

// Copies only the set-up data. The copy starts with no current state, no set triggers and no
// listeners.
Animator::Animator(const Animator& other)
    : Behaviour(other),
      _states(other._states),
      _transitions(other._transitions),
      _defaultState(other._defaultState) {
    // Behaviour's copy constructor does not carry this flag over, so it has to be set again for
    // the copy to be ticked.
    _wantsAnimatorPhase = true;
}

void Animator::AddState(AnimState state) {
    auto& events = state.clip.events;
    // A stable sort keeps events with equal times in the order they were given; FireBetween relies
    // on this list being sorted.
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
    // Negative speeds become 0 and NaN or infinity becomes 1, so clip time cannot run backwards
    // within a cycle.
    state.speed = std::isfinite(state.speed) ? std::max(state.speed, 0.0f) : 1.0f;
    _states.push_back(std::move(state));
}

void Animator::SetDefaultState(std::string name) {
    _defaultState = std::move(name);
}

void Animator::AddTransition(AnimTransition transition) {
    _transitions.push_back(std::move(transition));
}

const std::string& Animator::DefaultState() const {
    static const std::string kNone;
    if (!_defaultState.empty()) {
        return _defaultState;
    }
    return _states.empty() ? kNone : _states.front().name;
}

bool Animator::HasState(std::string_view name) const {
    return FindState(name) != nullptr;
}

const AnimState* Animator::FindState(std::string_view name) const {
    for (const auto& s : _states) {
        if (s.name == name) {
            return &s;
        }
    }
    return nullptr;
}

void Animator::SetTrigger(std::string_view trigger) {
    if (IsRunning()) {
        _triggers.emplace(trigger);
    }
}

void Animator::ResetTrigger(std::string_view trigger) {
    auto it = _triggers.find(trigger);
    if (it != _triggers.end()) {
        _triggers.erase(it);
    }
}

bool Animator::IsTriggerSet(std::string_view trigger) const {
    return _triggers.find(trigger) != _triggers.end();
}

const std::string& Animator::CurrentState() const {
    static const std::string kNone;
    return _current >= 0 ? _states[_current].name : kNone;
}

bool Animator::StateFinished() const {
    if (_current < 0) {
        return false;
    }
    const AnimClip& clip = _states[_current].clip;
    // A looping clip of length 0 counts as not looping and is finished at once.
    return !(clip.loop && clip.length > 0) && _time >= clip.length - kTimeEpsilon;
}

int Animator::AddEventListener(std::function<void(const std::string&)> listener) {
    const int id = _nextListenerId++;
    _listeners.push_back(std::make_shared<Listener>(Listener{id, std::move(listener)}));
    return id;
}

// The removed flag matters when this is called from inside an event: Fire is then walking its own
// copy of the list, and erasing the entry here would not stop that copy from calling it.
void Animator::RemoveEventListener(int id) {
    auto it = std::find_if(_listeners.begin(), _listeners.end(),
                           [id](const auto& l) { return l->id == id; });
    if (it != _listeners.end()) {
        (*it)->removed = true;
        _listeners.erase(it);
    }
}

// Listeners are kept, so they still work after the animator is disabled and enabled again.
void Animator::Reset() {
    _current = -1;
    _time = 0;
    _triggers.clear();
    _missingDefault = false;
}

void Animator::OnEnable() {
    Reset();
}

void Animator::OnDisable() {
    Reset();
}

const AnimTransition* Animator::TriggeredTransition() const {
    const std::string& state = CurrentState();
    for (const auto& t : _transitions) {
        if (!t.trigger.empty() && (t.from.empty() || t.from == state) && IsTriggerSet(t.trigger)) {
            return &t;
        }
    }
    return nullptr;
}

// An empty `from` is not a wildcard here, unlike in TriggeredTransition; an exit must name its
// state.
const AnimTransition* Animator::ExitTransition() const {
    const std::string& state = CurrentState();
    for (const auto& t : _transitions) {
        if (t.trigger.empty() && t.from == state) {
            return &t;
        }
    }
    return nullptr;
}

void Animator::Sample() const {
    Node* self = GetNode();
    if (_current < 0 || !self) {
        return;
    }
    for (const auto& curve : _states[_current].clip.curves) {
        Node* target = self->Find(curve.path);
        // A curve without keys evaluates to 0, which would shrink the target to nothing or hide
        // it, so it is skipped.
        if (!target || curve.keys.empty()) {
            continue;
        }
        const float v = curve.Evaluate(_time);
        switch (curve.property) {
            case AnimProperty::Scale:
                target->SetLocalScale({v, v, v});
                break;
            case AnimProperty::ScaleX: {
                Vec3 s = target->LocalScale();
                s.x = v;
                target->SetLocalScale(s);
                break;
            }
            case AnimProperty::ScaleY: {
                Vec3 s = target->LocalScale();
                s.y = v;
                target->SetLocalScale(s);
                break;
            }
            case AnimProperty::GroupAlpha:
                if (auto* group = target->GetComponent<CanvasGroup>()) {
                    group->SetAlpha(v);
                }
                break;
            case AnimProperty::GraphicAlpha:
                if (auto* graphic = target->GetComponent<Graphic>()) {
                    graphic->SetAlpha(v);
                }
                break;
        }
    }
}

bool Animator::Fire(const std::string& name) {
    // Iterating a copy lets listeners add or remove entries during the call; one added now first
    // hears the next event.
    const auto listeners = _listeners;
    for (const auto& l : listeners) {
        if (!l->removed && l->call) {
            Guarded("animation event listener", [&] { l->call(name); });
            if (!IsRunning()) {
                return false;
            }
        }
    }
    if (Node* node = GetNode()) {
        for (Behaviour* b : node->GetComponents<Behaviour>()) {
            // An earlier callback may have destroyed this behaviour. Disabled ones still receive
            // the event, as only creation is checked.
            if (!b->IsDestroyed() && b->_created) {
                b->Guarded("OnAnimationEvent", [&] { b->OnAnimationEvent(name); });
                if (!IsRunning()) {
                    return false;
                }
            }
        }
    }
    return true;
}

// Fires the current clip's events with from < time <= to; the listeners may change anything,
// so the names are copied out first.
bool Animator::FireBetween(float from, float to) {
    if (_current < 0) {
        return true;
    }
    std::vector<std::string> due;
    for (const auto& e : _states[_current].clip.events) {
        if (e.time > from && e.time <= to + kTimeEpsilon) {
            due.push_back(e.name);
        }
    }
    for (const auto& name : due) {
        if (!Fire(name)) {
            return false;
        }
    }
    return true;
}

bool Animator::Enter(std::string_view name) {
    const AnimState* state = FindState(name);
    // An unknown name leaves the current state and its time as they were.
    if (!state) {
        log::Error("Animator on '{}': no state '{}'", GetNode() ? GetNode()->Name() : "", name);
        return false;
    }
    _current = static_cast<int>(state - _states.data());
    _time = 0;
    Sample();
    // The pose is already written when these events fire. Starting from -1 puts events at time 0
    // inside the window, whose lower end is exclusive.
    return FireBetween(-1, 0);
}

// Needs a current state. For a looping clip of length 1 at time 0.9, a step of 0.3 gives next =
// 1.2, the event windows (0.9, 1] and (-1, 0.2], and a final time of 0.2.
bool Animator::Advance(float delta) {
    const AnimState& state = _states[_current];
    const float length = state.clip.length;
    float next = _time + std::max(delta, 0.0f) * state.speed;
    std::vector<std::pair<float, float>> spans;  // event windows crossed, in order
    if (state.clip.loop && length > 0) {
        float from = _time;
        int wraps = 0;
        while (next >= length - kTimeEpsilon && wraps++ < kMaxWrapsPerTick) {
            spans.emplace_back(from, length);
            from = -1;  // the new cycle fires its time-0 events
            next = std::max(next - length, 0.0f);
        }
        // The count passes the bound only when the loop gave up with cycles still left. Those are
        // dropped by fmod, without firing their events.
        if (wraps > kMaxWrapsPerTick) {
            next = std::fmod(next, length);
        }
        spans.emplace_back(from, next);
    } else {
        if (next >= length - kTimeEpsilon) {
            next = std::max(length, 0.0f);
        }
        spans.emplace_back(_time, next);
    }
    // A clip held at its end does not move, so it is not sampled again and other code may change
    // the same nodes.
    const bool moved = next != _time;
    _time = next;
    if (moved) {
        Sample();
    }
    // The final pose is sampled before these windows fire, so when a tick crosses several cycles
    // every callback sees the last pose.
    for (const auto& [from, to] : spans) {
        if (from < to || from < 0) {
            if (!FireBetween(from, to)) {
                return false;
            }
        }
    }
    return true;
}

void Animator::AnimatorPhase(float deltaSeconds) {
    if (_states.empty()) {
        return;
    }
    Scene::ReleaseGuard guard;
    // A callback may drop the last other reference to this animator; this one keeps it alive until
    // the tick ends.
    auto keep = shared_from_this();
    bool entered = false;
    if (_current < 0) {
        if (_missingDefault) {
            return;
        }
        if (!FindState(DefaultState())) {
            // Reported once per activation; the animator idles until re-activated.
            _missingDefault = true;
            log::Error("Animator on '{}': no state '{}'", GetNode() ? GetNode()->Name() : "",
                       DefaultState());
            return;
        }
        if (!Enter(DefaultState())) {
            return;
        }
        entered = true;
    }
    if (const AnimTransition* t = TriggeredTransition()) {
        const AnimTransition taken = *t;
        // Cleared before entering, so that a callback setting the same trigger again during Enter
        // keeps it for the next tick.
        ResetTrigger(taken.trigger);
        Enter(taken.to);
        return;
    }
    // The tick that enters the default state shows time 0 and does not count its delta.
    if (!entered && !Advance(deltaSeconds)) {
        return;
    }
    if (!IsRunning()) {
        return;
    }
    // If a callback disabled and re-enabled the animator, there is no current state, this is
    // false, and the default is entered next tick. Time past the end is not carried over: at 0.45
    // of 0.5, a step of 0.1 still starts the next state at 0.
    if (StateFinished()) {
        if (const AnimTransition* exit = ExitTransition()) {
            const std::string to = exit->to;
            Enter(to);
        }
    }
}

}  // namespace bb
