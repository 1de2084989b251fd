/*
 * Connects the debug panel to the desktop window as its overlay. The constructor sets up ImGui's
 * key map and, when the window has an SDL renderer, the SDL_Renderer backend; the destructor
 * undoes this in reverse dependency order. HandleEvent feeds the panel and ImGui's input state,
 * and its answer tells the caller whether the event was taken. Draw passes the panel's triangles
 * to the backend.
 */
#include "debug/panel/panel_window.h"

#include <SDL2/SDL.h>
#include <imgui.h>
#include <imgui_impl_sdlrenderer.h>

#include "debug/panel/debug_panel.h"

namespace bb {
namespace {

// KeyMap holds indices into io.KeysDown. HandleEvent writes that array by SDL scancode, so the
// values here must be scancodes as well, not keycodes.
void MapKeys(ImGuiIO& io) {
    io.KeyMap[ImGuiKey_Tab] = SDL_SCANCODE_TAB;
    io.KeyMap[ImGuiKey_LeftArrow] = SDL_SCANCODE_LEFT;
    io.KeyMap[ImGuiKey_RightArrow] = SDL_SCANCODE_RIGHT;
    io.KeyMap[ImGuiKey_UpArrow] = SDL_SCANCODE_UP;
    io.KeyMap[ImGuiKey_DownArrow] = SDL_SCANCODE_DOWN;
    io.KeyMap[ImGuiKey_PageUp] = SDL_SCANCODE_PAGEUP;
    io.KeyMap[ImGuiKey_PageDown] = SDL_SCANCODE_PAGEDOWN;
    io.KeyMap[ImGuiKey_Home] = SDL_SCANCODE_HOME;
    io.KeyMap[ImGuiKey_End] = SDL_SCANCODE_END;
    io.KeyMap[ImGuiKey_Insert] = SDL_SCANCODE_INSERT;
    io.KeyMap[ImGuiKey_Delete] = SDL_SCANCODE_DELETE;
    io.KeyMap[ImGuiKey_Backspace] = SDL_SCANCODE_BACKSPACE;
    io.KeyMap[ImGuiKey_Space] = SDL_SCANCODE_SPACE;
    io.KeyMap[ImGuiKey_Enter] = SDL_SCANCODE_RETURN;
    io.KeyMap[ImGuiKey_KeyPadEnter] = SDL_SCANCODE_KP_ENTER;
    io.KeyMap[ImGuiKey_A] = SDL_SCANCODE_A;
    io.KeyMap[ImGuiKey_C] = SDL_SCANCODE_C;
    io.KeyMap[ImGuiKey_V] = SDL_SCANCODE_V;
    io.KeyMap[ImGuiKey_X] = SDL_SCANCODE_X;
    io.KeyMap[ImGuiKey_Y] = SDL_SCANCODE_Y;
    io.KeyMap[ImGuiKey_Z] = SDL_SCANCODE_Z;
}

// Keys the input router handles for the panel (open, close) and for the game.
bool RouterKey(SDL_Keycode key) {
    return key == SDLK_F1 || key == SDLK_ESCAPE || key == SDLK_AC_BACK;
}

}  // namespace

// ImGui::GetIO needs a current context, so panel.Context() is called before the key map is filled.
// The overlay is registered last, when everything its methods use is ready.
DebugPanelWindow::DebugPanelWindow(GameWindow& window)
    : _window(window), _sdlBackend(window.SdlHandle() != nullptr) {
    DebugPanel& panel = DebugPanel::Instance();
    panel.Context();
    MapKeys(ImGui::GetIO());
    // On the software path the window draws the panel's triangles with the scene.
    if (_sdlBackend) {
        ImGui_ImplSDLRenderer_Init(window.SdlHandle());
        panel.SetBackend({[] { ImGui_ImplSDLRenderer_NewFrame(); },
                          [] { ImGui_ImplSDLRenderer_DestroyFontsTexture(); }});
    }
    window.SetOverlay(this);
}

DebugPanelWindow::~DebugPanelWindow() {
    // The window lets go of this object first. The panel's backend functions are then cleared
    // before the backend shuts down, so the panel cannot call into it afterwards.
    _window.SetOverlay(nullptr);
    if (_sdlBackend) {
        DebugPanel& panel = DebugPanel::Instance();
        panel.SetBackend({});
        panel.Context();
        ImGui_ImplSDLRenderer_Shutdown();
    }
}

bool DebugPanelWindow::Showing() const {
    return DebugPanel::Instance().Showing();
}

bool DebugPanelWindow::HandleEvent(const SDL_Event& e) {
    DebugPanel& panel = DebugPanel::Instance();
    // Tracked even while the panel is hidden, so that a wheel turn right after it opens is tested
    // against the real position. Until the first motion the position is (-1, -1).
    if (e.type == SDL_MOUSEMOTION) {
        const Vec2 pixel =
            _window.WindowToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        _mouseX = pixel.x;
        _mouseY = pixel.y;
    }
    if (!panel.Showing())
        return false;
    panel.Context();
    ImGuiIO& io = ImGui::GetIO();
    switch (e.type) {
        case SDL_MOUSEMOTION:
            panel.QueueMouseMove({_mouseX, _mouseY});
            return false;  // the game does not follow the mouse
        case SDL_MOUSEWHEEL:
            // The wheel is tested at the last tracked mouse position; outside the panel the event
            // is reported as not taken.
            if (!panel.Covers({_mouseX, _mouseY}))
                return false;
            panel.QueueWheel(static_cast<float>(e.wheel.y));
            return true;
        case SDL_TEXTINPUT:
            // Text is taken only while an ImGui field wants it; otherwise it stays available to
            // the caller.
            if (!io.WantTextInput)
                return false;
            io.AddInputCharactersUTF8(e.text.text);
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (RouterKey(e.key.keysym.sym))
                return false;
            const SDL_Scancode code = e.key.keysym.scancode;
            // The scancode indexes a fixed array, so codes outside it are skipped; the modifiers
            // below are still updated.
            if (code >= 0 && code < IM_ARRAYSIZE(io.KeysDown))
                io.KeysDown[code] = e.type == SDL_KEYDOWN;
            // Each KMOD mask covers the left and the right key, so either one sets the flag.
            const SDL_Keymod mods = SDL_GetModState();
            io.KeyShift = (mods & KMOD_SHIFT) != 0;
            io.KeyCtrl = (mods & KMOD_CTRL) != 0;
            io.KeyAlt = (mods & KMOD_ALT) != 0;
            io.KeySuper = (mods & KMOD_GUI) != 0;
            // Typing into a field must not also play the board from the keyboard.
            return io.WantCaptureKeyboard;
        }
        default:
            return false;
    }
}

void DebugPanelWindow::Draw(SDL_Renderer* renderer) {
    ImDrawData* data = DebugPanel::Instance().DrawData();
    if (!data)
        return;
    // ImGui draws in output pixels: a logical size would scale its triangles a second time.
    int logicalW = 0, logicalH = 0;
    SDL_RenderGetLogicalSize(renderer, &logicalW, &logicalH);
    if (logicalW || logicalH)
        SDL_RenderSetLogicalSize(renderer, 0, 0);
    ImGui_ImplSDLRenderer_RenderDrawData(data);
    // Puts the scene's logical size back for whatever is drawn next. A size of 0 x 0 means none
    // was set, so there is nothing to restore.
    if (logicalW || logicalH)
        SDL_RenderSetLogicalSize(renderer, logicalW, logicalH);
}

}  // namespace bb
