/*
 * Runs single tweens and the handle calls that configure them. Each frame the manager calls
 * Advance, which adds to the elapsed time, calls Start once the delay is spent and hands the rest
 * to GoTo; Show then renders, fires on-update and, at the end, on-complete. ValueTween supplies
 * the typed part: it captures start and change once, then writes eased values through its setter.
 * Getters, setters and callbacks are user code that may kill the tween, so the active flag is read
 * again between steps. Handles hold weak references, while the manager's list keeps top-level
 * tweens alive.
 */
#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <type_traits>

#include "platform/log/log.h"
#include "platform/tween/tween_core.h"

namespace bb {

namespace detail {

double SecondsFromFloat(float seconds) {
    if (!std::isfinite(seconds)) {
        return seconds != seconds ? 0.0 : double(seconds);
    }
    // fmt prints the shortest decimal that reads back as the same float, so 0.1f gives the text
    // 0.1 and not the digits of its widened value.
    const std::string shortest = fmt::format("{}", seconds);
    return std::strtod(shortest.c_str(), nullptr);
}

// ---- Tween --------------------------------------------------------------------------------

double Tween::TotalDuration() const {
    if (Endless()) {
        return std::numeric_limits<double>::infinity();
    }
    return std::max(0.0, CycleDuration()) * loops;
}

void Tween::Fire(std::function<void()>& callback) {
    if (!callback) {
        return;
    }
    // Run a moved-out copy: the callback may replace itself through a handle.
    std::function<void()> running;
    running.swap(callback);
    running();
    // A slot that is still empty gets the old callback back for the next update; a replacement set
    // during the call stays.
    if (!callback) {
        callback.swap(running);
    }
}

float Tween::EasedFraction(double position, Ease curve) const {
    const double cycle = CycleDuration();
    if (cycle <= 0) {
        return EaseValue(curve, 1.0f);
    }
    double index;
    double x;
    // The very end belongs to the last cycle at x = 1. With two cycles of 0.5 s, position 1.0
    // would otherwise floor to index 2 with x = 0, and a Restart tween would finish on its start
    // value.
    if (!Endless() && position >= TotalDuration() - kTimeTolerance) {
        index = loops - 1;
        x = 1;
    } else {
        index = std::floor(std::max(0.0, position) / cycle);
        x = (std::max(0.0, position) - index * cycle) / cycle;
    }
    // Time is mirrored before easing, so an odd cycle retraces the same curve backwards; two Yoyo
    // cycles end at x = 0.
    if (loopType == LoopType::Yoyo && std::fmod(index, 2.0) == 1.0) {
        x = 1 - x;
    }
    return EaseValue(curve, static_cast<float>(x));
}

void Tween::Start() {
    if (started) {
        return;
    }
    // Set before OnStart, so a Start reached again from inside the getter returns at once instead
    // of capturing twice.
    started = true;
    OnStart();
}

void Tween::Show(double position, bool silent, bool complete) {
    Render(position, silent);
    // Render may have run a setter that killed the tween; a dead tween fires nothing more.
    if (silent || !active) {
        return;
    }
    Fire(onUpdate);
    if (complete && active) {
        // While this is set, a Kill(true) from inside on-complete skips the jump to the end and
        // only deactivates.
        completing = true;
        Fire(onComplete);
        completing = false;
    }
}

bool Tween::GoTo(double position) {
    const bool complete = !Endless() && position >= TotalDuration() - kTimeTolerance;
    // Within the tolerance the position snaps to the exact total, so the last value applied is the
    // true end and not one a rounding error short.
    Show(complete ? TotalDuration() : position, false, complete);
    return complete;
}

void Tween::Advance(double seconds) {
    if (!active) {
        return;
    }
    // Checked before anything can call the getter or setter, since both may use the object that is
    // gone.
    if (LifeLost()) {
        Deactivate();
        return;
    }
    elapsed += seconds;
    if (!started) {
        if (elapsed < delay - kTimeTolerance) {
            return;
        }
        Start();
        if (!active) {
            return;
        }
    }
    // Time beyond the delay carries over: with a delay of 0.1 s and 0.12 s elapsed, the first
    // position is 0.02. The tween is deactivated only after on-complete has run, so it still
    // counts as active inside it.
    if (GoTo(elapsed - delay)) {
        Deactivate();
    }
}

void Tween::Kill(bool complete) {
    if (!active) {
        return;
    }
    if (parent != nullptr) {
        log::Warning("A tween inside a sequence is killed only with its sequence");
        return;
    }
    // Starting first gives a tween killed during its delay a start value to work from; the getter
    // may kill it in turn, hence the second active check.
    if (complete && !Endless() && !completing && !LifeLost()) {
        Start();
        if (active) {
            GoTo(TotalDuration());
        }
    }
    Deactivate();
}

// ---- value tweens -------------------------------------------------------------------------

namespace {

float NormalizedAngle(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0) {
        a += 360.0f;
    }
    return a;
}

// From 350 to 10 the raw difference is -340, which becomes +20. A half turn of exactly 180 keeps
// its sign.
float ShortWay(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) {
        d -= 360.0f;
    } else if (d < -180.0f) {
        d += 360.0f;
    }
    return d;
}

int RoundHalfEven(float value) {
    // nearbyint rounds half to even in the default rounding mode.
    const float r = std::nearbyint(value);
    if (!(r > static_cast<float>(std::numeric_limits<int>::min()))) {
        return std::numeric_limits<int>::min();
    }
    // The largest int rounds up to 2147483648 as a float, which no longer fits, so the comparison
    // must be strict. The negated form above also sends NaN to the minimum instead of into an
    // undefined cast.
    if (!(r < static_cast<float>(std::numeric_limits<int>::max()))) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(r);
}

template <class T>
T Lerp(T start, T change, float e) {
    if constexpr (std::is_same_v<T, float>) {
        return start + change * e;
    } else if constexpr (std::is_same_v<T, double>) {
        return start + change * static_cast<double>(e);
    } else if constexpr (std::is_same_v<T, Vec2>) {
        return {start.x + change.x * e, start.y + change.y * e};
    } else if constexpr (std::is_same_v<T, Vec3>) {
        return {start.x + change.x * e, start.y + change.y * e, start.z + change.z * e};
    } else {
        static_assert(std::is_same_v<T, Color>);
        return {start.r + change.r * e, start.g + change.g * e, start.b + change.b * e,
                start.a + change.a * e};
    }
}

template <class T>
T Difference(T to, T from) {
    if constexpr (std::is_same_v<T, Color>) {
        return {to.r - from.r, to.g - from.g, to.b - from.b, to.a - from.a};
    } else {
        return to - from;
    }
}

template <class T>
T Sum(T a, T b) {
    if constexpr (std::is_same_v<T, Color>) {
        return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
    } else {
        return a + b;
    }
}

// int tweens interpolate in float and round; everything else interpolates in its own type.
template <class T>
using ChangeOf = std::conditional_t<std::is_same_v<T, int>, float, T>;

template <class T>
class ValueTween final : public Tween {
  public:
    ValueTween(std::function<T()> getter, std::function<void(T)> setter, T end, double duration)
        : _getter(std::move(getter)), _setter(std::move(setter)), _end(end), _duration(duration) {}

