/*
 * Runs coroutines in steps: each step goes from one wait to the next, and the wait records in the
 * routine's state what must happen before it resumes. Host and handle calls, as well as co_await
 * on a routine, all lead to the scheduler, which owns the coroutine frames from the moment they
 * are released to it. Awaiting links two states as parent and child, forming a chain that passes
 * results upwards and is stopped as a whole. States outlive their frames: raw pointers to them
 * stay usable until Compact drops the finished ones, which it does only when no run, pass or stop
 * is on the call stack.
 */
#include "platform/loop/routine.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/log/log.h"
#include "platform/loop/clock.h"
#include "platform/loop/routine_scheduler.h"

namespace bb {

using detail::RoutineState;
using detail::WaitKind;

namespace {

// Deadlines are compared with this slack so that accumulated 1/60 s steps reach exactly 0.5 s.
constexpr double kWaitTolerance = 1e-9;

// Rethrowing is the way to reach the message behind an exception_ptr. The pointer must not be
// null.
void LogEscapedException(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        log::Error("Routine ended by an exception: {}", e.what());
    } catch (...) {
        log::Error("Routine ended by an unknown exception");
    }
}

// Compact must not run while any raw state pointer is held up the call stack.
class PassGuard {
  public:
    explicit PassGuard(int& depth) : _depth(depth) { ++_depth; }
    ~PassGuard() { --_depth; }
    PassGuard(const PassGuard&) = delete;
    PassGuard& operator=(const PassGuard&) = delete;

  private:
    int& _depth;
};

}  // namespace

// ---- Routine ------------------------------------------------------------------------------

Routine& Routine::operator=(Routine&& other) noexcept {
    // The frame held so far is destroyed before the new one is taken over; the self check keeps a
    // routine from destroying the frame it is about to keep.
    if (this != &other) {
        if (_handle) {
            _handle.destroy();
        }
        _handle = other._handle;
        other._handle = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) {
        _handle.destroy();
    }
}

Routine::Handle Routine::Release() noexcept {
    Handle handle = _handle;
    _handle = nullptr;
    return handle;
}

// Release empties this object before the child runs, so its destructor cannot destroy a frame the
// scheduler now owns. Returning false lets the parent continue without suspending.
bool Routine::await_suspend(Handle parent) {
    _parent = parent;
    return RoutineScheduler::Instance().StartNested(parent.promise().state, Release());
}

void Routine::await_resume() {
    if (!_parent) {
        return;
    }
    // Taking the error out clears it, so a later await in the same parent does not throw it again.
    if (std::exception_ptr error = std::exchange(_parent.promise().childError, nullptr)) {
        std::rethrow_exception(error);
    }
}

// ---- waits --------------------------------------------------------------------------------

void WaitSeconds::await_suspend(Routine::Handle handle) const {
    RoutineState* state = handle.promise().state;
    const Clock& clock = Clock::Instance();
    state->wait = WaitKind::Seconds;
    state->waitStart = clock.Time();
    // Comparisons with NaN are false, so a NaN wait would never come due; it counts as 0 instead.
    state->waitSeconds = std::isnan(seconds) ? 0.0 : seconds;
    state->waitFrame = clock.FrameCount();
}

void WaitNextFrame::await_suspend(Routine::Handle handle) const {
    RoutineState* state = handle.promise().state;
    state->wait = WaitKind::NextFrame;
    state->waitFrame = Clock::Instance().FrameCount();
}

void WaitEndOfFrame::await_suspend(Routine::Handle handle) const {
    RoutineScheduler::Instance().RequestEndOfFrame(handle.promise().state);
}

// ---- handles and hosts --------------------------------------------------------------------

void RoutineHandle::Stop() const {
    if (auto state = _state.lock()) {
        RoutineScheduler::Instance().Stop(state.get());
    }
}

bool RoutineHandle::IsRunning() const {
    auto state = _state.lock();
    return state && !state->finished;
}

bool RoutineHandle::Awaiter::await_ready() const noexcept {
    auto routine = state.lock();
    return !routine || routine->finished;
}

bool RoutineHandle::Awaiter::await_suspend(Routine::Handle handle) {
    // Kept even if the wait is then refused, because await_resume looks for the child's error in
    // the waiter's promise. It stays null when await_ready skips the suspension.
    waiter = handle;
    auto routine = state.lock();
    return routine && RoutineScheduler::Instance().Await(handle.promise().state, routine.get());
}

void RoutineHandle::Awaiter::await_resume() {
    if (!waiter) {
        return;
    }
    if (std::exception_ptr error = std::exchange(waiter.promise().childError, nullptr)) {
        std::rethrow_exception(error);
    }
}

