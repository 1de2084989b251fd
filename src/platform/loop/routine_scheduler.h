#pragma once
// Internal to the loop module: the process-wide list of running routines, driven by the
// frame loop in the Routines and EndOfFrame phases.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/loop/routine.h"

namespace bb {

namespace detail {

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame, Child };

struct RoutineState : std::enable_shared_from_this<RoutineState> {
    Routine::Handle handle;          // null once the frame is destroyed
    RoutineHost* host = nullptr;     // null once detached (finished, stopped, host gone)
    RoutineState* parent = nullptr;  // the routine awaiting this one
    RoutineState* child = nullptr;   // the routine this one awaits
    WaitKind wait = WaitKind::None;
    double waitStart = 0;  // scaled time when the wait was requested
    double waitSeconds = 0;
    std::int64_t waitFrame = 0;  // frame in which the wait was requested
    bool executing = false;      // its body is on the call stack: destroying must wait
    bool finished = false;       // completed or stopped; never resumes
};

}  // namespace detail

class RoutineScheduler {
  public:
    static RoutineScheduler& Instance();

    RoutineHandle Start(RoutineHost& host, Routine routine);
    // Starts `child` awaited by `parent`; true when the parent must suspend.
    bool StartNested(detail::RoutineState* parent, Routine::Handle child);
    // `waiter` waits for the running `routine`; true when the waiter must suspend.
    bool Await(detail::RoutineState* waiter, detail::RoutineState* routine);
    void RequestEndOfFrame(detail::RoutineState* state);
    // Stops the whole await chain `state` belongs to.
    void Stop(detail::RoutineState* state);
    void StopHost(RoutineHost& host);

    void ResumeDue();         // Routines phase
    void ResumeEndOfFrame();  // EndOfFrame phase
    std::size_t RunningCount() const { return _running; }

  private:
    RoutineScheduler() = default;
    void Run(detail::RoutineState* state);
    void Complete(detail::RoutineState* state);
    void Detach(detail::RoutineState* state);
    static void DestroyFrame(detail::RoutineState* state);
    void Compact();
    detail::RoutineState* Add(RoutineHost* host, Routine::Handle handle);

    // In start order. Finished states are dropped by Compact only when no pass, run or stop
    // is on the call stack, so raw state pointers stay valid while those run.
    std::vector<std::shared_ptr<detail::RoutineState>> _states;
    std::vector<std::shared_ptr<detail::RoutineState>> _endOfFrame;
    std::size_t _running = 0;
    std::size_t _finishedSinceCompact = 0;
    int _passDepth = 0;
};

}  // namespace bb