    // Must be called before the tween starts, because OnStart reads both fields once to compute
    // the change.
    void SetRotation(RotateMode mode) {
        _rotation = true;
        _rotateMode = mode;
    }
    double CycleDuration() const override { return _duration; }
    void Rewind() override {
        // Before the start there is no captured value, and writing _start would push a default T
        // to the setter.
        if (started && !LifeLost()) {
            Apply(0.0f);
        }
    }

  private:
    void OnStart() override {
        if (LifeLost()) {
            return;
        }
        _start = _getter();
        if constexpr (std::is_same_v<T, int>) {
            // Computed in double because the int subtraction could overflow: from -2000000000 to
            // 2000000000 the change is 4000000000.
            const double end = relative ? double(_start) + _end : double(_end);
            _change = static_cast<float>(end - _start);
        } else if constexpr (std::is_same_v<T, Vec3>) {
            if (_rotation) {
                // The normalised start is also what gets written, so an angle read as 370 is set
                // from 10 onwards.
                _start = {NormalizedAngle(_start.x), NormalizedAngle(_start.y),
                          NormalizedAngle(_start.z)};
                if (relative) {
                    _change = _end;
                } else if (_rotateMode == RotateMode::Beyond360) {
                    _change = _end - _start;
                } else {
                    // Whole turns in the end value drop out here: from 10 to 730 the change is 0.
                    _change = {ShortWay(_start.x, _end.x), ShortWay(_start.y, _end.y),
                               ShortWay(_start.z, _end.z)};
                }
                return;
            }
            _change = relative ? _end : Difference(_end, _start);
        } else {
            _change = relative ? _end : Difference(_end, _start);
        }
    }

