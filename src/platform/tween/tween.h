#pragma once
// Tweens: values eased over game time, advanced once per frame in the Tween phase by the
// scaled frame delta.
//
//   To(getter, setter, 10.0f, 0.5f).SetEase(Ease::OutBack).OnComplete(done);
//   SequenceHandle s = NewSequence();
//   s.Append(a).Join(b).AppendInterval(0.2f).AppendCallback(f);
//
// - A tween plays at once and is killed when complete. Defaults: out-quad for a tween, linear
//   for a sequence's own timeline; 1 cycle; no delay.
// - The start value is read when the delay has run out (at the first update without one);
//   relative ends are resolved then. A duration <= 0 jumps to the end on its first update.
// - Per update: advance, apply start + change * ease(x) in single precision, then on-update,
//   then on-complete once when the last cycle ends, then kill.
// - Loops: total cycles; -1 is endless (never completes). Restart replays from the captured
//   start, Yoyo plays every second cycle mirrored in time. The delay precedes the first
//   cycle only.
// - Kills (handle, by target, all) requested during the tween pass deactivate at once and
//   are removed at the end of the pass. Tweens created during the pass first move in the
//   next pass.
// - A tween with a lifetime (SetLifetime) is killed silently at its first update after the
//   lifetime object is gone, before it could touch it.
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/math/vec.h"
#include "platform/tween/easing.h"

namespace bb {

namespace detail {
class Tween;
}

enum class LoopType { Restart, Yoyo };

// Stale-safe reference to a tween: every call is a no-op (or false) once the tween is gone.
class TweenHandle {
  public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<detail::Tween> tween) : _tween(std::move(tween)) {}

    TweenHandle& SetEase(Ease ease);
    // Seconds before the first cycle. Ignored once the tween has started. On a sequence the
    // delay becomes the head of its timeline.
    TweenHandle& SetDelay(float seconds);
    // loops: total cycles, -1 endless; 0 counts as 1.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The end given is an offset from the start value read at start.
    TweenHandle& SetRelative(bool relative = true);
    // Key for KillTweensOf; any address (a node, a view, ...). Null means none.
    TweenHandle& SetTarget(const void* target);
    // The tween dies quietly once `life` expires (usually the node it writes to).
    TweenHandle& SetLifetime(std::weak_ptr<const void> life);
    TweenHandle& OnUpdate(std::function<void()> callback);
    TweenHandle& OnComplete(std::function<void()> callback);

    // Kill(): stops at the current value. Kill(true): jumps to the end, applies it, fires
    // on-complete, then kills (an endless tween is only killed). A tween nested in a sequence
    // cannot be killed on its own: logs a warning.
    void Kill(bool complete = false) const;
    // Not killed and not complete.
    bool IsActive() const;
    const void* Target() const;
    // Seconds of one cycle (for a sequence: its timeline length so far).
    float Duration() const;

      // For the tween module's own use.
    std::shared_ptr<detail::Tween> Lock() const { return _tween.lock(); }

private:
    std::weak_ptr<detail::Tween> _tween;
};

// A timeline of tweens, intervals and callbacks with length D and insertion cursor L.
// Structure is frozen after the sequence's first update (later changes log a warning).
// A tween added must be fresh (never updated, not in another sequence); it then belongs to
// the sequence.
class SequenceHandle : public TweenHandle {
  public:
    SequenceHandle() = default;
    using TweenHandle::TweenHandle;

    SequenceHandle& Append(const TweenHandle& tween);  // at D
    SequenceHandle& Join(const TweenHandle& tween);    // at L, the previous entry's start
    SequenceHandle& Insert(float at, const TweenHandle& tween);
    SequenceHandle& AppendInterval(float seconds);                   // L = D, then D += seconds
    SequenceHandle& PrependInterval(float seconds);                  // shifts everything
    SequenceHandle& AppendCallback(std::function<void()> callback);  // a point at D
    SequenceHandle& InsertCallback(float at, std::function<void()> callback);
};

SequenceHandle NewSequence();

// Number tween: getter read once when the tween starts; setter called every update.
// Supported T: float, double, int (rounded half to even), Vec2, Vec3, Color.
template <class T>
TweenHandle To(std::type_identity_t<std::function<T()>> getter,
               std::type_identity_t<std::function<void(T)>> setter, T end, float duration);

// Euler angles in degrees. Fast: per axis the short way, at most 180 degrees. Beyond360:
// change = end - start with the start read in [0, 360), no normalisation, so 0 -> 922.5
// turns 2.5 turns plus 22.5 degrees.
enum class RotateMode { Fast, Beyond360 };
TweenHandle RotateTo(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end,
                     float duration, RotateMode mode = RotateMode::Fast);

// The one manager. Its first use hooks it onto the frame loop's Tween phase.
class TweenManager {
  public:
    static TweenManager& Instance();

    // Advances every top-level tween by `seconds` of scaled time.
    void Update(double seconds);
    // Kills the top-level tweens whose target is `target`; returns how many.
    int KillTweensOf(const void* target, bool complete = false);
    int KillAll(bool complete = false);
    // Top-level tweens alive.
    std::size_t ActiveCount() const;
    bool IsTweening(const void* target) const;

    void Add(std::shared_ptr<detail::Tween> tween);

  private:
    TweenManager();
    std::vector<std::shared_ptr<detail::Tween>> _tweens;
    bool _inPass = false;
};

inline int KillTweensOf(const void* target, bool complete = false) {
    return TweenManager::Instance().KillTweensOf(target, complete);
}

}  // namespace bb
