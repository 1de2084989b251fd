#pragma once
// Shows frames of the software renderer in a window through SDL's window surface, copying
// only the areas that changed (on X11 a shared-memory put of those rectangles). Chosen where
// OpenGL would be a software rasteriser anyway: it skips that driver's threads and memory,
// keeps the last frame, and shows exactly what the screenshots show.
#include <memory>
#include <vector>

#include "platform/render/damage.h"
#include "platform/render/renderer.h"
#include "platform/render/soft/soft_renderer.h"

struct SDL_Window;

namespace bb {

class SurfaceRenderer final : public Renderer {
  public:
    // None and one log line when the window has no surface.
    static std::unique_ptr<SurfaceRenderer> Create(SDL_Window* window);

    int Width() const override;
    int Height() const override;
    void Draw(const DrawList& list) override;
    // Redraws only `regions`, starting from the kept bottom `pieces` (the tracker's for
    // `list`); a size change redraws everything.
    void DrawRegions(const DrawList& list, const std::vector<PixelRect>& regions,
                     const std::vector<DrawPiece>& pieces = {});
    void Present() override;
    // Copies only the regions last drawn to the window.
    void PresentRegions();
    std::shared_ptr<Bitmap> Capture() override { return _soft.Capture(); }

  private:
    explicit SurfaceRenderer(SDL_Window* window);
    void FitToWindow();

    SDL_Window* _window;
    SoftRenderer _soft;
    std::vector<PixelRect> _pending;  // drawn, not yet shown
    bool _sizeChanged = true;
};

}  // namespace bb