    void Render(double position, bool) override {
        if (!LifeLost()) {
            Apply(EasedFraction(position, ease));
        }
    }

    void Apply(float e) {
        if constexpr (std::is_same_v<T, int>) {
            _setter(RoundHalfEven(static_cast<float>(_start) + _change * e));
        } else {
            _setter(Lerp<T>(_start, _change, e));
        }
    }

    std::function<T()> _getter;
    std::function<void(T)> _setter;
    T _end;
    double _duration;
    T _start{};
    ChangeOf<T> _change{};
    bool _rotation = false;
    RotateMode _rotateMode = RotateMode::Fast;
};

template <class T>
std::shared_ptr<ValueTween<T>> MakeValueTween(std::function<T()> getter,
                                              std::function<void(T)> setter, T end,
                                              float duration) {
    // The null result becomes an empty handle, so settings chained onto it do nothing.
    if (!getter || !setter) {
        log::Error("A tween needs both a getter and a setter");
        return nullptr;
    }
    auto tween = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end,
                                                 SecondsFromFloat(duration));
    TweenManager::Instance().Add(tween);
    return tween;
}

}  // namespace

}  // namespace detail

// ---- creation -----------------------------------------------------------------------------

template <class T>
TweenHandle To(std::type_identity_t<std::function<T()>> getter,
               std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
    return TweenHandle(
        detail::MakeValueTween<T>(std::move(getter), std::move(setter), end, duration));
}

template TweenHandle To<float>(std::function<float()>, std::function<void(float)>, float, float);
template TweenHandle To<double>(std::function<double()>, std::function<void(double)>, double,
                                float);
template TweenHandle To<int>(std::function<int()>, std::function<void(int)>, int, float);
template TweenHandle To<Vec2>(std::function<Vec2()>, std::function<void(Vec2)>, Vec2, float);
template TweenHandle To<Vec3>(std::function<Vec3()>, std::function<void(Vec3)>, Vec3, float);
template TweenHandle To<Color>(std::function<Color()>, std::function<void(Color)>, Color, float);

TweenHandle RotateTo(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end,
                     float duration, RotateMode mode) {
    auto tween = detail::MakeValueTween<Vec3>(std::move(getter), std::move(setter), end, duration);
    if (tween) {
        tween->SetRotation(mode);
    }
    return TweenHandle(tween);
}

SequenceHandle NewSequence() {
    auto sequence = std::make_shared<detail::SequenceTween>();
    TweenManager::Instance().Add(sequence);
    return SequenceHandle(sequence);
}

// ---- handles ------------------------------------------------------------------------------

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto t = Lock()) {
        t->ease = ease;
    }
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto t = Lock(); t && !t->started && t->parent == nullptr) {
        t->SetDelay(std::max(0.0, detail::SecondsFromFloat(seconds)));
    }
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (auto t = Lock()) {
        t->loops = loops < 0 ? -1 : std::max(1, loops);
        t->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetRelative(bool relative) {
    if (auto t = Lock(); t && !t->started) {
        t->relative = relative;
    }
    return *this;
}

TweenHandle& TweenHandle::SetTarget(const void* target) {
    if (auto t = Lock()) {
        t->target = target;
    }
    return *this;
}

TweenHandle& TweenHandle::SetLifetime(std::weak_ptr<const void> life) {
    if (auto t = Lock()) {
        t->life = std::move(life);
        // A separate flag is needed because an unset weak_ptr also reports expired, which would
        // kill tweens that never had a lifetime.
        t->hasLife = true;
    }
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
    if (auto t = Lock()) {
        t->onUpdate = std::move(callback);
    }
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (auto t = Lock()) {
        t->onComplete = std::move(callback);
    }
    return *this;
}

void TweenHandle::Kill(bool complete) const {
    // The locked pointer keeps the tween alive while its callbacks run, even if they drop other
    // owners.
    if (auto t = Lock()) {
        t->Kill(complete);
    }
}

bool TweenHandle::IsActive() const {
    auto t = Lock();
    return t && t->active;
}

const void* TweenHandle::Target() const {
    auto t = Lock();
    return t ? t->target : nullptr;
}

float TweenHandle::Duration() const {
    auto t = Lock();
    return t ? static_cast<float>(t->CycleDuration()) : 0.0f;
}

}  // namespace bb
