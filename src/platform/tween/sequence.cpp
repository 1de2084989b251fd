/*
 * Plays a timeline of child tweens, callbacks and gaps as a single tween. Until it is frozen, the
 * editing methods add entries and extend _duration; Freeze then ends editing and sorts the entries
 * by start. Render turns a position into a cycle and a local time, plays out the cycles passed on
 * the way, and has MovePlayhead show the children and fire the callbacks. The cycle, playhead and
 * entry flags carry over between updates, so each move continues from the last one. The handle
 * methods at the end forward to this timeline and do nothing when no sequence is behind the
 * handle.
 */
#include <algorithm>
#include <cmath>

#include "platform/log/log.h"
#include "platform/tween/tween_core.h"

namespace bb {

namespace detail {

namespace {
// A long frame over a very short looping timeline replays at most this many whole cycles.
constexpr long long kMaxCyclesPerUpdate = 1000;
}  // namespace

bool SequenceTween::CanEdit() const {
    if (_frozen) {
        log::Warning("A sequence cannot change once it has started playing or been nested");
        return false;
    }
    return active;
}

// The walk begins with this sequence itself, so inserting a sequence into itself or into one of
// its descendants is refused. Such a loop would make the recursive calls endless.
bool SequenceTween::HasAncestor(const Tween* tween) const {
    for (const Tween* t = this; t != nullptr; t = t->parent) {
        if (t == tween) {
            return true;
        }
    }
    return false;
}

bool SequenceTween::Insert(double at, const std::shared_ptr<Tween>& tween) {
    if (!CanEdit()) {
        return false;
    }
    if (!tween || !tween->active || tween->parent != nullptr || tween->started ||
        tween->elapsed > 0 || HasAncestor(tween.get())) {
        log::Warning("Only a fresh tween that is in no sequence can join a sequence");
        return false;
    }
    if (tween->Endless()) {
        log::Warning("An endless tween inside a sequence plays one cycle");
        // Must happen before the length is read below, since the timeline needs a finite one.
        tween->loops = 1;
    }
    if (tween->IsSequence()) {
        // Freezing can lengthen the nested timeline by its head delay, so it also comes before the
        // length is read.
        static_cast<SequenceTween&>(*tween).Freeze();
    }
    Entry entry;
    // The child's own delay becomes part of its start: inserted at 2 with a delay of 0.5 and a
    // length of 1, it starts at 2.5 and the timeline lasts at least 3.5.
    entry.start = std::max(0.0, at) + tween->TakeDelay();
    entry.length = tween->TotalDuration();
    entry.tween = tween;
    entry.order = _nextOrder++;
    tween->parent = this;
    _cursor = entry.start;
    _duration = std::max(_duration, entry.start + entry.length);
    _entries.push_back(std::move(entry));
    return true;
}

bool SequenceTween::InsertCallback(double at, std::function<void()> callback) {
    if (!CanEdit()) {
        return false;
    }
    Entry entry;
    entry.start = std::max(0.0, at);
    entry.callback = std::move(callback);
    entry.order = _nextOrder++;
    _cursor = entry.start;
    _duration = std::max(_duration, entry.start);
    _entries.push_back(std::move(entry));
    return true;
}

bool SequenceTween::AppendInterval(double seconds) {
    if (!CanEdit()) {
        return false;
    }
    // The cursor stays at the start of the gap. With a duration of 2 and an interval of 1, a
    // following Join starts at 2 and a following Append at 3.
    _cursor = _duration;
    _duration += std::max(0.0, seconds);
    return true;
}

bool SequenceTween::PrependInterval(double seconds) {
    if (!CanEdit()) {
        return false;
    }
    const double shift = std::max(0.0, seconds);
    for (Entry& entry : _entries) {
        entry.start += shift;
    }
    _cursor += shift;
    _duration += shift;
    return true;
}

void SequenceTween::Freeze() {
    if (_frozen) {
        return;
    }
    if (_headDelay > 0) {
        // Must run before _frozen is set, because PrependInterval refuses to edit a frozen
        // sequence.
        PrependInterval(TakeDelay());
    }
    _frozen = true;
    // The sort is stable, so entries with the same start keep the order in which they were added,
    // and so do their callbacks.
    std::stable_sort(_entries.begin(), _entries.end(),
                     [](const Entry& a, const Entry& b) { return a.start < b.start; });
}

void SequenceTween::OnStart() {
    Freeze();
}

void SequenceTween::Deactivate() {
    active = false;
    for (Entry& entry : _entries) {
        if (entry.tween) {
            entry.tween->Deactivate();
        }
    }
}

void SequenceTween::ResetFlags() {
    for (Entry& entry : _entries) {
        entry.reached = false;
        entry.done = false;
    }
}

void SequenceTween::Rewind() {
    // Latest first, so that the earliest entry's start wins for a shared target.
    for (auto it = _entries.rbegin(); it != _entries.rend(); ++it) {
        if (it->tween && it->tween->started) {
            it->tween->Rewind();
        }
    }
    ResetFlags();
    _cycle = 0;
    _playhead = 0;
}

// Needs a positive _duration; Render deals with zero before calling. A backward cycle mirrors the
// time: with a duration of 4 and linear easing, local 1 gives 3. The clamp cuts off curves that
// overshoot.
double SequenceTween::PlayheadAt(long long cycle, double local) const {
    double x = std::clamp(local / _duration, 0.0, 1.0);
    if (!Forward(cycle)) {
        x = 1 - x;
    }
    return _duration * std::clamp(double(EaseValue(ease, static_cast<float>(x))), 0.0, 1.0);
}

void SequenceTween::BeginCycle(long long cycle) {
    _cycle = cycle;
    if (loopType == LoopType::Restart) {
        Rewind();
        // Rewind has just reset the cycle to 0, so it is set again.
        _cycle = cycle;
    } else {
        ResetFlags();
        // The playhead starts at the end from which this cycle runs, and the children keep their
        // current values.
        _playhead = Forward(cycle) ? 0 : _duration;
    }
}

void SequenceTween::MovePlayhead(double to, bool silent) {
    const double from = _playhead;
    _playhead = to;
    const double lo = std::min(from, to);
    const double hi = std::max(from, to);
    const bool forward = Forward(_cycle);
    const std::size_t count = _entries.size();
    for (std::size_t k = 0; k < count && active; ++k) {
        // A backward cycle visits the entries from last to first, so callbacks also fire in
        // reverse.
        Entry& entry = _entries[forward ? k : count - 1 - k];
        const double end = entry.start + entry.length;
        if (!entry.tween) {
            const bool reached =
                forward ? to >= entry.start - kTimeTolerance : to <= entry.start + kTimeTolerance;
            if (reached && !entry.done) {
                // Marked even when silent, so a callback passed over silently does not fire later
                // in the same cycle.
                entry.done = true;
                if (!silent) {
                    Fire(entry.callback);
                }
            }
            continue;
        }
        const bool reachedNow =
            forward ? to >= entry.start - kTimeTolerance : to <= end + kTimeTolerance;
        const bool first = reachedNow && !entry.reached;
        entry.reached = entry.reached || reachedNow;
        // Skips children outside the stretch just covered, so a finished one does not overwrite a
        // later tween of the same property. For a child from 1 to 2, a step from 0.5 to 2.5 shows
        // its end value, and the next step leaves it alone.
        if (!entry.reached || !(first || (hi >= entry.start && lo <= end))) {
            continue;
        }
        Tween& tween = *entry.tween;
        tween.Start();
        const double local = std::clamp(to - entry.start, 0.0, entry.length);
        const bool completes = forward && !entry.done && local >= entry.length - kTimeTolerance;
        entry.done = entry.done || completes;
        tween.Show(local, silent, completes);
    }
}

void SequenceTween::Render(double position, bool silent) {
    if (_duration <= 0) {
        // Everything sits at 0: each update plays the whole timeline once.
        ResetFlags();
        MovePlayhead(0, silent);
        return;
    }
    long long cycle;
    double local;
    // At the very end the division would name a cycle past the last: three loops of 2 seconds at
    // position 6 give 3. This case holds the last cycle, 2, at its full length. Position 5 takes
    // the other branch and gives cycle 2, local 1.
    if (!Endless() && position >= TotalDuration() - kTimeTolerance) {
        cycle = loops - 1;
        local = _duration;
    } else {
        cycle = static_cast<long long>(std::floor(std::max(0.0, position) / _duration));
        local = std::max(0.0, position) - double(cycle) * _duration;
    }
    if (cycle < _cycle) {
        // Played backwards by an enclosing yoyo: replay from the start without callbacks.
        Rewind();
        silent = true;
    }
    // Older cycles are skipped, callbacks included: going from cycle 0 to 5000 resumes at 4000.
    if (cycle - _cycle > kMaxCyclesPerUpdate) {
        BeginCycle(cycle - kMaxCyclesPerUpdate);
    }
    while (_cycle < cycle && active) {
        // Finishes the current cycle first, so its remaining callbacks fire and its children reach
        // their final values before the next begins.
        MovePlayhead(PlayheadAt(_cycle, _duration), silent);
        // A callback may have deactivated the sequence during the move.
        if (active) {
            BeginCycle(_cycle + 1);
        }
    }
    if (active) {
        MovePlayhead(PlayheadAt(cycle, local), silent);
    }
}

}  // namespace detail

// ---- sequence handles ---------------------------------------------------------------------

namespace {

detail::SequenceTween* AsSequence(const std::shared_ptr<detail::Tween>& tween) {
    if (!tween || !tween->IsSequence()) {
        return nullptr;
    }
    return static_cast<detail::SequenceTween*>(tween.get());
}

}  // namespace

// Starts the tween at the end of the timeline, trailing gaps included, whereas Join starts it at
// the cursor, beside the latest entry. After appending tweens of 1 and 2 seconds, Join places a
// third at 1.
SequenceHandle& SequenceHandle::Append(const TweenHandle& tween) {
    if (auto* s = AsSequence(Lock())) {
        s->Insert(s->CycleDuration(), tween.Lock());
    }
    return *this;
}

SequenceHandle& SequenceHandle::Join(const TweenHandle& tween) {
    if (auto* s = AsSequence(Lock())) {
        s->Insert(s->Cursor(), tween.Lock());
    }
    return *this;
}

SequenceHandle& SequenceHandle::Insert(float at, const TweenHandle& tween) {
    if (auto* s = AsSequence(Lock())) {
        s->Insert(detail::SecondsFromFloat(at), tween.Lock());
    }
    return *this;
}

SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
    if (auto* s = AsSequence(Lock())) {
        s->AppendInterval(detail::SecondsFromFloat(seconds));
    }
    return *this;
}

SequenceHandle& SequenceHandle::PrependInterval(float seconds) {
    if (auto* s = AsSequence(Lock())) {
        s->PrependInterval(detail::SecondsFromFloat(seconds));
    }
    return *this;
}

// The callback also moves the cursor, so a following Join starts at the moment it fires.
SequenceHandle& SequenceHandle::AppendCallback(std::function<void()> callback) {
    if (auto* s = AsSequence(Lock())) {
        s->InsertCallback(s->CycleDuration(), std::move(callback));
    }
    return *this;
}

SequenceHandle& SequenceHandle::InsertCallback(float at, std::function<void()> callback) {
    if (auto* s = AsSequence(Lock())) {
        s->InsertCallback(detail::SecondsFromFloat(at), std::move(callback));
    }
    return *this;
}

}  // namespace bb
