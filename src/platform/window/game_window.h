#pragma once
// The desktop window: an SDL window with its renderer, turning SDL events into input (mouse,
// touch, keys), screen size changes and quit requests, and drawing the scene only when it
// changed since the last frame shown. A hidden or minimised window draws nothing. Hiding,
// minimising or sending the app to the background gives the scene's pause notice (restoring
// it, the resume); losing and gaining keyboard focus gives the focus notices.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/damage.h"
#include "platform/render/draw_list.h"
#include "platform/render/scene_drawer.h"
#include "platform/render/sdl/sdl_renderer.h"
#include "platform/render/surface/surface_renderer.h"
#include "platform/window/display_wait.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace bb {

// How frames reach the window. Gpu: SDL_Renderer (OpenGL where there is a GPU) over a kept
// frame, redrawing only what changed. Software: our software renderer into the window
// surface, redrawing and showing only what changed. Auto: Software where OpenGL would only be a
// software rasteriser (no GPU device, or a driver such as llvmpipe), else Gpu.
enum class RendererChoice { Auto, Gpu, Software };

// Drawn over the scene in the window and fed the window's events first (the debug panel).
class WindowOverlay {
  public:
    virtual ~WindowOverlay() = default;
    // Sees every SDL event before the game; true keeps it from the game.
    virtual bool HandleEvent(const SDL_Event& event) = 0;
    // While true the window draws every frame: the overlay is no part of the scene's version.
    virtual bool Showing() const = 0;
    // Draws over the scene just drawn with SDL's renderer, before the frame is shown or read
    // back. On the software path the window draws the screen overlay (render/overlay.h) with
    // the scene instead, and this is not called.
    virtual void Draw(SDL_Renderer* renderer) = 0;
};

struct WindowOptions {
    int width = 540;  // pixels; the design's 1080 x 1920 at half scale
    int height = 960;
    std::string title = "Ball Bloom";
    RendererChoice renderer = RendererChoice::Auto;
};

class GameWindow {
  public:
    // Initialises SDL video and opens a resizable window. None and one log line when there is
    // no display or the window cannot be made.
    static std::unique_ptr<GameWindow> Open(const WindowOptions& options);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Handles pending SDL events. Pointer and key input is queued on the input router; size
    // changes update the screen (Screen::SetSize) and call the resize listener. After a
    // SleepBetweenFrames in which the display sent nothing, the window system is not asked.
    void PumpEvents();
    // The real-time loop's sleep between frames: `seconds`, watching the display meanwhile.
    void SleepBetweenFrames(double seconds) { _wait.Sleep(seconds); }
    // The real-time loop's longer sleep while the screen is still: `seconds`, or `atLeast`
    // when the display speaks meanwhile (then false).
    bool SleepUnlessWoken(double seconds, double atLeast) {
        return _wait.SleepUnlessWoken(seconds, atLeast);
    }
    // The last PumpEvents read no events, and the frame before it drew nothing and left
    // nothing to draw.
    bool Still() const { return _still; }
    // The window was closed, or Escape/Back was pressed.
    bool QuitRequested() const;
    // Not hidden and not minimised.
    bool Visible() const { return _visible; }
    // The last pause notice sent was a pause (not followed by a resume).
    bool Paused() const { return _paused; }

    // Draws and shows the scene when it changed since the last frame shown (or when forced by
    // an exposure or a resize): with the software renderer only the changed areas. True when
    // it drew; a change nobody can see draws and shows nothing.
    bool DrawIfChanged();
    // Draws the current scene and reads it back (before it is shown); null when it cannot.
    std::shared_ptr<Bitmap> Capture();

