/*
 * Computes how the design canvas fits the screen and keeps canvas roots and listeners in step with
 * it. A change of size, reference or match ends in Refit, which stores the new fit, resizes the
 * live roots and then calls the listeners, so a listener finds the roots already updated. MakeView
 * turns a fit into the matrix and clip for drawing.
 */
#include "platform/render/canvas.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "platform/scene/node.h"

namespace bb {

CanvasFit FitCanvas(Vec2 screen, Vec2 reference, float match) {
    // At least 1 on each axis keeps the divisions and logarithms below finite.
    screen = {std::max(screen.x, 1.0f), std::max(screen.y, 1.0f)};
    reference = {std::max(reference.x, 1.0f), std::max(reference.y, 1.0f)};
    match = std::clamp(match, 0.0f, 1.0f);
    // The blend of the two axis scales on a log scale, as canvas scalers do.
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    // With a 2160 x 1920 screen, a 1080 x 1920 reference and match 0.5 the logs are 1 and 0,
    // giving 2^0.5, about 1.41; the next step lowers that to 1 so the height fits.
    float scale = std::exp2(logWidth + (logHeight - logWidth) * match);
    // Never crop the reference rectangle: shrink until it fits.
    scale = std::min({scale, screen.x / reference.x, screen.y / reference.y});

    CanvasFit fit;
    fit.scale = scale;
    fit.screenSize = screen;
    // The canvas fills the screen along the axis the match favours; along the other axis it
    // stops at the reference size, leaving bars, so a too-wide window does not widen the UI.
    Vec2 canvas = {screen.x / scale, screen.y / scale};
    // For the same screen with match 0 the scale is again 1 and the canvas 2160 wide; the cut to
    // 1080 leaves bars of 540 pixels on either side.
    if (match < 0.5f) {
        canvas.x = std::min(canvas.x, reference.x);
    } else {
        canvas.y = std::min(canvas.y, reference.y);
    }
    fit.canvasSize = canvas;
    const float w = canvas.x * scale, h = canvas.y * scale;
    fit.viewport = {(screen.x - w) * 0.5f, (screen.y - h) * 0.5f, w, h};
    return fit;
}

ViewTransform MakeView(const CanvasFit& fit, WorldSpace space) {
    ViewTransform view;
    view.clip = fit.viewport;
    if (space == WorldSpace::ScreenPixels) {
        // Flips y only: world y 0 lands on the bottom pixel edge, screenSize.y.
        view.toPixels = {1, 0, 0, -1, 0, fit.screenSize.y};
    } else {
        const float s = fit.scale;
        view.toPixels = {s,
                         0,
                         0,
                         -s,
                         fit.viewport.x + fit.viewport.width * 0.5f,
                         fit.viewport.y + fit.viewport.height * 0.5f};
    }
    return view;
}

namespace {

void CoverCanvas(Node* root, const CanvasFit& fit, WorldSpace space) {
    if (root->SizeDelta() != fit.canvasSize) {
        root->SetSizeDelta(fit.canvasSize);
    }
    // A root under a parent gets the canvas size only; its scale and position are left alone.
    if (space == WorldSpace::ScreenPixels && !root->Parent()) {
        const Vec3 scale{fit.scale, fit.scale, 1};
        const Vec3 centre{fit.screenSize.x / 2, fit.screenSize.y / 2, 0};
        if (root->LocalScale() != scale)
            root->SetLocalScale(scale);
        if (root->LocalPosition() != centre)
            root->SetLocalPosition(centre);
    }
}

}  // namespace

struct Screen::Impl {
    std::vector<NodeRef> roots;
    // Ordered by id, and ids count up, so listeners run in the order they were added.
    std::map<int, std::function<void(const CanvasFit&)>> listeners;
    int nextId = 1;
};

Screen& Screen::Instance() {
    // Never deleted, so the screen stays usable while other static objects are destroyed.
    static Screen* screen = new Screen();
    return *screen;
}

Screen::Screen() : _impl(std::make_unique<Impl>()) {
    Refit();
}

void Screen::SetSize(int width, int height) {
    _width = std::max(width, 1);
    _height = std::max(height, 1);
    Refit();
}

void Screen::SetReferenceResolution(Vec2 size) {
    _reference = size;
    Refit();
}

void Screen::SetMatchWidthOrHeight(float match) {
    _match = match;
    Refit();
}

void Screen::AttachCanvasRoot(Node* root) {
    if (!root) {
        return;
    }
    _impl->roots.emplace_back(root);
    // Centred anchors and pivot make later size changes grow the root evenly about the canvas
    // centre.
    root->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    root->SetPivot({0.5f, 0.5f});
    root->SetAnchoredPosition({0, 0});
    CoverCanvas(root, _fit, _space);
}

int Screen::AddListener(std::function<void(const CanvasFit&)> listener) {
    const int id = _impl->nextId++;
    _impl->listeners.emplace(id, std::move(listener));
    return id;
}

void Screen::RemoveListener(int id) {
    _impl->listeners.erase(id);
}

void Screen::Refit() {
    _fit = FitCanvas({static_cast<float>(_width), static_cast<float>(_height)}, _reference, _match);
    if (!_impl) {
        return;
    }
    auto& roots = _impl->roots;
    // References to nodes that are gone test false and are dropped before the loop uses Get().
    roots.erase(std::remove_if(roots.begin(), roots.end(), [](const NodeRef& r) { return !r; }),
                roots.end());
    for (const NodeRef& root : roots) {
        CoverCanvas(root.Get(), _fit, _space);
    }
    // Because the loop runs over a copy, adding or removing a listener inside a callback takes
    // effect from the next refit.
    const auto listeners = _impl->listeners;  // a listener may remove itself
    for (const auto& [id, listener] : listeners) {
        listener(_fit);
    }
}

}  // namespace bb
