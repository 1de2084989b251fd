#pragma once
// Fitting the design canvas to a screen, and the mapping from world space to screen pixels.
//
// The UI is laid out in design units on a canvas whose reference size is 1080 x 1920; the
// match factor picks the scaling axis (0: fit the width, 1: fit the height, between: blend on
// a log scale). The canvas extends along the other axis to fill the screen, as long as the
// whole reference rectangle still fits; when it would not, the scale shrinks so it does, and
// the rest of the screen is letterboxed. A canvas scaler should take its scale and size from
// FitCanvas so that the UI and the letterbox agree.
//
// World space (WorldSpace::ScreenPixels, the default): screen pixels, origin at the bottom-left
// corner, y up; the canvas root sits at the screen centre scaled by CanvasFit::scale.
// WorldSpace::DesignCentred: design units, y up, origin at the canvas centre (tests and tools
// that lay nodes out without a canvas root).
#include <functional>
#include <memory>

#include "platform/math/vec.h"
#include "platform/scene/affine.h"

namespace bb {

class Node;

struct CanvasFit {
    float scale = 1;  // pixels per design unit
    Vec2 canvasSize;  // design units the viewport shows
    Rect viewport;    // pixels, origin top-left; the letterboxed screen area
    Vec2 screenSize;  // pixels

    // Design units (y up, centre origin) to screen pixels (y down, top-left origin).
    Vec2 ToPixels(Vec2 world) const {
        return {viewport.x + viewport.width * 0.5f + world.x * scale,
                viewport.y + viewport.height * 0.5f - world.y * scale};
    }
    Vec2 ToWorld(Vec2 pixel) const {
        return {(pixel.x - viewport.x - viewport.width * 0.5f) / scale,
                (viewport.y + viewport.height * 0.5f - pixel.y) / scale};
    }
};

CanvasFit FitCanvas(Vec2 screenPixels, Vec2 referenceSize, float matchWidthOrHeight);

enum class WorldSpace { ScreenPixels, DesignCentred };

// World to screen pixels (origin top-left, y down), and what may be drawn.
struct ViewTransform {
    Affine2 toPixels;
    Rect clip;  // pixels; the letterboxed viewport

    Vec2 ToPixels(Vec2 world) const { return toPixels.Apply(world); }
    Vec2 ToWorld(Vec2 pixel) const {
        Affine2 inverse;
        return toPixels.Inverse(inverse) ? inverse.Apply(pixel) : pixel;
    }
};

ViewTransform MakeView(const CanvasFit& fit, WorldSpace space);

// The process-wide screen: its pixel size (set by the window or the headless setup) and the
// canvas settings (set by the UI root). Main thread only.
class Screen {
  public:
    static Screen& Instance();

    int Width() const { return _width; }
    int Height() const { return _height; }
    // Sizes below 1 pixel count as 1. Refits and resizes the canvas roots.
    void SetSize(int width, int height);

    Vec2 ReferenceResolution() const { return _reference; }
    void SetReferenceResolution(Vec2 size);
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match);

    const CanvasFit& Fit() const { return _fit; }
    WorldSpace Space() const { return _space; }
    void SetSpace(WorldSpace space) { _space = space; }
    ViewTransform View() const { return MakeView(_fit, _space); }

    // Keeps `root` covering the canvas from now on (until the node is gone): its size is the
    // canvas size, and in screen-pixel world space it sits at the screen centre scaled by the
    // fit's scale. For canvas roots not managed by a canvas scaler.
    void AttachCanvasRoot(Node* root);
    // Called after every refit (new size or settings); returns an id for RemoveListener.
    int AddListener(std::function<void(const CanvasFit&)> listener);
    void RemoveListener(int id);

  private:
    Screen();
    void Refit();

    int _width = 1080;
    int _height = 1920;
    Vec2 _reference{1080, 1920};
    float _match = 0;
    WorldSpace _space = WorldSpace::ScreenPixels;
    CanvasFit _fit;
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace bb