RoutineHost::~RoutineHost() {
    // Cleared first: destroying frames runs destructors, and a Start they make on this host must
    // be refused, as StopHost's snapshot would miss it.
    _active = false;
    RoutineScheduler::Instance().StopHost(*this);
}

RoutineHandle RoutineHost::Start(Routine routine) {
    if (!_active) {
        log::Error("Cannot start a routine on an inactive host");
        return {};
    }
    return RoutineScheduler::Instance().Start(*this, std::move(routine));
}

void RoutineHost::StopAll() {
    RoutineScheduler::Instance().StopHost(*this);
}

void RoutineHost::SetActive(bool active) {
    // Set before stopping, so destructors run by StopAll cannot start new routines on a host being
    // deactivated.
    _active = active;
    if (!active) {
        StopAll();
    }
}

std::size_t RunningRoutineCount() {
    return RoutineScheduler::Instance().RunningCount();
}

// ---- scheduler ----------------------------------------------------------------------------

RoutineScheduler& RoutineScheduler::Instance() {
    // Never destroyed: hosts that are themselves static may stop their routines at exit.
    static RoutineScheduler* scheduler = new RoutineScheduler();
    return *scheduler;
}

// Links the state both ways: the promise points to it so that waits can find it, and the host
// lists it so that StopHost can reach it.
RoutineState* RoutineScheduler::Add(RoutineHost* host, Routine::Handle handle) {
    auto state = std::make_shared<RoutineState>();
    state->handle = handle;
    state->host = host;
    handle.promise().state = state.get();
    if (host != nullptr) {
        host->_routines.push_back(state.get());
    }
    _states.push_back(state);
    ++_running;
    return state.get();
}

RoutineHandle RoutineScheduler::Start(RoutineHost& host, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) {
        return {};
    }
    // Reclaims finished states even when no frames are being run. It does nothing when Start is
    // called from inside a routine.
    Compact();
    RoutineState* state = Add(&host, handle);
    std::weak_ptr<RoutineState> weak = state->weak_from_this();
    Run(state);
    return RoutineHandle(std::move(weak));
}

bool RoutineScheduler::StartNested(RoutineState* parent, Routine::Handle child) {
    if (!child) {
        return false;
    }
    if (parent->finished) {
        // The parent was stopped while running; its child never starts.
        child.destroy();
        return true;
    }
    RoutineState* state = Add(parent->host, child);
    state->parent = parent;
    parent->child = state;
    Run(state);
    // The child's first step may have stopped the chain. The parent must then suspend, so that the
    // Run below it on the call stack can destroy its frame.
    if (parent->finished) {
        return true;
    }
    if (state->finished) {
        return false;  // finished in its first step: the parent goes straight on
    }
    parent->wait = WaitKind::Child;
    return true;
}

bool RoutineScheduler::Await(RoutineState* waiter, RoutineState* routine) {
    if (waiter->finished) {
        return true;
    }
    if (routine->finished) {
        return false;
    }
    // A state has a single parent link, so a second waiter would overwrite the first, which would
    // then never be resumed.
    if (routine->parent != nullptr) {
        log::Warning("A routine can have only one waiter; not waiting");
        return false;
    }
    // Walks up from the waiter, itself included. If A awaits B and B awaits A's handle, the walk
    // goes B, A and refuses. A ring of parents would keep Stop climbing forever.
    for (RoutineState* s = waiter; s != nullptr; s = s->parent) {
        if (s == routine) {
            log::Warning("A routine cannot wait for itself or its waiter; not waiting");
            return false;
        }
    }
    routine->parent = waiter;
    waiter->child = routine;
    waiter->wait = WaitKind::Child;
    return true;
}

void RoutineScheduler::RequestEndOfFrame(RoutineState* state) {
    state->wait = WaitKind::EndOfFrame;
    // Shared ownership keeps the state allocated while queued, even if the routine is stopped and
    // Compact drops it from _states.
    _endOfFrame.push_back(state->shared_from_this());
}

// Resumes one routine and, when it completes, goes on with its waiting parent in the same call. If
// A awaits B and B awaits C, the end of C resumes B at once, and the end of B resumes A.
void RoutineScheduler::Run(RoutineState* state) {
    PassGuard guard(_passDepth);
    while (state != nullptr && !state->finished) {
        state->wait = WaitKind::None;
        state->executing = true;
        state->handle.resume();
        state->executing = false;
        if (state->finished) {
            DestroyFrame(state);  // stopped while it ran
            return;
        }
        if (!state->handle.done()) {
            return;  // waiting
        }
        // Both are read before Complete, which clears the parent link and destroys the promise
        // holding the error.
        RoutineState* parent = state->parent;
        std::exception_ptr error = state->handle.promise().error;
        Complete(state);
        if (parent == nullptr) {
            if (error) {
                LogEscapedException(error);
            }
            return;
        }
        parent->handle.promise().childError = error;
        if (parent->wait != WaitKind::Child) {
            return;  // the parent is running (the child ended in its first step)
        }
        state = parent;
    }
}

