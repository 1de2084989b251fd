#pragma once
// The debug panel in the desktop window: Dear ImGui's SDL_Renderer backend draws it over the
// scene when the window draws with SDL's renderer (on the software path the window draws the
// panel's triangles itself), and the window's mouse motion, wheel, keys and typed text reach
// it (presses and releases come through the input router like every pointer event).
#include "platform/window/game_window.h"

namespace bb {

class DebugPanelWindow final : public WindowOverlay {
  public:
    // Attaches to `window` until destroyed; the window must outlive it.
    explicit DebugPanelWindow(GameWindow& window);
    ~DebugPanelWindow() override;
    DebugPanelWindow(const DebugPanelWindow&) = delete;
    DebugPanelWindow& operator=(const DebugPanelWindow&) = delete;

    bool HandleEvent(const SDL_Event& event) override;
    bool Showing() const override;
    void Draw(SDL_Renderer* renderer) override;

  private:
    GameWindow& _window;
    bool _sdlBackend;
    float _mouseX = -1;
    float _mouseY = -1;
};

}  // namespace bb
