#pragma once
// One frame of the engine, in fixed phases:
//   time (Clock) -> Input -> Update -> Tween -> Routines -> Animator -> LateUpdate -> Render
//   -> EndOfFrame.
// Modules hook their per-frame work onto a phase. Routine resumption runs first in the
// Routines and EndOfFrame phases, before any hooks of those phases.
#include <cstdint>
#include <functional>

namespace bb {

enum class Phase { Input, Update, Tween, Routines, Animator, LateUpdate, Render, EndOfFrame };
inline constexpr int kPhaseCount = 8;

const char* PhaseName(Phase phase);

class FrameLoop {
  public:
    static FrameLoop& Instance();

    // Runs one frame. frameDelta is in seconds (negative counts as 0; capped at
    // Clock::kMaxFrameDelta for game time). A hook that throws logs one error line; the frame
    // goes on. Calling Step from inside a frame logs an error and does nothing.
    void Step(double frameDelta);

    // Hooks of a phase run by ascending order, then by the order they were added. A hook added
    // while its phase is running first runs the next time that phase comes; a hook removed
    // while its phase is running does not run again, not even later in the same pass.
    int AddPhaseHook(Phase phase, std::function<void()> hook, int order = 0);
    // Unknown or already removed ids are ignored.
    void RemovePhaseHook(int id);

    // When false, the Render phase is skipped (game time still advances). Drivers use this
    // to avoid drawing frames in which nothing changed.
    void SetRenderEnabled(bool enabled) { _renderEnabled = enabled; }
    bool RenderEnabled() const { return _renderEnabled; }

    bool InFrame() const { return _inFrame; }
    // The phase running now; meaningful only while InFrame().
    Phase CurrentPhase() const { return _currentPhase; }

  private:
    FrameLoop();
    struct Impl;
    void RunPhase(Phase phase);

    Impl* _impl;  // lives as long as the process
    bool _renderEnabled = true;
    bool _inFrame = false;
    Phase _currentPhase = Phase::Input;
};

}  // namespace bb
