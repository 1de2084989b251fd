#pragma once
// A drawing backend: render/sdl (SDL_Renderer in a window) or render/soft (a software
// rasteriser into memory, byte-stable, for headless runs and screenshots).
#include <filesystem>
#include <memory>

#include "platform/render/draw_list.h"

namespace bb {

class Renderer {
  public:
    virtual ~Renderer() = default;

    // The output size in pixels.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Clears to list.clear and draws every batch in order, clipped to list.clip.
    virtual void Draw(const DrawList& list) = 0;
    // Shows the frame (a window flips; memory targets do nothing).
    virtual void Present() {}
    // The last drawn frame as RGBA8, top row first; null when it cannot be read back.
    virtual std::shared_ptr<Bitmap> Capture() = 0;
};

// Writes an RGBA8 bitmap as PNG. False (and one log line) when it cannot.
bool SavePng(const Bitmap& bitmap, const std::filesystem::path& file);

}  // namespace bb
