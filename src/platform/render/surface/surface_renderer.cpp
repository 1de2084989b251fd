/*
 * Draws into a software frame kept at the window's pixel size, then copies the changed parts to
 * SDL's window surface. Each draw first refits the frame and notes its regions in a pending list;
 * presenting converts those pixels to the surface's format, shows them and empties the list.
 * Drawing therefore has to come before presenting, and a present with nothing pending shows
 * nothing.
 */
#include "platform/render/surface/surface_renderer.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/log/log.h"

namespace bb {

std::unique_ptr<SurfaceRenderer> SurfaceRenderer::Create(SDL_Window* window) {
    if (!SDL_GetWindowSurface(window)) {
        log::Warning("render: the window has no surface: {}", SDL_GetError());
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot reach it.
    return std::unique_ptr<SurfaceRenderer>(new SurfaceRenderer(window));
}

SurfaceRenderer::SurfaceRenderer(SDL_Window* window) : _window(window), _soft(1, 1) {
    // A window redraws small areas most of the time: threads cost CPU in their start-up and
    // per-band triangle setup, so only large areas (a whole big window) get several.
    _soft.SetPixelsPerThread(200000);
    FitToWindow();
}

int SurfaceRenderer::Width() const {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(_window, &w, &h);
    return std::max(w, 1);
}

int SurfaceRenderer::Height() const {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(_window, &w, &h);
    return std::max(h, 1);
}

void SurfaceRenderer::FitToWindow() {
    const int w = Width(), h = Height();
    if (w != _soft.Width() || h != _soft.Height()) {
        _soft.Resize(w, h);
        // Stays set until the next DrawRegions, which then ignores the caller's regions and
        // redraws everything.
        _sizeChanged = true;
    }
}

void SurfaceRenderer::Draw(const DrawList& list) {
    DrawRegions(list, {{0, 0, Width(), Height()}});
}

void SurfaceRenderer::DrawRegions(const DrawList& list, const std::vector<PixelRect>& regions,
                                  const std::vector<DrawPiece>& pieces) {
    FitToWindow();
    const PixelRect whole{0, 0, _soft.Width(), _soft.Height()};
    if (_sizeChanged) {
        _soft.DrawRegionsOverKept(list, {whole}, pieces);
        // Replaces the list instead of adding to it: older regions were measured on the old size,
        // and the whole frame covers them.
        _pending = {whole};
        _sizeChanged = false;
        return;
    }
    _soft.DrawRegionsOverKept(list, regions, pieces);
    // Added to the list, so two draws before one present are both shown.
    _pending.insert(_pending.end(), regions.begin(), regions.end());
}

void SurfaceRenderer::Present() {
    PresentRegions();
}

void SurfaceRenderer::PresentRegions() {
    SDL_Surface* surface = SDL_GetWindowSurface(_window);
    if (!surface) {
        _pending.clear();
        return;
    }
    // The window may change size between drawing and presenting; the smaller of the two sizes
    // keeps both reads and writes in bounds.
    const int w = std::min(surface->w, _soft.Width()), h = std::min(surface->h, _soft.Height());
    std::vector<SDL_Rect> rects;
    rects.reserve(_pending.size());
    const std::uint8_t* pixels = _soft.Pixels().data();
    const int pitch = _soft.Width() * 4;
    for (const PixelRect& p : _pending) {
        const int x0 = std::clamp(p.x0, 0, w), y0 = std::clamp(p.y0, 0, h);
        const int x1 = std::clamp(p.x1, 0, w), y1 = std::clamp(p.y1, 0, h);
        // With w = 800, a region from 790 to 820 is cut to 790..800, while one from 810 to 820
        // collapses to 800..800 and is skipped.
        if (x0 >= x1 || y0 >= y1)
            continue;
        auto* dst = static_cast<std::uint8_t*>(surface->pixels) +
                    static_cast<std::size_t>(y0) * surface->pitch +
                    static_cast<std::size_t>(x0) * surface->format->BytesPerPixel;
        SDL_ConvertPixels(x1 - x0, y1 - y0, SDL_PIXELFORMAT_RGBA32,
                          pixels + static_cast<std::size_t>(y0) * pitch + x0 * 4, pitch,
                          surface->format->format, dst, surface->pitch);
        rects.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    _pending.clear();
    if (!rects.empty() &&
        SDL_UpdateWindowSurfaceRects(_window, rects.data(), static_cast<int>(rects.size())) != 0) {
        log::Warning("render: cannot show the frame: {}", SDL_GetError());
    }
}

}  // namespace bb
