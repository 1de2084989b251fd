#include "platform/window/game_window.h"

#include <SDL2/SDL.h>

#include "platform/input/input_router.h"
#include "platform/log/log.h"
#include "platform/loop/clock.h"
#include "platform/loop/drivers.h"
#include "platform/loop/frame_loop.h"
#include "platform/render/canvas.h"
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
        default:
            return Key::Other;
    }
}

}  // namespace

void QueueSdlKeyEvent(const SDL_Event& e) {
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
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log::Error("window: no display available: {}", SDL_GetError());
        return nullptr;
    }
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, std::max(options.width, 64),
                                          std::max(options.height, 64), SDL_WINDOW_RESIZABLE);
    if (!window) {
        log::Error("window: cannot open a window: {}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    auto renderer = SdlRenderer::Create(window);
    if (!renderer) {
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::unique_ptr<GameWindow>(new GameWindow(window, std::move(renderer)));
}

GameWindow::GameWindow(SDL_Window* window, std::unique_ptr<SdlRenderer> renderer)
    : _window(window), _renderer(std::move(renderer)) {
    SyncSize();
}

GameWindow::~GameWindow() {
    _renderer.reset();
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
    const int w = _renderer->Width(), h = _renderer->Height();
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

bool GameWindow::QuitRequested() const {
    return _closeRequested || InputRouter::Instance().QuitRequested();
}

void GameWindow::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        HandleEvent(event);
    }
    SyncSize();
}

void GameWindow::HandleEvent(const SDL_Event& e) {
    auto& input = InputRouter::Instance();
    switch (e.type) {
        case SDL_QUIT:
            _closeRequested = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_HIDDEN:
                case SDL_WINDOWEVENT_MINIMIZED:
                    _visible = false;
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
                input.QueuePointerPixels(
                    action, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP: {
            int w = 0, h = 0;
            SDL_GetWindowSize(_window, &w, &h);
            const PointerAction action =
                e.type == SDL_FINGERDOWN ? PointerAction::Down : PointerAction::Up;
            // Finger ids are large and arbitrary; pointer ids only need to be distinct.
            input.QueuePointerPixels(action, {e.tfinger.x * w, e.tfinger.y * h},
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

void GameWindow::DrawNow() {
    _drawer.Build(_list);
    _renderer->Draw(_list);
    _drawnVersion = SceneVersion();
    _forceDraw = false;
    ++_framesDrawn;
}

bool GameWindow::DrawIfChanged() {
    if (!_visible || (!_forceDraw && SceneVersion() == _drawnVersion)) {
        return false;
    }
    DrawNow();
    _renderer->Present();
    return true;
}

std::shared_ptr<Bitmap> GameWindow::Capture() {
    DrawNow();
    auto shot = _renderer->Capture();
    _renderer->Present();
    return shot;
}

int RunWindowed(GameWindow& window, const WindowedRun& run) {
    bool firstShown = false;
    int exitCode = 0;
    const int hook = FrameLoop::Instance().AddPhaseHook(Phase::Render, [&] {
        const bool last = run.frames > 0 && Clock::Instance().FrameCount() >= run.frames;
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
    });
    RealtimeDriver driver([&] {
        window.PumpEvents();
        TickControl control;
        const bool done = run.frames > 0 && Clock::Instance().FrameCount() >= run.frames;
        control.keepRunning = !window.QuitRequested() && !done;
        // The last frame of a screenshot run draws even when the window is hidden.
        const bool shotFrame = run.frames > 0 && Clock::Instance().FrameCount() + 1 >= run.frames &&
                               !run.screenshot.empty();
        control.needsDraw = window.Visible() || shotFrame;
        return control;
    });
    const std::int64_t frames = driver.Run();
    FrameLoop::Instance().RemovePhaseHook(hook);
    log::Info("window: {} of {} frames drawn", window.FramesDrawn(), frames);
    return exitCode;
}

}  // namespace bb
