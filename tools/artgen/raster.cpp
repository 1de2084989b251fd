/*
 * Draws by evaluating functions at pixel centres: an Sdf closure says how far a point is from a
 * shape, a Paint closure says which colour it has there. Canvas::Fill joins the two, turning
 * distance into coverage and passing each touched pixel to Blend; Stroke and Glow are built on
 * Fill. Pixels are stored premultiplied, which lets Blit, Blur, Fade and Downscaled work on the
 * four channels alike. Colours enter and leave in straight form, so Blend multiplies by alpha and
 * At divides it out again. Saving goes through ToRgba8 to an SDL surface.
 */
#include "raster.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace artgen {

namespace {

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

float Length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

}  // namespace

// Takes 0xRRGGBB: 0xFF8000 gives r = 1, g = 128 / 255 = 0.502, b = 0.
Rgba Hex(unsigned rgb, float alpha) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f,
            alpha};
}

// Works on straight colours and does not clamp t; the gradients clamp it before they call.
Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Rgba Lighten(Rgba c, float amount) {
    // The white target borrows c's alpha, so only the colour moves and the opacity stays.
    return Mix(c, {1, 1, 1, c.a}, amount);
}
Rgba Darken(Rgba c, float amount) {
    return Mix(c, {0, 0, 0, c.a}, amount);
}

Sdf Circle(float cx, float cy, float r) {
    return [=](float x, float y) { return Length(x - cx, y - cy) - r; };
}

Sdf Ellipse(float cx, float cy, float rx, float ry) {
    // Scaled-circle approximation: exact enough for soft highlights and shadows.
    const float k = std::min(rx, ry);
    // Zero lies exactly on the outline, but distances are scaled by the smaller radius. With rx =
    // 20 and ry = 10, a point 10 px beyond the long end reads (1.5 - 1) * 10 = 5, so soft edges
    // come out wider along the long axis.
    return [=](float x, float y) { return (Length((x - cx) / rx, (y - cy) / ry) - 1.0f) * k; };
}

Sdf RoundedBox(float x0, float y0, float x1, float y1, float radius) {
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    // Half extents of the inner box whose corners are the centres of the rounding; the radius
    // should not exceed half the shorter side, or these turn negative.
    const float hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
    return [=](float x, float y) {
        const float qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
        // The first term measures outside the inner box, the second inside it, and one of them is
        // zero. For a box 0..10 with radius 2 the centre gives 0 - 3 - 2 = -5, the true distance
        // to a side.
        return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) -
               radius;
    };
}

Sdf Polygon(std::vector<P> v) {
    return [v = std::move(v)](float x, float y) {
        const std::size_t n = v.size();
        // Holds the squared distance to the nearest edge so far, so one square root at the end is
        // enough. Starting from v[0] requires at least one point.
        float d = (x - v[0].x) * (x - v[0].x) + (y - v[0].y) * (y - v[0].y);
        float s = 1.0f;
        for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
            const float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
            const float wx = x - v[i].x, wy = y - v[i].y;
            // Position of the nearest point along the edge, clamped so that beyond an end the
            // distance is taken to the vertex.
            const float t = Clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey));
            const float bx = wx - ex * t, by = wy - ey * t;
            d = std::min(d, bx * bx + by * by);
            // Counts crossings of a horizontal ray, flipping the sign at each one, so either
            // winding works. One end is tested with >= and the other with <, which keeps a shared
            // vertex from counting twice. In the square (0,0) (4,0) (4,4) (0,4) the point (2,2)
            // meets one flip, on the edge x = 4, and returns -2.
            const bool c1 = y >= v[i].y, c2 = y<v[j].y, c3 = ex * wy> ey * wx;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3))
                s = -s;
        }
        return s * std::sqrt(d);
    };
}

