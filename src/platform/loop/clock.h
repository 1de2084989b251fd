#pragma once
// Game, frame and real time. Time advances only when the frame loop steps (phase 1 of a
// frame); nothing here reads the wall clock, so headless runs are exact and repeatable.
#include <cstdint>

namespace bb {

class Clock {
  public:
    // Longest frame the game ever sees, in seconds: a stall does not turn into a jump.
    static constexpr double kMaxFrameDelta = 1.0 / 3.0;

    static Clock& Instance();

    // Scaled game time since start, seconds. Double so that long runs stay exact.
    double Time() const { return _time; }
    // Scaled duration of the current frame, seconds.
    float DeltaTime() const { return static_cast<float>(_scaledDelta); }
    double DeltaTimeExact() const { return _scaledDelta; }
    // Capped duration of the current frame before scaling, seconds.
    float UnscaledDeltaTime() const { return static_cast<float>(_unscaledDelta); }
    // Unscaled, uncapped time since start: the sum of the frame deltas given to the loop.
    double RealTime() const { return _realTime; }
    // Frames begun so far; the first frame is 1.
    std::int64_t FrameCount() const { return _frameCount; }

    // The range of game speeds the command line accepts besides 0 (frozen).
    static constexpr float kMinTimeScale = 0.01f;
    static constexpr float kMaxTimeScale = 100.0f;

    float TimeScale() const { return _timeScale; }
    // Negative or non-finite scales are treated as 0. Takes effect at the next frame.
    void SetTimeScale(float scale);

    // Frames per second the real-time loop paces to (the fixed-step headless loop ignores it).
    // 0 or less restores the default, 60; at most 240.
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps);

    // Phase 1 of a frame: called by the frame loop only.
    void BeginFrame(double frameDelta);

  private:
    Clock() = default;

    double _time = 0;
    double _scaledDelta = 0;
    double _unscaledDelta = 0;
    double _realTime = 0;
    std::int64_t _frameCount = 0;
    float _timeScale = 1;
    int _targetFrameRate = 60;
};

}  // namespace bb