    // Called with the new drawable size in pixels after every resize (and once at Open).
    void SetResizeListener(std::function<void(int, int)> listener);
    // The overlay must outlive its use; null removes it.
    void SetOverlay(WindowOverlay* overlay);
    SDL_Window* Handle() const { return _window; }
    // SDL's mouse positions are in window units: points where the display is denser than
    // them (CSS pixels in a browser). This turns one into drawable pixels, the screen's units.
    Vec2 WindowToPixels(float x, float y) const;
    SceneDrawer& Drawer() { return _drawer; }
    // True when frames go through the software renderer and the window surface.
    bool UsesSoftwareRenderer() const { return _surface != nullptr; }
    // With SDL's renderer, frozen pictures (the atlases) give up their pixels once uploaded;
    // for a window that never draws them in software. The software renderer keeps them.
    void SetDropUploadedPixels(bool drop) {
        if (_sdl)
            _sdl->SetDropUploadedPixels(drop);
    }
    // SDL's renderer on the GPU path; null on the software path.
    SDL_Renderer* SdlHandle() const { return _sdl ? _sdl->Handle() : nullptr; }
    std::uint64_t FramesDrawn() const { return _framesDrawn; }
    // Pixels drawn by the last frame shown (the whole window unless only parts changed).
    long long LastDrawnArea() const { return _lastDrawnArea; }
    // Pixels drawn by all frames shown so far.
    long long TotalDrawnArea() const { return _totalDrawnArea; }

  private:
    GameWindow(SDL_Window* window, std::unique_ptr<SdlRenderer> sdl,
               std::unique_ptr<SurfaceRenderer> surface);
    void HandleEvent(const SDL_Event& event);
    void SettlePause();
    void SyncSize();
    Renderer& Output();
    void DrawNow();
    void SetPaused(bool paused);
    void SetFocused(bool focused);

    SDL_Window* _window;
    std::unique_ptr<SdlRenderer> _sdl;  // one of the two
    std::unique_ptr<SurfaceRenderer> _surface;
    DisplayWait _wait;
    SceneDrawer _drawer;
    DrawList _list;
    DamageTracker _damage;
    long long _lastDrawnArea = 0;
    long long _totalDrawnArea = 0;
    std::function<void(int, int)> _resizeListener;
    WindowOverlay* _overlay = nullptr;
    bool _overlayDrawn = false;  // the frame on screen shows the overlay
    bool _visible = true;
    bool _background = false;  // the system sent the app to the background
    bool _paused = false;
    bool _focused = true;
    bool _closeRequested = false;
    bool _forceDraw = true;
    std::uint64_t _drawnVersion = 0;
    std::uint64_t _framesDrawn = 0;
    std::uint64_t _framesDrawnAtPump = 0;
    bool _still = false;
    int _width = 0;
    int _height = 0;
    std::uint64_t _screenSleepApplied = ~std::uint64_t{0};
};

// The window's key translation: an SDL key press (not a repeat) becomes a key on the input
// router. Every key the window receives goes through here.
void QueueSdlKeyEvent(const SDL_Event& event);
// Builds the SDL key press of a named key ("back", "escape", "enter", "space", "tab", "left",
// "right", "up", "down") and hands it to QueueSdlKeyEvent, so automation presses keys through
// the window's own path. False for an unknown name.
bool QueueNamedKeyPress(std::string_view name);

// Runs the frame loop in real time (60 frames per second, drawing in the Render phase) until
// the window asks to quit or `frames` frames have run (when > 0). With `screenshot`, the last
// frame is also written there as PNG. Returns the process exit code.
struct WindowedRun {
    std::int64_t frames = 0;
    std::filesystem::path screenshot;
    // Called once, after the first frame is shown (start-up timing).
    std::function<void()> onFirstFrame;
};
int RunWindowed(GameWindow& window, const WindowedRun& run);
// The same loop started the platform's way (StartRealtimeLoop): `onEnd` gets the exit code
// when it stops. On the desktop that happens before this returns; in the browser this returns
// at once and the window must live until onEnd.
void StartWindowed(GameWindow& window, const WindowedRun& run, std::function<void(int)> onEnd);

}  // namespace bb
