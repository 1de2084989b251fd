#pragma once
// The wall clock of a run whose frames are stepped (scripts, headless runs): it starts at the
// machine's time and then moves only with the frames, by the real (unscaled) time they are
// given, so a countdown against server time moves as the script steps and a deadline passes
// when the script runs past it, not when the process happens to be slow or fast.
#include <cstdint>

namespace bb::automation {

class FrameWallClock {
  public:
    // Installs the clock as the SDK's wall clock (the clock server time falls back to).
    FrameWallClock();
    // Restores the machine's clock.
    ~FrameWallClock();
    FrameWallClock(const FrameWallClock&) = delete;
    FrameWallClock& operator=(const FrameWallClock&) = delete;

  private:
    std::int64_t _startUnixMs;
    double _startRealTime;
};

}  // namespace bb::automation
