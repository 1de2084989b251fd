#pragma once
// Routines: C++20 coroutines that wait on game time and frame phases.
//
//   Routine Blink(std::shared_ptr<Node> node) {    // parameters by value
//       co_await WaitSeconds(0.5);                  // resumes in the Routines phase
//       co_await WaitEndOfFrame();                  // resumes in EndOfFrame, same frame
//       co_await Fade(node);                        // a nested routine: runs to completion
//   }
//   RoutineHandle h = host.Start(Blink(node));      // runs the body up to its first wait
//
// Rules:
// - Starting runs the body at once, inside Start, up to its first wait.
// - WaitSeconds(t) requested in frame n resumes in the Routines phase of the first frame m > n
//   whose scaled time is at least t later (1e-9 s tolerance); t <= 0 resumes in frame n + 1.
//   With time scale 0 a positive wait never resumes.
// - WaitNextFrame resumes in the Routines phase of the next frame; WaitEndOfFrame in the
//   EndOfFrame phase of the frame it was requested in (of the next one when requested during
//   EndOfFrame itself or between frames).
// - Due routines resume in the order they were started.
// - `co_await child` starts the child at once (`co_await handle` waits for a started one); the
// parent resumes in the same phase, right
//   when the child finishes. An exception escaping the child is rethrown in the parent.
//   Stopping either of the pair stops both.
// - An exception escaping a top-level routine logs one error line and ends that routine.
// - A stopped routine never resumes; its coroutine frame (and its locals) is destroyed.
//
// Writing routines safely with g++ 12: use `co_await` only as a statement or to initialise a
// named local; coroutine lambdas capture nothing and take their parameters by value.
#include <coroutine>
#include <cstddef>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace bb {

namespace detail {
struct RoutineState;
}
class RoutineScheduler;

class [[nodiscard]] Routine {
  public:
    struct promise_type {
        detail::RoutineState* state = nullptr;
        std::exception_ptr error;       // escaped this body
        std::exception_ptr childError;  // escaped the nested routine this body awaited

        Routine get_return_object() noexcept {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    // A routine never started is simply discarded.
    ~Routine();

    // Awaiting a routine from inside another one runs it nested (see the rules above).
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle parent);
    void await_resume();

    // Hands the coroutine frame over (to the scheduler); the Routine is empty afterwards.
    Handle Release() noexcept;

  private:
    explicit Routine(Handle handle) noexcept : _handle(handle) {}

    Handle _handle;
    Handle _parent;  // set while awaited
};

// co_await WaitSeconds(t): t in scaled game seconds.
struct WaitSeconds {
    explicit WaitSeconds(double seconds) : seconds(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const;
    void await_resume() const noexcept {}
    double seconds;
};

struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const;
    void await_resume() const noexcept {}
};

struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const;
    void await_resume() const noexcept {}
};

// Refers to a started routine; safe to keep and use after the routine or its host is gone.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    // Stops the routine (and the routines it waits on or that wait on it). No-op when stale.
    void Stop() const;
    // True while the routine has neither finished nor been stopped.
    bool IsRunning() const;

    // `co_await handle` waits for an already started routine, with the rules of a nested one.
    // A routine that is not running, already has a waiter or is waiting on the awaiting
    // routine itself does not suspend the caller (the last two log a warning).
    struct Awaiter {
        std::weak_ptr<detail::RoutineState> state;
        Routine::Handle waiter;
        bool await_ready() const noexcept;
        bool await_suspend(Routine::Handle handle);
        void await_resume();
    };
    Awaiter operator co_await() const { return Awaiter{_state, nullptr}; }

  private:
    friend class RoutineScheduler;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineState> state) : _state(std::move(state)) {}
    std::weak_ptr<detail::RoutineState> _state;
};

// Owns routines. Deactivating or destroying the host stops all of its routines.
class RoutineHost {
  public:
    RoutineHost() = default;
    virtual ~RoutineHost();
    RoutineHost(const RoutineHost&) = delete;
    RoutineHost& operator=(const RoutineHost&) = delete;

    // Runs the routine's first step now. On an inactive host: logs an error, discards the
    // routine without running it and returns an empty handle.
    RoutineHandle Start(Routine routine);
    void StopAll();
    // false stops every routine of this host; routines stopped so never come back.
    void SetActive(bool active);
    bool IsActive() const { return _active; }
    // Routines of this host still running (nested ones included).
    std::size_t RunningCount() const { return _routines.size(); }

  private:
    friend class RoutineScheduler;
    std::vector<detail::RoutineState*> _routines;
    bool _active = true;
};

// Routines running in the process (nested ones included); for diagnostics and tests.
std::size_t RunningRoutineCount();

}  // namespace bb
