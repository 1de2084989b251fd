/*
 * Draws a draw list through SDL's 2D renderer, whole or only where it changed. DrawRegions is the
 * centre: it obtains the kept frame, clears each area and redraws it through DrawBatches, copies
 * the result to the back buffer, then sweeps out stale textures. DrawBatches asks TextureFor for
 * each picture's texture, which is uploaded when needed and stamped with a frame counter that the
 * sweep compares against. Present follows drawing and makes the result visible.
 */
#include "platform/render/sdl/sdl_renderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log/log.h"

namespace bb {
namespace {

// Frames a texture may go undrawn before it is freed (about two seconds).
constexpr std::uint64_t kIdleFrames = 120;

// Clamping comes before the scaling, so 1.2 gives 255 instead of wrapping round. The product is
// rounded, not cut: 0.5 becomes 127.5 and then 128.
Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Rect ToSdlRect(const Rect& r) {
    return {static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
            static_cast<int>(std::lround(r.width)), static_cast<int>(std::lround(r.height))};
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::Create(SDL_Window* window) {
    // SDL reads this hint when a texture is created, so it is set before there are any; "1" asks
    // for linear filtering.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // The 2D renderer never tests depth: a window-sized depth buffer would only be made and
    // cleared (in the browser a WebGL context without one is quicker to make).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        log::Error("render: cannot create an SDL renderer: {}", SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer));
}

SdlRenderer::~SdlRenderer() {
    // Textures belong to the renderer and go first: destroying the renderer frees them too, and
    // their pointers would then dangle.
    for (auto& [id, cached] : _textures) {
        SDL_DestroyTexture(cached.texture);
    }
    if (_kept)
        SDL_DestroyTexture(_kept);
    SDL_DestroyRenderer(_renderer);
}

bool SdlRenderer::IsSoftwareRasteriser() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(_renderer, &info) != 0 || !info.name)
        return false;
    const std::string name = info.name;
    if (name == "software")
        return true;
    // Matches "opengl" as well as the "opengles" names. Other backends answer false here, before
    // any GL call is tried.
    if (!name.starts_with("opengl"))
        return false;
    // The renderer's context is current after creation.
    using GetString = const unsigned char* (*)(unsigned);
    // Looked up at run time, so nothing here has to link against an OpenGL library.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* text = getString ? getString(kGlRenderer) : nullptr;
    if (!text)
        return false;
    const std::string gl = reinterpret_cast<const char*>(text);
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
        if (gl.find(soft) != std::string::npos)
            return true;
    }
    return false;
}

// Measured in output pixels, which can outnumber the window's own units on a high-density display.
// SDL is asked on each call, so the next draw notices a resize.
int SdlRenderer::Width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return w;
}

int SdlRenderer::Height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return h;
}

SDL_Texture* SdlRenderer::TextureFor(const std::shared_ptr<const Bitmap>& bitmap) {
    Cached& cached = _textures[bitmap->Id()];
    // Stamped on cache hits too, so a texture in steady use never counts as idle.
    cached.lastUsed = _frame;
    // A changed revision falls through and uploads into the texture already made, which spares
    // creating another.
    if (cached.texture && cached.revision == bitmap->Revision()) {
        return cached.texture;
    }
    if (!bitmap->HasPixels()) {
        log::Warning("render: a {}x{} picture has no pixels to upload", bitmap->Width(),
                     bitmap->Height());
        if (!cached.texture)
            _textures.erase(bitmap->Id());
        return cached.texture;
    }
    if (!cached.texture) {
        cached.texture =
            SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                              bitmap->Width(), bitmap->Height());
        if (!cached.texture) {
            log::Warning("render: cannot make a {}x{} texture: {}", bitmap->Width(),
                         bitmap->Height(), SDL_GetError());
            // The lookup at the top inserted this entry; removing it keeps TextureCount to real
            // textures.
            _textures.erase(bitmap->Id());
            return nullptr;
        }
        SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
    }
    // The last argument is the bytes per row, four to a pixel: a picture 300 wide has rows of
    // 1200.
    SDL_UpdateTexture(cached.texture, nullptr, bitmap->Pixels().data(), bitmap->Width() * 4);
    // Held weakly, so the cache does not keep a picture alive and its expiry tells
    // DropStaleTextures to free the texture.
    cached.bitmap = bitmap;
    cached.revision = bitmap->Revision();
    // Must stay after the upload, which reads the pixels. Pinning exempts the texture from the
    // idle sweep.
    if (_dropUploaded && bitmap->Frozen()) {
        bitmap->DropPixels();
        cached.pinned = true;
    }
    return cached.texture;
}

void SdlRenderer::Draw(const DrawList& list) {
    DrawRegions(list, {{0, 0, Width(), Height()}});
}

SDL_Texture* SdlRenderer::KeptFrame() {
    const int w = Width(), h = Height();
    if (_kept && w == _keptW && h == _keptH)
        return _kept;
    if (_kept)
        SDL_DestroyTexture(_kept);
    _kept = nullptr;
    // A new target texture has undefined content, so DrawRegions must paint all of it before
    // partial redraws can build on it.
    _keptValid = false;
    if (w <= 0 || h <= 0 || !SDL_RenderTargetSupported(_renderer))
        return nullptr;
    _kept = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!_kept) {
        log::Warning("render: no {}x{} texture to keep frames in ({}); every frame is drawn whole",
                     w, h, SDL_GetError());
        return nullptr;
    }
    // The copy to the screen then replaces what is there and ignores the kept frame's alpha.
    SDL_SetTextureBlendMode(_kept, SDL_BLENDMODE_NONE);
    _keptW = w;
    _keptH = h;
    return _kept;
}

