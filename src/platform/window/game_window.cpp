#include "platform/window/game_window.h"
#include "platform/window/window_flags.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "platform/device/display/screen_sleep.h"
#include "platform/input/input_router.h"
#include "platform/log/log.h"
#include "platform/loop/clock.h"
#include "platform/loop/drivers.h"
#include "platform/loop/frame_loop.h"
#include "platform/render/canvas.h"
#include "platform/render/overlay.h"
#include "platform/scene/scene.h"
#include "platform/scene/version.h"

namespace bb {
namespace {

Key KeyOf(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_AC_BACK:
            return Key::Back;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_F1:
            return Key::F1;
        default:
            return Key::Other;
    }
}

// No GPU device node: OpenGL could only rasterise in software.
bool HasGpuDevice() {
    // With an error code, a missing directory gives an empty loop instead of an exception, so the
    // answer is then false and Auto picks the software renderer.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("renderD") || name.starts_with("card"))
            return true;
    }
    return false;
}

}  // namespace

void QueueSdlKeyEvent(const SDL_Event& e) {
    // Holding a key makes SDL send further key-downs with a nonzero repeat; only the first press
    // is queued, and releases are ignored.
    if (e.type == SDL_KEYDOWN && e.key.repeat == 0) {
        InputRouter::Instance().QueueKey(KeyOf(e.key.keysym.sym));
    }
}

bool QueueNamedKeyPress(std::string_view name) {
    static constexpr std::pair<std::string_view, SDL_Keycode> kNames[] = {
        {"back", SDLK_AC_BACK}, {"escape", SDLK_ESCAPE}, {"enter", SDLK_RETURN},
        {"space", SDLK_SPACE},  {"tab", SDLK_TAB},       {"left", SDLK_LEFT},
        {"right", SDLK_RIGHT},  {"up", SDLK_UP},         {"down", SDLK_DOWN},
    };
    for (const auto& [keyName, code] : kNames) {
        if (keyName != name)
            continue;
        // The event is built by hand and sent down the same path as a real press, so the fields
        // QueueSdlKeyEvent reads must be filled in. Names match exactly: "Back" finds nothing and
        // returns false.
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.repeat = 0;
        e.key.keysym.sym = code;
        QueueSdlKeyEvent(e);
        return true;
    }
    return false;
}

