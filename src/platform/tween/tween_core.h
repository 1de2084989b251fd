#pragma once
// Internal to the tween module: the tween objects behind the handles.
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "platform/tween/tween.h"

namespace bb::detail {

// Deadline slack so that steps of 1/60 s end a 0.5 s tween after exactly 30 updates.
inline constexpr double kTimeTolerance = 1e-9;

class SequenceTween;

// Seconds given as float become the decimal they were written as (0.3f -> 0.3, not
// 0.30000001192...), so that they line up with the double game clock.
double SecondsFromFloat(float seconds);

class Tween {
  public:
    virtual ~Tween() = default;

    // ---- settings
    Ease ease = Ease::OutQuad;
    double delay = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool relative = false;
    const void* target = nullptr;
    std::weak_ptr<const void> life;
    bool hasLife = false;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;

    // ---- state
    bool active = true;
    bool started = false;     // start values captured
    bool completing = false;  // inside its own on-complete
    SequenceTween* parent = nullptr;
    double elapsed = 0;  // top level only: seconds since the first update, delay included

    bool Endless() const { return loops < 0; }
    bool LifeLost() const { return hasLife && life.expired(); }
    virtual double CycleDuration() const = 0;
    double TotalDuration() const;
    virtual bool IsSequence() const { return false; }
    virtual void SetDelay(double seconds) { delay = seconds; }
    // Hands the delay over to a sequence's timeline.
    virtual double TakeDelay() { return std::exchange(delay, 0.0); }

    // Top level: one update of `seconds`.
    void Advance(double seconds);
    void Kill(bool complete);

    // Captures start values (a sequence freezes its structure). Idempotent.
    void Start();
    // Top level: puts the tween at `position` seconds into its cycles (delay excluded), then
    // on-update, then on-complete when that is the end of the last cycle. True when complete.
    bool GoTo(double position);
    // Applies the state at `position`, then (unless silent) on-update and, when `complete`,
    // on-complete.
    void Show(double position, bool silent, bool complete);
    // Marks it (and what it contains) dead.
    virtual void Deactivate() { active = false; }
    // Back to position 0 without callbacks (a restarting sequence rewinds its entries).
    virtual void Rewind() = 0;

  protected:
    virtual void OnStart() = 0;
    // Applies the state at `position`; `silent` suppresses nested callbacks.
    virtual void Render(double position, bool silent) = 0;
    // The eased fraction of the cycle `position` falls in (mirrored on yoyo's odd cycles).
    float EasedFraction(double position, Ease curve) const;
    static void Fire(std::function<void()>& callback);
};

class SequenceTween final : public Tween {
  public:
    SequenceTween() { ease = Ease::Linear; }

    struct Entry {
        std::shared_ptr<Tween> tween;    // null for a callback
        std::function<void()> callback;  // for a callback entry
        double start = 0;
        double length = 0;  // all cycles of the tween; 0 for a callback
        int order = 0;      // insertion order, for ties
        // Per cycle of this sequence:
        bool reached = false;
        bool done = false;  // completed (tween) or fired (callback)
    };

    bool IsSequence() const override { return true; }
    double CycleDuration() const override { return _duration; }
    void SetDelay(double seconds) override { _headDelay = seconds; }
    double TakeDelay() override { return std::exchange(_headDelay, 0.0); }
    void Deactivate() override;
    void Rewind() override;

    bool Frozen() const { return _frozen; }
    // Structure edits; false (with a warning) when not allowed.
    bool Insert(double at, const std::shared_ptr<Tween>& tween);
    bool InsertCallback(double at, std::function<void()> callback);
    bool AppendInterval(double seconds);
    bool PrependInterval(double seconds);
    double Cursor() const { return _cursor; }

  private:
    void OnStart() override;
    void Render(double position, bool silent) override;
    bool CanEdit() const;
    bool HasAncestor(const Tween* tween) const;
    void Freeze();
    double PlayheadAt(long long cycle, double local) const;
    bool Forward(long long cycle) const { return !(loopType == LoopType::Yoyo && cycle % 2 == 1); }
    void BeginCycle(long long cycle);
    void ResetFlags();
    void MovePlayhead(double to, bool silent);

    std::vector<Entry> _entries;
    double _duration = 0;  // D
    double _cursor = 0;    // L
    double _headDelay = 0;
    bool _frozen = false;
    int _nextOrder = 0;
    // Playback state.
    long long _cycle = 0;
    double _playhead = 0;
    bool _begun = false;
};

}  // namespace bb::detail
