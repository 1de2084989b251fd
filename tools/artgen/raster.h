#pragma once
// A small float raster for the art generator: premultiplied RGBA pixels, shapes given by signed
// distance functions (negative inside, in pixels) and painted with one pixel of anti-aliasing.
// Everything is deterministic: no threads, no clocks, no unseeded randomness.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace artgen {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;  // straight (not premultiplied) colour, components 0..1
};

Rgba Hex(unsigned rgb, float alpha = 1.0f);
Rgba Mix(Rgba a, Rgba b, float t);
Rgba Lighten(Rgba c, float amount);  // towards white by amount (0..1)
Rgba Darken(Rgba c, float amount);   // towards black by amount (0..1)

struct P {
    float x = 0, y = 0;
};

// Distance to a shape in pixels at a point; negative inside.
using Sdf = std::function<float(float x, float y)>;
// Colour of the paint at a point (the point is in canvas pixels).
using Paint = std::function<Rgba(float x, float y)>;

Sdf Circle(float cx, float cy, float r);
Sdf Ellipse(float cx, float cy, float rx, float ry);
Sdf RoundedBox(float x0, float y0, float x1, float y1, float radius);
Sdf Polygon(std::vector<P> points);
// A segment from a to b with round ends, `r` pixels thick on each side.
Sdf Capsule(P a, P b, float r);
Sdf Union(Sdf a, Sdf b);
Sdf Subtract(Sdf a, Sdf b);
Sdf Intersect(Sdf a, Sdf b);
Sdf Grow(Sdf a, float by);  // positive grows the shape outwards

Paint Solid(Rgba c);
// Linear gradient from c0 at p0 to c1 at p1 (clamped outside).
Paint Linear(P p0, Rgba c0, P p1, Rgba c1);
// Gradient through several stops (positions 0..1 along p0 -> p1, ascending).
Paint LinearStops(P p0, P p1, std::vector<std::pair<float, Rgba>> stops);
Paint Radial(P centre, float radius, Rgba inner, Rgba outer);

class Canvas {
  public:
    Canvas(int width, int height);

    int Width() const { return _w; }
    int Height() const { return _h; }

    // Paints `paint` where the shape covers a pixel; `softness` widens the edge (pixels) for
    // shadows and glows. `opacity` scales the paint's alpha.
    void Fill(const Sdf& shape, const Paint& paint, float opacity = 1.0f, float softness = 1.0f);
    // A ring of `width` pixels centred on the shape's outline.
    void Stroke(const Sdf& shape, float width, const Paint& paint, float opacity = 1.0f);
    // Draws `src` with its top-left at (x, y), source-over.
    void Blit(const Canvas& src, int x, int y, float opacity = 1.0f);
    // Source-over of one straight colour onto a pixel, weighted by coverage.
    void Blend(int x, int y, Rgba c, float coverage);
    // Separable box blur run three times (close to a Gaussian) with the given radius.
    void Blur(int radius);
    // Multiplies every pixel's alpha by `a`.
    void Fade(float a);
    // A smaller copy: each pixel the area-weighted average of the source pixels it covers.
    Canvas Downscaled(int width, int height) const;

    // Straight 8-bit RGBA, rows top to bottom.
    std::vector<std::uint8_t> ToRgba8() const;
    Rgba At(int x, int y) const;  // straight colour

  private:
    int _w, _h;
    std::vector<float> _px;  // premultiplied RGBA
};

// A round glow: `rgb` at `alpha` in the centre, fading to transparent at `radius`.
void Glow(Canvas& c, float cx, float cy, float radius, unsigned rgb, float alpha, float softness);

// A fixed linear congruential sequence: the same seed draws the same picture on every run.
class Lcg {
  public:
    explicit Lcg(std::uint32_t seed) : _s(seed) {}
    // The next value in [0, 1).
    float Next() {
        _s = _s * 1664525u + 1013904223u;
        return static_cast<float>(_s >> 8) / static_cast<float>(1u << 24);
    }

  private:
    std::uint32_t _s;
};

// Saves a canvas as a PNG through SDL_image; false (and a message on stderr) on failure.
bool SavePng(const Canvas& canvas, const std::string& path);
// An opaque picture as JPEG at `quality` (0 to 100): a fifth of a PNG of a soft background.
bool SaveJpeg(const Canvas& canvas, const std::string& path, int quality);

}  // namespace artgen