Sdf Capsule(P a, P b, float r) {
    return [=](float x, float y) {
        const float px = x - a.x, py = y - a.y, bx = b.x - a.x, by = b.y - a.y;
        // The floor on the squared length covers a == b: t becomes 0 and the capsule is a circle
        // around a.
        const float t = Clamp01((px * bx + py * by) / std::max(bx * bx + by * by, 1e-6f));
        return Length(px - bx * t, py - by * t) - r;
    };
}

Sdf Union(Sdf a, Sdf b) {
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
Sdf Subtract(Sdf a, Sdf b) {
    // Negating b turns it inside out, so this is the intersection of a with everything outside b.
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
Sdf Intersect(Sdf a, Sdf b) {
    return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}
Sdf Grow(Sdf a, float by) {
    return [=](float x, float y) { return a(x, y) - by; };
}

Paint Solid(Rgba c) {
    return [=](float, float) { return c; };
}

Paint Linear(P p0, Rgba c0, P p1, Rgba c1) {
    return LinearStops(p0, p1, {{0.0f, c0}, {1.0f, c1}});
}

Paint LinearStops(P p0, P p1, std::vector<std::pair<float, Rgba>> stops) {
    const float dx = p1.x - p0.x, dy = p1.y - p0.y;
    // Keeps the division below finite when p0 equals p1; t is then 0 everywhere.
    const float len2 = std::max(dx * dx + dy * dy, 1e-6f);
    return [=](float x, float y) {
        // Projects the point onto p0 -> p1, so colour is constant along lines at right angles to
        // it.
        const float t = Clamp01(((x - p0.x) * dx + (y - p0.y) * dy) / len2);
        if (t <= stops.front().first)
            return stops.front().second;
        // The first stop at or past t ends the segment, which is why stops must ascend. With stops
        // at 0, 0.25 and 1, t = 0.5 falls in the last segment, a third of the way: 0.25 / 0.75.
        for (std::size_t i = 1; i < stops.size(); ++i) {
            if (t <= stops[i].first) {
                const float span = std::max(stops[i].first - stops[i - 1].first, 1e-6f);
                return Mix(stops[i - 1].second, stops[i].second, (t - stops[i - 1].first) / span);
            }
        }
        return stops.back().second;
    };
}

Paint Radial(P centre, float radius, Rgba inner, Rgba outer) {
    return [=](float x, float y) {
        return Mix(inner, outer, Clamp01(Length(x - centre.x, y - centre.y) / radius));
    };
}

void Glow(Canvas& c, float cx, float cy, float radius, unsigned rgb, float alpha, float softness) {
    // The outer colour is the same rgb at alpha 0, not transparent black, so the rim fades without
    // darkening. Past the radius the paint's alpha is 0, so a large softness dims the rim but does
    // not spread the glow further.
    c.Fill(Circle(cx, cy, radius), Radial({cx, cy}, radius, Hex(rgb, alpha), Hex(rgb, 0)), 1.0f,
           softness);
}

Canvas::Canvas(int width, int height)
    : _w(width), _h(height), _px(static_cast<std::size_t>(width) * height * 4, 0.0f) {}

void Canvas::Blend(int x, int y, Rgba c, float coverage) {
    // Pixels off the canvas are dropped silently, so shapes and sprite rims may overhang the edge.
    if (x < 0 || y < 0 || x >= _w || y >= _h)
        return;
    const float a = Clamp01(c.a * coverage);
    if (a <= 0)
        return;
    float* p = &_px[(static_cast<std::size_t>(y) * _w + x) * 4];
    const float keep = 1.0f - a;
    // The incoming colour is straight and is multiplied by a here; the stored one already carries
    // its alpha.
    p[0] = c.r * a + p[0] * keep;
    p[1] = c.g * a + p[1] * keep;
    p[2] = c.b * a + p[2] * keep;
    p[3] = a + p[3] * keep;
}

void Canvas::Fill(const Sdf& shape, const Paint& paint, float opacity, float softness) {
    // The floor avoids dividing by zero; a softness of 0 gives a practically hard edge.
    const float soft = std::max(softness, 0.01f);
    for (int y = 0; y < _h; ++y) {
        for (int x = 0; x < _w; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            const float d = shape(px, py);
            // The ramp is centred on the outline: half coverage at d = 0, full at -soft / 2, none
            // at +soft / 2. A softness of 8 therefore fades from 4 px inside to 4 px outside.
            const float coverage = Clamp01(0.5f - d / soft);
            if (coverage <= 0)
                continue;
            Blend(x, y, paint(px, py), coverage * opacity);
        }
    }
}

void Canvas::Stroke(const Sdf& shape, float width, const Paint& paint, float opacity) {
    const float half = width / 2;
    // Taking the absolute distance folds inside and outside together: width 4 covers points up to
    // 2 px on either side of the outline.
    Fill([&](float x, float y) { return std::abs(shape(x, y)) - half; }, paint, opacity);
}

void Canvas::Blit(const Canvas& src, int ox, int oy, float opacity) {
    for (int y = 0; y < src._h; ++y) {
        for (int x = 0; x < src._w; ++x) {
            const int tx = x + ox, ty = y + oy;
            if (tx < 0 || ty < 0 || tx >= _w || ty >= _h)
                continue;
            const float* s = &src._px[(static_cast<std::size_t>(y) * src._w + x) * 4];
            float* d = &_px[(static_cast<std::size_t>(ty) * _w + tx) * 4];
            // The source is premultiplied, so opacity scales all four channels and colour is not
            // multiplied by alpha again, as Blend would do.
            const float a = s[3] * opacity;
            const float keep = 1.0f - a;
            for (int k = 0; k < 3; ++k)
                d[k] = s[k] * opacity + d[k] * keep;
            d[3] = a + d[3] * keep;
        }
    }
}

void Canvas::Blur(int radius) {
    if (radius <= 0)
        return;
    std::vector<float> tmp(_px.size());
    auto pass = [&](bool horizontal) {
        const int lines = horizontal ? _h : _w, len = horizontal ? _w : _h;
        for (int l = 0; l < lines; ++l) {
            for (int i = 0; i < len; ++i) {
                float acc[4] = {0, 0, 0, 0};
                int count = 0;
                for (int k = i - radius; k <= i + radius; ++k) {
                    if (k < 0 || k >= len)
                        continue;
                    const int x = horizontal ? k : l, y = horizontal ? l : k;
                    const float* p = &_px[(static_cast<std::size_t>(y) * _w + x) * 4];
                    for (int c = 0; c < 4; ++c)
                        acc[c] += p[c];
                    ++count;
                }
                const int x = horizontal ? i : l, y = horizontal ? l : i;
                float* o = &tmp[(static_cast<std::size_t>(y) * _w + x) * 4];
                for (int c = 0; c < 4; ++c)
                    o[c] = acc[c] / static_cast<float>(2 * radius + 1);
            }
        }
        // Makes this pass's result the input of the next; writing into _px directly would feed
        // blurred pixels back into the window.
        _px.swap(tmp);
    };
    // Three rounds carry a pixel up to 3 * radius away, so radius 4 needs 12 px of free margin to
    // avoid being cut off.
    for (int i = 0; i < 3; ++i) {
        pass(true);
        pass(false);
    }
}

void Canvas::Fade(float a) {
    // Colour is scaled along with alpha because it is premultiplied; the straight colour stays the
    // same.
    for (float& v : _px)
        v *= a;
}

Canvas Canvas::Downscaled(int width, int height) const {
    Canvas out(width, height);
    const float sx = static_cast<float>(_w) / width, sy = static_cast<float>(_h) / height;
    // How much of source cell i falls inside [lo, hi).
    const auto overlap = [](int i, float lo, float hi) {
        return std::max(0.0f, std::min(hi, i + 1.0f) - std::max(lo, static_cast<float>(i)));
    };
    for (int y = 0; y < height; ++y) {
        const float y0 = y * sy, y1 = y0 + sy;
        for (int x = 0; x < width; ++x) {
            const float x0 = x * sx, x1 = x0 + sx;
            float sum[4] = {0, 0, 0, 0};
            // Visits the source cells the target pixel touches, even partly. From 10 to 4 columns
            // sx is 2.5, so target 1 spans 2.5..5 and takes cells 2, 3 and 4 with weights 0.5, 1
            // and 1. The upper limit also stops a rounded-up end from reading past the last cell.
            for (int j = static_cast<int>(y0); j < std::min(_h, static_cast<int>(std::ceil(y1)));
                 ++j) {
                const float wy = overlap(j, y0, y1);
                for (int i = static_cast<int>(x0);
                     i < std::min(_w, static_cast<int>(std::ceil(x1))); ++i) {
                    const float w = wy * overlap(i, x0, x1);
                    const float* p = &_px[(static_cast<std::size_t>(j) * _w + i) * 4];
                    for (int k = 0; k < 4; ++k)
                        sum[k] += p[k] * w;
                }
            }
            float* d = &out._px[(static_cast<std::size_t>(y) * width + x) * 4];
            for (int k = 0; k < 4; ++k)
                d[k] = sum[k] / (sx * sy);
        }
    }
    return out;
}

Rgba Canvas::At(int x, int y) const {
    // Unlike Blend this has no bounds check, so callers keep x and y on the canvas.
    const float* p = &_px[(static_cast<std::size_t>(y) * _w + x) * 4];
    // Avoids dividing by a vanishing alpha, where no meaningful colour is left.
    if (p[3] <= 1e-6f)
        return {0, 0, 0, 0};
    return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

std::vector<std::uint8_t> Canvas::ToRgba8() const {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(_w) * _h * 4);
    for (int y = 0; y < _h; ++y) {
        for (int x = 0; x < _w; ++x) {
            const Rgba c = At(x, y);
            std::uint8_t* o = &out[(static_cast<std::size_t>(y) * _w + x) * 4];
            // Rounds to nearest rather than truncating: 0.5 becomes 128, not 127.
            o[0] = static_cast<std::uint8_t>(std::lround(Clamp01(c.r) * 255));
            o[1] = static_cast<std::uint8_t>(std::lround(Clamp01(c.g) * 255));
            o[2] = static_cast<std::uint8_t>(std::lround(Clamp01(c.b) * 255));
            o[3] = static_cast<std::uint8_t>(std::lround(Clamp01(c.a) * 255));
        }
    }
    return out;
}

namespace {

// Hands the canvas to one of SDL_image's writers as an RGBA surface.
template <class Write>
bool SaveWith(const Canvas& canvas, const std::string& path, Write write) {
    // The surface borrows this buffer instead of copying it, so it has to live until
    // SDL_FreeSurface, which leaves the pixels to the vector.
    std::vector<std::uint8_t> pixels = canvas.ToRgba8();
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), canvas.Width(), canvas.Height(), 32,
                                           canvas.Width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        std::fprintf(stderr, "artgen: cannot make a surface: %s\n", SDL_GetError());
        return false;
    }
    // SDL_image's save functions return 0 on success.
    const bool ok = write(surface) == 0;
    if (!ok)
        std::fprintf(stderr, "artgen: cannot write %s: %s\n", path.c_str(), IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace

bool SaveJpeg(const Canvas& canvas, const std::string& path, int quality) {
    return SaveWith(canvas, path, [&](SDL_Surface* surface) {
        return IMG_SaveJPG(surface, path.c_str(), quality);
    });
}

bool SavePng(const Canvas& canvas, const std::string& path) {
    return SaveWith(canvas, path,
                    [&](SDL_Surface* surface) { return IMG_SavePNG(surface, path.c_str()); });
}

}  // namespace artgen