long long SdlRenderer::DrawRegions(const DrawList& list, const std::vector<PixelRect>& regions) {
    // This is the clock for idle textures: it advances per draw, not per Present.
    ++_frame;
    const int w = Width(), h = Height();
    const SDL_Rect whole{0, 0, w, h};
    SDL_Texture* kept = KeptFrame();
    std::vector<SDL_Rect> areas;
    if (!kept || !_keptValid) {
        areas.push_back(whole);
    } else {
        for (const PixelRect& r : regions) {
            // x1 and y1 are exclusive: a region from (10, 20) to (50, 60) becomes 40 by 40.
            SDL_Rect area{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
            if (SDL_IntersectRect(&area, &whole, &area))
                areas.push_back(area);
        }
    }
    if (kept && SDL_SetRenderTarget(_renderer, kept) != 0) {
        log::Warning("render: cannot draw into the kept frame: {}", SDL_GetError());
        kept = nullptr;
        // Drawing now goes straight to the back buffer, whose old content cannot be built on, so
        // the whole output replaces the partial areas.
        areas.assign(1, whole);
    }
    long long drawn = 0;
    for (const SDL_Rect& area : areas) {
        SDL_RenderSetClipRect(_renderer, &area);
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(_renderer, ToByte(list.clear.r), ToByte(list.clear.g),
                               ToByte(list.clear.b), 255);
        // Without this fill, translucent graphics would blend over their own earlier copies and
        // grow denser with each redraw. It also lets overlapping regions be drawn twice with the
        // same result.
        SDL_RenderFillRect(_renderer, &area);
        // Untextured geometry takes the renderer's blend mode, while textured geometry takes the
        // one TextureFor set on its texture.
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
        DrawBatches(list, area);
        drawn += static_cast<long long>(area.w) * area.h;
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
    if (kept) {
        SDL_SetRenderTarget(_renderer, nullptr);
        SDL_RenderCopy(_renderer, kept, nullptr, nullptr);
        _keptValid = true;
    }
    DropStaleTextures();
    return drawn;
}

void SdlRenderer::DrawBatches(const DrawList& list, const SDL_Rect& area) {
    SDL_Rect clip = area;
    // A clip without width or height means no clip, not an empty one.
    const bool listClip = list.clip.width > 0 && list.clip.height > 0;
    if (listClip) {
        const SDL_Rect own = ToSdlRect(list.clip);
        if (!SDL_IntersectRect(&own, &area, &clip))
            return;
    }
    SDL_RenderSetClipRect(_renderer, &clip);
    // Remembers that a batch narrowed the clip, so it is widened again only when an unclipped
    // batch follows.
    bool batchClipped = false;
    for (const DrawBatch& batch : list.batches) {
        if (batch.indices.empty())
            continue;
        if (batch.clip.width > 0 && batch.clip.height > 0) {
            SDL_Rect own = ToSdlRect(batch.clip);
            if (!SDL_IntersectRect(&own, &clip, &own))
                continue;
            SDL_RenderSetClipRect(_renderer, &own);
            batchClipped = true;
        } else if (batchClipped) {
            SDL_RenderSetClipRect(_renderer, &clip);
            batchClipped = false;
        }
        SDL_Texture* texture = nullptr;
        if (batch.texture) {
            if (batch.texture->Width() == 0 || batch.texture->Height() == 0)
                continue;
            texture = TextureFor(batch.texture);
            // Drawing on with a null texture would paint the shape in its plain vertex colours.
            if (!texture)
                continue;
        }
        // The vector is a member so its storage carries over from batch to batch.
        _vertices.resize(batch.vertices.size());
        for (std::size_t i = 0; i < batch.vertices.size(); ++i) {
            const DrawVertex& v = batch.vertices[i];
            _vertices[i] = {
                {v.position.x, v.position.y},
                {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)},
                {v.uv.x, v.uv.y}};
        }
        SDL_RenderGeometry(_renderer, texture, _vertices.data(), static_cast<int>(_vertices.size()),
                           batch.indices.data(), static_cast<int>(batch.indices.size()));
    }
}

void SdlRenderer::DropStaleTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        // Last used in frame 10, a texture survives frame 130 (a difference of 120) and is freed
        // in frame 131. The stamp is never ahead of the counter, so the unsigned subtraction
        // cannot wrap.
        const bool idle = !it->second.pinned && _frame - it->second.lastUsed > kIdleFrames;
        // An expired picture frees its texture even when pinned, since nobody can ask for it
        // again.
        if (idle || it->second.bitmap.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderer::Present() {
    SDL_RenderPresent(_renderer);
}

// Reads the current back buffer, so it belongs between drawing and Present, after which that
// content is undefined.
std::shared_ptr<Bitmap> SdlRenderer::Capture() {
    const int w = Width(), h = Height();
    auto bitmap = std::make_shared<Bitmap>(w, h);
    SDL_RenderSetClipRect(_renderer, nullptr);
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32,
                             bitmap->MutablePixels().data(), w * 4) != 0) {
        log::Warning("render: cannot read the window back: {}", SDL_GetError());
        return nullptr;
    }
    bitmap->Touch();
    return bitmap;
}

}  // namespace bb
