#pragma once
// A screenshot read back for pixel checks: what the player would see at a point.
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace bb::e2e {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// Sum of the channel differences: 0 for the same colour, 765 at most.
inline int Distance(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class Picture {
  public:
    explicit Picture(const std::string& file) {
        if (SDL_Surface* loaded = IMG_Load(file.c_str())) {
            _surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() { SDL_FreeSurface(_surface); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    bool Ok() const { return _surface != nullptr; }

    // Pixels, origin top-left.
    Rgb At(int x, int y) const {
        const auto* p = static_cast<const Uint8*>(_surface->pixels) + y * _surface->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
    // World point (x, y): screen pixels, y up from the bottom edge.
    Rgb AtWorld(float x, float y) const {
        return At(static_cast<int>(std::lround(x)),
                  _surface->h - 1 - static_cast<int>(std::lround(y)));
    }
    // Design point (x, y) of the 1080 x 1920 test screen, from its centre with y up.
    Rgb AtDesign(float x, float y) const {
        return At(static_cast<int>(std::lround(x + 540)), static_cast<int>(std::lround(960 - y)));
    }

  private:
    SDL_Surface* _surface = nullptr;
};

}  // namespace bb::e2e
