/*
 * Waits on the X11 connection's descriptor with a timeout, so one call both sleeps and learns
 * whether the display sent anything. Each sleep leaves its finding in a countdown of quiet frames,
 * which ShouldPump uses up one per call, so it is meant to be asked once per frame after the
 * sleep. Without a descriptor the countdown stays at zero and the sleeps are plain ones.
 */
#include "platform/window/display_wait.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace bb {
namespace {

[[maybe_unused]] double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Negative times become zero, since ppoll rejects a negative timeout. 1.25 s gives tv_sec 1 and
// tv_nsec 250000000.
[[maybe_unused]] timespec SpanOf(double seconds) {
    seconds = std::max(seconds, 0.0);
    timespec t{};
    t.tv_sec = static_cast<time_t>(seconds);
    t.tv_nsec = static_cast<long>((seconds - static_cast<double>(t.tv_sec)) * 1e9);
    return t;
}

}  // namespace

DisplayWait::DisplayWait(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL reads this version to know the struct's layout, so it must be set before the query.
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 &&
        info.info.x11.display) {
        _display = info.info.x11.display;
        _fd = ConnectionNumber(info.info.x11.display);
    }
#else
    (void)window;
#endif
}

void DisplayWait::Sleep(double seconds) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (_fd >= 0) {
        const double end = Now() + seconds;
        pollfd watch{_fd, POLLIN, 0};
        const timespec span = SpanOf(seconds);
        const int ready = ppoll(&watch, 1, &span, nullptr);
        // Data on the connection, or a signal (SDL turns a termination signal into a quit
        // event when the events are read).
        _quietFrames = ready == 0 ? 1 : 0;
        // The data is still unread, so polling again would return at once; the rest is slept
        // without watching.
        if (ready != 0 && end > Now())
            std::this_thread::sleep_for(std::chrono::duration<double>(end - Now()));
        return;
    }
#endif
    std::this_thread::sleep_for(std::chrono::duration<double>(std::max(seconds, 0.0)));
}

bool DisplayWait::SleepUnlessWoken(double seconds, double atLeast) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (_fd >= 0) {
        const double start = Now();
        pollfd watch{_fd, POLLIN, 0};
        const timespec span = SpanOf(seconds);
        const int ready = ppoll(&watch, 1, &span, nullptr);
        // Both frames that follow a quiet sleep need not read the events.
        _quietFrames = ready == 0 ? 2 : 0;
        if (ready == 0)
            return true;
        // Counted from the start: woken after 3 ms with `atLeast` at 16 ms, it sleeps 13 ms more.
        const double end = start + atLeast;
        if (end > Now())
            std::this_thread::sleep_for(std::chrono::duration<double>(end - Now()));
        return false;
    }
#endif
    (void)seconds;
    std::this_thread::sleep_for(std::chrono::duration<double>(std::max(atLeast, 0.0)));
    return false;
}

bool DisplayWait::ShouldPump() {
    bool pump = _quietFrames == 0 || _skipped >= kMaxQuietFrames;
#if defined(SDL_VIDEO_DRIVER_X11)
    // Events read in along with earlier replies wait in the connection's queue, not on it.
    if (!pump && _display)
        pump = QLength(static_cast<Display*>(_display)) > 0;
#endif
    if (!pump)
        pump = SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
    _quietFrames = std::max(_quietFrames - 1, 0);
    // After 29 skips in a row the 30th call reads, and the count restarts.
    _skipped = pump ? 0 : _skipped + 1;
    return pump;
}

}  // namespace bb
