#pragma once
// Fitting the design canvas to a screen. The UI is laid out in design units on a canvas whose
// reference size is 1080 x 1920; the match factor picks the scaling axis (0: fit the width,
// 1: fit the height, between: blend on a log scale). The canvas extends along the other axis
// to fill the screen, as long as the whole reference rectangle still fits; when it would not,
// the scale shrinks so it does, and the rest of the screen is letterboxed.
//
// World and canvas coordinates: design units, y up, (0, 0) at the canvas centre. A root node
// with the default centred pivot and the canvas size covers the canvas exactly.
#include <functional>
#include <memory>

#include "platform/math/vec.h"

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

    // Keeps `root`'s size equal to the canvas size, at the canvas centre, from now on (until
    // the node is gone). For the UI root and other full-screen roots.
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
    CanvasFit _fit;
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace bb
