#include "platform/render/soft/soft_renderer.h"

#include <algorithm>
#include <cmath>

namespace bb {
namespace {

std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

struct Texel {
    float r, g, b, a;  // 0..255
};

// Bilinear sample at texture coordinates (u, v) in [0, 1], edges clamped.
Texel Sample(const Bitmap& tex, float u, float v) {
    const int w = tex.Width(), h = tex.Height();
    const float x = u * w - 0.5f, y = v * h - 0.5f;
    const float fx = std::floor(x), fy = std::floor(y);
    const float tx = x - fx, ty = y - fy;
    const int x0 = std::clamp(static_cast<int>(fx), 0, w - 1);
    const int y0 = std::clamp(static_cast<int>(fy), 0, h - 1);
    const int x1 = std::clamp(static_cast<int>(fx) + 1, 0, w - 1);
    const int y1 = std::clamp(static_cast<int>(fy) + 1, 0, h - 1);
    const std::uint8_t* p = tex.Pixels().data();
    const std::uint8_t* p00 = p + (static_cast<std::size_t>(y0) * w + x0) * 4;
    const std::uint8_t* p10 = p + (static_cast<std::size_t>(y0) * w + x1) * 4;
    const std::uint8_t* p01 = p + (static_cast<std::size_t>(y1) * w + x0) * 4;
    const std::uint8_t* p11 = p + (static_cast<std::size_t>(y1) * w + x1) * 4;
    const float w00 = (1 - tx) * (1 - ty), w10 = tx * (1 - ty), w01 = (1 - tx) * ty, w11 = tx * ty;
    // Colour is weighted by alpha so transparent texels do not bleed their (black) colour.
    const float a00 = p00[3] * w00, a10 = p10[3] * w10, a01 = p01[3] * w01, a11 = p11[3] * w11;
    const float a = a00 + a10 + a01 + a11;
    if (a <= 0) {
        return {0, 0, 0, 0};
    }
    const float inv = 1.0f / a;
    return {(p00[0] * a00 + p10[0] * a10 + p01[0] * a01 + p11[0] * a11) * inv,
            (p00[1] * a00 + p10[1] * a10 + p01[1] * a01 + p11[1] * a11) * inv,
            (p00[2] * a00 + p10[2] * a10 + p01[2] * a01 + p11[2] * a11) * inv, a};
}

// Edge function: positive when p is to the right of a->b in a y-down frame (clockwise order).
float Edge(Vec2 a, Vec2 b, Vec2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Top-left rule for clockwise triangles in y-down coordinates: a pixel centre exactly on an
// edge belongs to the triangle only for top and left edges.
bool IsTopLeft(Vec2 a, Vec2 b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    return (dy == 0 && dx > 0) || dy < 0;
}

}  // namespace

SoftRenderer::SoftRenderer(int width, int height) {
    Resize(width, height);
}

void SoftRenderer::Resize(int width, int height) {
    _width = std::max(width, 1);
    _height = std::max(height, 1);
    _pixels.assign(static_cast<std::size_t>(_width) * _height * 4, 0);
}

void SoftRenderer::Fill(Color color) {
    const std::uint8_t px[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    for (std::size_t i = 0; i < _pixels.size(); i += 4) {
        std::copy(px, px + 4, &_pixels[i]);
    }
}

void SoftRenderer::Draw(const DrawList& list) {
    Fill(list.clear);
    ClipBox clip{0, 0, _width, _height};
    if (list.clip.width > 0 && list.clip.height > 0) {
        clip.x0 = std::clamp(static_cast<int>(std::floor(list.clip.x + 0.5f)), 0, _width);
        clip.y0 = std::clamp(static_cast<int>(std::floor(list.clip.y + 0.5f)), 0, _height);
        clip.x1 = std::clamp(static_cast<int>(std::floor(list.clip.x + list.clip.width + 0.5f)), 0,
                             _width);
        clip.y1 = std::clamp(static_cast<int>(std::floor(list.clip.y + list.clip.height + 0.5f)), 0,
                             _height);
    }
    for (const DrawBatch& batch : list.batches) {
        const Bitmap* tex = batch.texture.get();
        if (tex && (tex->Width() == 0 || tex->Height() == 0)) {
            continue;
        }
        for (std::size_t i = 0; i + 2 < batch.indices.size(); i += 3) {
            const auto& v = batch.vertices;
            const int ia = batch.indices[i], ib = batch.indices[i + 1], ic = batch.indices[i + 2];
            const int n = static_cast<int>(v.size());
            if (ia < 0 || ib < 0 || ic < 0 || ia >= n || ib >= n || ic >= n) {
                continue;
            }
            DrawTriangle(tex, v[ia], v[ib], v[ic], clip);
        }
    }
}

void SoftRenderer::DrawTriangle(const Bitmap* tex, const DrawVertex& va, const DrawVertex& vb0,
                                const DrawVertex& vc0, const ClipBox& clip) {
    const DrawVertex* pa = &va;
    const DrawVertex* pb = &vb0;
    const DrawVertex* pc = &vc0;
    float area = Edge(pa->position, pb->position, pc->position);
    if (area == 0 || !std::isfinite(area)) {
        return;
    }
    if (area < 0) {  // make it clockwise
        std::swap(pb, pc);
        area = -area;
    }
    const Vec2 a = pa->position, b = pb->position, c = pc->position;
    const int x0 = std::max(clip.x0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    const int y0 = std::max(clip.y0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    const int x1 = std::min(clip.x1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))) + 1);
    const int y1 = std::min(clip.y1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))) + 1);
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    const bool tl0 = IsTopLeft(b, c), tl1 = IsTopLeft(c, a), tl2 = IsTopLeft(a, b);
    const float inv = 1.0f / area;
    const Color ca = pa->color, cb = pb->color, cc = pc->color;
    const bool flat = ca == cb && cb == cc;
    // Per-pixel steps of the edge functions.
    const float dw0x = -(c.y - b.y), dw1x = -(a.y - c.y), dw2x = -(b.y - a.y);
    for (int y = y0; y < y1; ++y) {
        const Vec2 start{x0 + 0.5f, y + 0.5f};
        float w0 = Edge(b, c, start), w1 = Edge(c, a, start), w2 = Edge(a, b, start);
        std::uint8_t* px = &_pixels[(static_cast<std::size_t>(y) * _width + x0) * 4];
        for (int x = x0; x < x1; ++x, px += 4, w0 += dw0x, w1 += dw1x, w2 += dw2x) {
            if (w0 < 0 || w1 < 0 || w2 < 0)
                continue;
            if ((w0 == 0 && !tl0) || (w1 == 0 && !tl1) || (w2 == 0 && !tl2))
                continue;
            const float l0 = w0 * inv, l1 = w1 * inv, l2 = w2 * inv;
            Color col = ca;
            if (!flat) {
                col = {ca.r * l0 + cb.r * l1 + cc.r * l2, ca.g * l0 + cb.g * l1 + cc.g * l2,
                       ca.b * l0 + cb.b * l1 + cc.b * l2, ca.a * l0 + cb.a * l1 + cc.a * l2};
            }
            Texel t{255, 255, 255, 255};
            if (tex) {
                const float u = pa->uv.x * l0 + pb->uv.x * l1 + pc->uv.x * l2;
                const float v = pa->uv.y * l0 + pb->uv.y * l1 + pc->uv.y * l2;
                t = Sample(*tex, u, v);
            }
            const float sa = t.a * col.a / 255.0f;  // 0..1
            if (sa <= 0)
                continue;
            const float da = px[3] / 255.0f;
            const float outA = sa + da * (1 - sa);
            const float keep = da * (1 - sa);
            const float sr = t.r * col.r, sg = t.g * col.g, sb = t.b * col.b;
            px[0] = static_cast<std::uint8_t>(std::lround((sr * sa + px[0] * keep) / outA));
            px[1] = static_cast<std::uint8_t>(std::lround((sg * sa + px[1] * keep) / outA));
            px[2] = static_cast<std::uint8_t>(std::lround((sb * sa + px[2] * keep) / outA));
            px[3] = static_cast<std::uint8_t>(std::lround(outA * 255.0f));
        }
    }
}

std::shared_ptr<Bitmap> SoftRenderer::Capture() {
    auto bitmap = std::make_shared<Bitmap>(_width, _height);
    bitmap->MutablePixels() = _pixels;
    bitmap->Touch();
    return bitmap;
}

}  // namespace bb