std::unique_ptr<GameWindow> GameWindow::Open(const WindowOptions& options) {
    // Touches are handled as touches; SDL must not also turn them into mouse clicks.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The reverse holds too: HandleEvent takes both mouse and finger events, so a click also sent
    // as a touch would be queued twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The window surface is a plain shared-memory image, never an OpenGL texture in disguise:
    // it exists for the software path, where OpenGL is what we avoid.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // SDL counts these calls, so every later failure in Open, and the destructor, must pair this
    // one with SDL_QuitSubSystem.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log::Error("window: no display available: {}", SDL_GetError());
        return nullptr;
    }
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, std::max(options.width, 64),
                                          std::max(options.height, 64), WindowCreationFlags());
    if (!window) {
        log::Error("window: cannot open a window: {}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SetWindowIcon(window);
    std::unique_ptr<SdlRenderer> sdl;
    std::unique_ptr<SurfaceRenderer> surface;
    RendererChoice choice = options.renderer;
    if (choice == RendererChoice::Auto && !HasGpuDevice())
        choice = RendererChoice::Software;
    if (choice != RendererChoice::Software) {
        sdl = SdlRenderer::Create(window);
        // Only Auto gives up a software OpenGL driver; a renderer asked for explicitly is kept as
        // it is.
        if (sdl && choice == RendererChoice::Auto && sdl->IsSoftwareRasteriser()) {
            log::Info("window: the OpenGL driver rasterises in software; using our own renderer");
            sdl.reset();
        }
    }
    // The surface renderer also steps in when SDL's could not be created. If it fails as well,
    // only the Software choice tries SDL's here, since the other choices have been through it
    // above.
    if (!sdl) {
        surface = SurfaceRenderer::Create(window);
        if (!surface && choice == RendererChoice::Software)
            sdl = SdlRenderer::Create(window);
    }
    if (!sdl && !surface) {
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::unique_ptr<GameWindow>(new GameWindow(window, std::move(sdl), std::move(surface)));
}

GameWindow::GameWindow(SDL_Window* window, std::unique_ptr<SdlRenderer> sdl,
                       std::unique_ptr<SurfaceRenderer> surface)
    : _window(window), _sdl(std::move(sdl)), _surface(std::move(surface)), _wait(window) {
    // Making the renderer may recreate the window (hidden, then shown again): those events
    // are no pause of the app.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    SyncSize();
}

Renderer& GameWindow::Output() {
    if (_surface)
        return *_surface;
    return *_sdl;
}

GameWindow::~GameWindow() {
    // Both renderers were made for this window and must go before it; left to the members' own
    // destruction they would outlive it.
    _surface.reset();
    _sdl.reset();
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GameWindow::SetResizeListener(std::function<void(int, int)> listener) {
    _resizeListener = std::move(listener);
    if (_resizeListener) {
        _resizeListener(_width, _height);
    }
}

void GameWindow::SyncSize() {
    const int w = Output().Width(), h = Output().Height();
    if (w == _width && h == _height) {
        return;
    }
    _width = w;
    _height = h;
    Screen::Instance().SetSize(w, h);
    if (_resizeListener) {
        _resizeListener(w, h);
    }
    _forceDraw = true;
}

Vec2 GameWindow::WindowToPixels(float x, float y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    // Mouse positions come in window units, which differ from pixels on a high-density display:
    // with a window 800 wide and 1600 pixels of output, x = 100 becomes 200. A size of zero would
    // divide by zero, so the point is then returned unscaled.
    if (w <= 0 || h <= 0 || _width <= 0 || _height <= 0)
        return {x, y};
    return {x * static_cast<float>(_width) / static_cast<float>(w),
            y * static_cast<float>(_height) / static_cast<float>(h)};
}

bool GameWindow::QuitRequested() const {
    return _closeRequested || InputRouter::Instance().QuitRequested();
}

void GameWindow::PumpEvents() {
    bool read = false;
    if (_wait.ShouldPump()) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            HandleEvent(event);
            read = true;
        }
    }
    SettlePause();
    SyncSize();
    _still = !read && _framesDrawn == _framesDrawnAtPump && !_forceDraw &&
             !(_overlay && _overlay->Showing());
    _framesDrawnAtPump = _framesDrawn;
    // SDL turns the screen saver off by itself; the game's own setting decides instead.
    if (_screenSleepApplied != device::ScreenSleepRevision()) {
        _screenSleepApplied = device::ScreenSleepRevision();
        if (device::KeepScreenOn()) {
            SDL_DisableScreenSaver();
        } else {
            SDL_EnableScreenSaver();
        }
    }
}

void GameWindow::SetOverlay(WindowOverlay* overlay) {
    // The pointer is not owned: events and drawing use it until it is replaced, so the overlay
    // must live that long or be unset with null.
    _overlay = overlay;
    _forceDraw = true;
}

void GameWindow::HandleEvent(const SDL_Event& e) {
    if (_overlay && _overlay->HandleEvent(e))
        return;
    auto& input = InputRouter::Instance();
    switch (e.type) {
        case SDL_QUIT:
            _closeRequested = true;
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // The kept frame's texture lost its pixels.
            if (_sdl)
                _sdl->ForgetKeptFrame();
            _forceDraw = true;
            break;
        // The system may stop the app right after these: they act at once.
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            _background = true;
            SetPaused(true);
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            _background = false;
            SetPaused(!_visible);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_HIDDEN:
                case SDL_WINDOWEVENT_MINIMIZED:
                    _visible = false;
                    SetPaused(true);  // at once: the save must not wait
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    _visible = true;
                    _forceDraw = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    _forceDraw = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    input.Reset();  // a release outside the window never arrives
                    SettlePause();
                    SetFocused(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    SettlePause();
                    SetFocused(true);
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                const PointerAction action =
                    e.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Down : PointerAction::Up;
                input.QueuePointerPixels(action, WindowToPixels(static_cast<float>(e.button.x),
                                                                static_cast<float>(e.button.y)));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP: {
            const PointerAction action =
                e.type == SDL_FINGERDOWN ? PointerAction::Down : PointerAction::Up;
            // Fingers come as fractions of the window, so of its drawable pixels too. Finger
            // ids are large and arbitrary; pointer ids only need to be distinct.
            input.QueuePointerPixels(action, {e.tfinger.x * _width, e.tfinger.y * _height},
                                     static_cast<int>(e.tfinger.fingerId & 0x7FFFFFFF));
            break;
        }
        case SDL_KEYDOWN:
            QueueSdlKeyEvent(e);
            break;
        default:
            break;
    }
}

// Hiding pauses at once; showing resumes once the events read so far agree: a restore can
// come as shown, minimised and restored in one burst, which must not resume, pause and resume.
void GameWindow::SettlePause() {
    SetPaused(_background || !_visible);
}

// The app's pause and focus notices, once per change: window systems repeat some of these
// events (hidden, then minimised) and a repeat must not save or pause twice.
void GameWindow::SetPaused(bool paused) {
    if (paused == _paused)
        return;
    _paused = paused;
    log::Info("window: app {}", paused ? "paused" : "resumed");
    Scene::Instance().NotifyPause(paused);
}

void GameWindow::SetFocused(bool focused) {
    if (focused == _focused)
        return;
    _focused = focused;
    Scene::Instance().NotifyFocus(focused);
}

void GameWindow::DrawNow() {
    _drawer.Build(_list);
    const bool overlay = _overlay && _overlay->Showing();
    // The software path draws the overlay's triangles with the scene's, so its damage is
    // tracked too; SDL's renderer gets them from the overlay after the scene.
    if (_surface)
        AppendScreenOverlay(_list);
    const bool overlayRedraw = !_surface && (overlay || _overlayDrawn);
    _overlayDrawn = overlay;
    // The tracker always learns what is on screen, also when the whole frame is drawn.
    if (_forceDraw)
        _damage.Reset();
    const auto regions = _damage.Update(_list, _width, _height);
    _drawnVersion = SceneVersion();
    _forceDraw = false;
    if (regions.empty() && !overlayRedraw)
        return;
    _lastDrawnArea = 0;
    if (_surface) {
        _surface->DrawRegions(_list, regions, _damage.Pieces());
        for (const PixelRect& r : regions)
            _lastDrawnArea += r.Area();
    } else {
        // Over its kept frame; the overlay goes on the back buffer, outside the kept frame.
        _lastDrawnArea = _sdl->DrawRegions(_list, regions);
        if (overlay)
            _overlay->Draw(_sdl->Handle());
    }
    _totalDrawnArea += _lastDrawnArea;
    ++_framesDrawn;
}

bool GameWindow::DrawIfChanged() {
    const bool overlayChanged = _overlayDrawn || (_overlay && _overlay->Showing());
    if (!_visible || (!_forceDraw && !overlayChanged && SceneVersion() == _drawnVersion)) {
        return false;
    }
    const std::uint64_t drawn = _framesDrawn;
    DrawNow();
    if (_framesDrawn == drawn)
        return false;
    Output().Present();
    _wait.Shown();
    return true;
}

std::shared_ptr<Bitmap> GameWindow::Capture() {
    _forceDraw = true;
    DrawNow();
    auto shot = Output().Capture();
    Output().Present();
    _wait.Shown();
    return shot;
}

namespace {

// What a windowed loop needs while it runs; on the heap, since in the browser the loop
// outlives the function that started it.
struct WindowedLoop {
    GameWindow& window;
    WindowedRun run;
    std::function<void(int)> onEnd;
    bool firstShown = false;
    int exitCode = 0;
    int hook = 0;
    std::unique_ptr<RealtimeDriver> driver;
    std::int64_t startFrame = Clock::Instance().FrameCount();

    // The clock counts every frame of the process; a run counts its own.
    std::int64_t Ran() const { return Clock::Instance().FrameCount() - startFrame; }

    void Render() {
        const bool last = run.frames > 0 && Ran() >= run.frames;
        if (last && !run.screenshot.empty()) {
            auto shot = window.Capture();
            if (!shot || !SavePng(*shot, run.screenshot)) {
                exitCode = 1;
            }
        } else if (!window.DrawIfChanged()) {
            return;
        }
        if (!firstShown) {
            firstShown = true;
            if (run.onFirstFrame)
                run.onFirstFrame();
        }
    }

    TickControl Tick() {
        window.PumpEvents();
        TickControl control;
        const bool done = run.frames > 0 && Ran() >= run.frames;
        control.keepRunning = !window.QuitRequested() && !done;
        // The last frame of a screenshot run draws even when the window is hidden.
        const bool shotFrame = run.frames > 0 && Ran() + 1 >= run.frames && !run.screenshot.empty();
        control.needsDraw = window.Visible() || shotFrame;
        control.still = window.Still() && !shotFrame;
        return control;
    }

    void End(std::int64_t frames) {
        // The hook captures this object, so it must be gone before the object is deleted.
        FrameLoop::Instance().RemovePhaseHook(hook);
        // Average drawn area against the present screen size: 10 frames totalling 2560000 pixels
        // on 1280 by 800 give 25 %.
        const double share = window.FramesDrawn() > 0
                                 ? 100.0 * static_cast<double>(window.TotalDrawnArea()) /
                                       (static_cast<double>(window.FramesDrawn()) *
                                        std::max(Screen::Instance().Width(), 1) *
                                        std::max(Screen::Instance().Height(), 1))
                                 : 0.0;
        log::Info("window: {} of {} frames drawn, {:.0f} % of the window each on average",
                  window.FramesDrawn(), frames, share);
    }
};

}  // namespace

void StartWindowed(GameWindow& window, const WindowedRun& run, std::function<void(int)> onEnd) {
    auto* loop = new WindowedLoop{window, run, std::move(onEnd)};
    loop->hook = FrameLoop::Instance().AddPhaseHook(Phase::Render, [loop] { loop->Render(); });
    RealtimeDriver::Timing timing = RealtimeDriver::SystemTiming();
    timing.sleep = [loop](double seconds) { loop->window.SleepBetweenFrames(seconds); };
    timing.sleepUnlessWoken = [loop](double seconds, double atLeast) {
        return loop->window.SleepUnlessWoken(seconds, atLeast);
    };
    loop->driver = std::make_unique<RealtimeDriver>([loop] { return loop->Tick(); }, timing);
    StartRealtimeLoop(*loop->driver, [loop](std::int64_t frames) {
        loop->End(frames);
        const int code = loop->exitCode;
        auto onEnd = std::move(loop->onEnd);
        delete loop;
        if (onEnd)
            onEnd(code);
    });
}

// The callback writes to a local here, so this works only where StartRealtimeLoop returns after
// the loop has ended. In the browser, StartWindowed has to be used instead.
int RunWindowed(GameWindow& window, const WindowedRun& run) {
    int exitCode = 0;
    StartWindowed(window, run, [&exitCode](int code) { exitCode = code; });
    return exitCode;
}

}  // namespace bb
