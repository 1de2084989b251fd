#pragma once
// Draws lists with SDL_Renderer (SDL_RenderGeometry). Bitmaps are uploaded on first use and
// again when their revision changes; textures not drawn for a while are freed. Frames are kept
// in a texture of the output's size, so a frame where little changed redraws only those areas
// and copies the kept frame to the screen (a window's back buffer is undefined after a flip).
#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/damage.h"
#include "platform/render/renderer.h"

namespace bb {

class SdlRenderer final : public Renderer {
  public:
    // A renderer for the window (accelerated when possible, else software). None and one log
    // line when SDL cannot make one.
    static std::unique_ptr<SdlRenderer> Create(SDL_Window* window);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    int Width() const override;
    int Height() const override;
    void Draw(const DrawList& list) override;
    // Redraws `regions` of the kept frame from `list` (all of it when the kept frame is new,
    // lost or of another size, or where the renderer cannot draw into textures), then puts the
    // kept frame on the back buffer for Present, Capture or an overlay to draw over. Answers
    // the pixels drawn.
    long long DrawRegions(const DrawList& list, const std::vector<PixelRect>& regions);
    // The next DrawRegions redraws the whole frame (the kept one was lost: a device reset).
    void ForgetKeptFrame() { _keptValid = false; }
    void Present() override;
    std::shared_ptr<Bitmap> Capture() override;

    SDL_Renderer* Handle() const { return _renderer; }
    // With true, frozen pictures give up their pixels once uploaded, and their textures stay
    // as long as the pictures do (they could not be uploaded again). For a window that never
    // draws in software.
    void SetDropUploadedPixels(bool drop) { _dropUploaded = drop; }
    // True for SDL's own software renderer and for OpenGL drivers that rasterise on the CPU
    // (llvmpipe, softpipe, swrast).
    bool IsSoftwareRasteriser() const;
    std::size_t TextureCount() const { return _textures.size(); }

  private:
    explicit SdlRenderer(SDL_Renderer* renderer) : _renderer(renderer) {}
    SDL_Texture* TextureFor(const std::shared_ptr<const Bitmap>& bitmap);
    // The batches of `list` clipped to `area` (and to the list's and each batch's clip).
    void DrawBatches(const DrawList& list, const SDL_Rect& area);
    // The kept frame's texture at the output's size; null where there can be none.
    SDL_Texture* KeptFrame();
    void DropStaleTextures();

    struct Cached {
        std::weak_ptr<const Bitmap> bitmap;
        SDL_Texture* texture = nullptr;
        std::uint32_t revision = 0;
        std::uint64_t lastUsed = 0;
        bool pinned = false;  // its picture's pixels are gone: kept while the picture lives
    };
    SDL_Renderer* _renderer;
    std::unordered_map<std::uint64_t, Cached> _textures;  // by Bitmap::Id
    std::uint64_t _frame = 0;
    bool _dropUploaded = false;
    std::vector<SDL_Vertex> _vertices;
    SDL_Texture* _kept = nullptr;
    int _keptW = 0, _keptH = 0;
    bool _keptValid = false;  // the kept texture holds the last frame drawn
};

}  // namespace bb