// Marked finished and unlinked before the frame goes, so a Stop made by a destructor returns early
// for this routine and does not spread to its parent.
void RoutineScheduler::Complete(RoutineState* state) {
    state->finished = true;
    if (state->parent != nullptr) {
        state->parent->child = nullptr;
        state->parent = nullptr;
    }
    Detach(state);
    DestroyFrame(state);
}

// Must run once per state, since the counters change unconditionally. The last entry fills the gap
// in the host's list, so that list does not keep start order.
void RoutineScheduler::Detach(RoutineState* state) {
    --_running;
    ++_finishedSinceCompact;
    if (RoutineHost* host = std::exchange(state->host, nullptr)) {
        auto& list = host->_routines;
        auto it = std::find(list.begin(), list.end(), state);
        if (it != list.end()) {
            *it = list.back();
            list.pop_back();
        }
    }
}

// A body still on the call stack is not suspended and cannot be destroyed; Run does it once resume
// returns. The handle is cleared first, so a repeated call finds nothing to destroy.
void RoutineScheduler::DestroyFrame(RoutineState* state) {
    if (state->executing) {
        return;
    }
    if (Routine::Handle handle = std::exchange(state->handle, nullptr)) {
        handle.destroy();
    }
}

void RoutineScheduler::Stop(RoutineState* state) {
    if (state->finished) {
        return;
    }
    PassGuard guard(_passDepth);
    // Climbs to the outermost waiter, so stopping any member ends the whole chain, including
    // routines that belong to other hosts.
    while (state->parent != nullptr) {
        state = state->parent;
    }
    // Mark the whole chain first: destroying a frame runs user destructors, which may stop
    // or start routines themselves.
    std::vector<RoutineState*> chain;
    for (RoutineState* s = state; s != nullptr; s = s->child) {
        chain.push_back(s);
    }
    for (RoutineState* s : chain) {
        s->finished = true;
        s->wait = WaitKind::None;
        s->parent = nullptr;
        s->child = nullptr;
        Detach(s);
    }
    // Innermost first, as the frames were built.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        DestroyFrame(*it);
    }
}

void RoutineScheduler::StopHost(RoutineHost& host) {
    PassGuard guard(_passDepth);
    // A copy is needed because Detach removes and reorders entries of the host's list while the
    // loop runs.
    std::vector<RoutineState*> snapshot = host._routines;
    for (RoutineState* state : snapshot) {
        // An earlier Stop in this loop may have finished it as part of its chain; states stay
        // allocated until Compact, which does not run here.
        Stop(state);
    }
}

void RoutineScheduler::ResumeDue() {
    const Clock& clock = Clock::Instance();
    const std::int64_t frame = clock.FrameCount();
    const double now = clock.Time();
    {
        PassGuard guard(_passDepth);
        // Routines started during the pass are appended; their waits were requested this frame
        // so they are never due yet.
        for (std::size_t i = 0; i < _states.size(); ++i) {
            RoutineState* state = _states[i].get();
            // A wait requested in frame 10 is first looked at in frame 11, so even a zero wait
            // takes a frame. A body on the call stack must not be resumed again.
            if (state->finished || state->executing || frame <= state->waitFrame) {
                continue;
            }
            bool due = false;
            if (state->wait == WaitKind::NextFrame) {
                due = true;
            } else if (state->wait == WaitKind::Seconds) {
                // A 0.5 s wait begun at time 2.0 is due once the time reaches 2.5, less the
                // tolerance. Negative waits are due at the first look.
                due = now - state->waitStart >= state->waitSeconds - kWaitTolerance;
            }
            if (due) {
                Run(state);
            }
        }
    }
    Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
    // Requests made while this pass runs belong to the next frame.
    std::vector<std::shared_ptr<RoutineState>> due;
    due.swap(_endOfFrame);
    {
        PassGuard guard(_passDepth);
        for (const auto& state : due) {
            // Entries are not taken out of the queue when a routine is stopped, so each is checked
            // again here; an earlier routine in this pass may have stopped it.
            if (!state->finished && !state->executing && state->wait == WaitKind::EndOfFrame) {
                Run(state.get());
            }
        }
        due.clear();
    }
    Compact();
}

void RoutineScheduler::Compact() {
    // Also skips the scan when nothing has finished since the last one. Erasing keeps the order of
    // the rest, on which the resume order depends.
    if (_passDepth > 0 || _finishedSinceCompact == 0) {
        return;
    }
    std::erase_if(_states, [](const auto& state) { return state->finished; });
    _finishedSinceCompact = 0;
}

}  // namespace bb
