#pragma once
// The windowed loop's sleep between frames, watching the display connection meanwhile: after a
// sleep in which the display sent nothing, the next frame need not ask the window system for
// events. Where the connection cannot be watched (not X11), every frame asks.
#include <cstdint>

struct SDL_Window;

namespace bb {

class DisplayWait {
  public:
    explicit DisplayWait(SDL_Window* window);

    // Sleeps `seconds` (up to the next frame); wakes early only to note that the display
    // spoke, then sleeps the rest.
    void Sleep(double seconds);
    // Sleeps `seconds`, unless the display speaks: then it sleeps only until `atLeast` seconds
    // have passed and answers false. Where the display cannot be watched, it sleeps `atLeast`
    // and answers false, so that nothing waits longer than it did.
    bool SleepUnlessWoken(double seconds, double atLeast);
    // Whether the frame starting now must read the window system's events: the display spoke,
    // events are already waiting in the connection's or SDL's queue, something was shown
    // (showing reads the connection, which may take events in with the replies), or the
    // events have gone unread for kMaxQuietFrames frames (SDL also keeps its own house then,
    // such as keeping the screen saver away every 30 s). Each reading costs a trip to the
    // display connection, so a still window reads twice a second.
    bool ShouldPump();
    // Something was shown: the next frame reads the events.
    void Shown() { _quietFrames = 0; }

    static constexpr int kMaxQuietFrames = 29;

  private:
    void* _display = nullptr;  // the X11 connection, when there is one
    int _fd = -1;
    int _quietFrames = 0;  // frames to come after a sleep without a word from the display
    int _skipped = 0;
};

}  // namespace bb
