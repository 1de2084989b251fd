#include "platform/render/soft/soft_renderer.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace bb {
namespace {

std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

struct Texel {
    float r, g, b, a;  // 0..255
};

// floor() for the small coordinates used here, without the libm call.
inline int FastFloor(float v) {
    const int i = static_cast<int>(v);
    return v < static_cast<float>(i) ? i - 1 : i;
}

// Bilinear sample at texel-space (x, y) = (u * width - 0.5, v * height - 0.5), edges clamped.
Texel Sample(const Bitmap& tex, float x, float y) {
    const int w = tex.Width(), h = tex.Height();
    const int ix = FastFloor(x), iy = FastFloor(y);
    const float tx = x - ix, ty = y - iy;
    const int x0 = std::clamp(ix, 0, w - 1), x1 = std::clamp(ix + 1, 0, w - 1);
    const int y0 = std::clamp(iy, 0, h - 1), y1 = std::clamp(iy + 1, 0, h - 1);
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

inline std::uint8_t Round(float v) {
    return static_cast<std::uint8_t>(v + 0.5f);
}

// Straight-alpha "over" of (r, g, b in 0..255, a in 0..1) onto the pixel.
inline void Blend(std::uint8_t* px, float r, float g, float b, float a) {
    if (a >= 1.0f) {
        px[0] = Round(r), px[1] = Round(g), px[2] = Round(b), px[3] = 255;
        return;
    }
    if (px[3] == 255) {  // the common case: onto an opaque frame
        const float keep = 1 - a;
        px[0] = Round(r * a + px[0] * keep);
        px[1] = Round(g * a + px[1] * keep);
        px[2] = Round(b * a + px[2] * keep);
        return;
    }
    const float da = px[3] / 255.0f;
    const float outA = a + da * (1 - a);
    const float keep = da * (1 - a);
    const float inv = 1.0f / outA;
    px[0] = Round((r * a + px[0] * keep) * inv);
    px[1] = Round((g * a + px[1] * keep) * inv);
    px[2] = Round((b * a + px[2] * keep) * inv);
    px[3] = Round(outA * 255.0f);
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

SoftRenderer::SoftRenderer(int width, int height)
    : _maxThreads(std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8)) {
    Resize(width, height);
}

void SoftRenderer::SetMaxThreads(int threads) {
    _maxThreads = std::clamp(threads, 1, 8);
}

void SoftRenderer::Resize(int width, int height) {
    _width = std::max(width, 1);
    _height = std::max(height, 1);
    _pixels.assign(static_cast<std::size_t>(_width) * _height * 4, 0);
}

void SoftRenderer::Fill(std::uint8_t* target, Color color, const ClipBox& area) {
    const std::uint8_t px[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    for (int y = area.y0; y < area.y1; ++y) {
        std::uint8_t* row = target + (static_cast<std::size_t>(y) * _width + area.x0) * 4;
        for (int x = area.x0; x < area.x1; ++x, row += 4)
            std::copy(px, px + 4, row);
    }
}

SoftRenderer::ClipBox SoftRenderer::Clipped(const ClipBox& box, const Rect& rect) {
    if (rect.width <= 0 || rect.height <= 0)
        return box;
    auto edge = [](float v, int lo, int hi) {
        return std::clamp(static_cast<int>(std::floor(v + 0.5f)), lo, hi);
    };
    ClipBox out{edge(rect.x, box.x0, box.x1), edge(rect.y, box.y0, box.y1),
                edge(rect.x + rect.width, box.x0, box.x1),
                edge(rect.y + rect.height, box.y0, box.y1)};
    out.x1 = std::max(out.x1, out.x0);
    out.y1 = std::max(out.y1, out.y0);
    return out;
}

SoftRenderer::Cut SoftRenderer::CutAt(const DrawList& list, std::size_t batch, std::size_t vertex) {
    if (batch >= list.batches.size())
        return {list.batches.size(), 0};
    const DrawBatch& b = list.batches[batch];
    if (vertex >= b.vertices.size())
        return {batch + 1, 0};
    // The first triangle that uses a later vertex: everything before it is drawn from the
    // earlier vertices alone.
    const auto later = [vertex](int i) { return i >= 0 && static_cast<std::size_t>(i) >= vertex; };
    std::size_t i = 0;
    for (; i + 2 < b.indices.size(); i += 3) {
        if (later(b.indices[i]) || later(b.indices[i + 1]) || later(b.indices[i + 2]))
            break;
    }
    return {batch, i};
}

void SoftRenderer::Draw(const DrawList& list) {
    DrawRegions(list, {{0, 0, _width, _height}});
}

void SoftRenderer::DrawRegions(const DrawList& list, const std::vector<PixelRect>& regions) {
    DrawPass(list, regions, {{0, 0}, {list.batches.size(), 0}, _pixels.data(), true});
}

void SoftRenderer::DrawRegionsOverKept(const DrawList& list, const std::vector<PixelRect>& regions,
                                       const std::vector<DrawPiece>& pieces) {
    if (regions.empty())
        return;
    std::size_t keep = 0;
    while (keep < pieces.size() && pieces[keep].unchangedFor >= kKeepAfter)
        ++keep;
    if (keep == 0) {
        _keptValid = false;
        DrawRegions(list, regions);
        return;
    }
    const PixelRect screen{0, 0, _width, _height};
    const Cut keptEnd = CutAt(list, pieces[keep - 1].endBatch, pieces[keep - 1].endVertex);
    if (!_keptValid || list.clear != _keptClear || !(list.clip == _keptClip) ||
        _kept.size() != _pixels.size()) {
        _kept.resize(_pixels.size());
        DrawPass(list, {screen}, {{0, 0}, keptEnd, _kept.data(), true});
    } else {
        // The kept frame shows the pieces kept last time; bring it to the first `keep` now.
        std::size_t same = 0;
        const std::size_t before = _keptPieces.size();
        while (same < before && same < keep && pieces[same].key == _keptPieces[same].key &&
               pieces[same].hash == _keptPieces[same].hash &&
               pieces[same].bounds == _keptPieces[same].bounds)
            ++same;
        if (same == before && keep > before && before > 0) {
            // Only more pieces on top: draw them over it.
            const DrawPiece& last = pieces[before - 1];
            DrawPass(list, {screen},
                     {CutAt(list, last.endBatch, last.endVertex), keptEnd, _kept.data(), false});
        } else if (same < before || same < keep) {
            // Where the pieces that went or came were, the kept frame is drawn again.
            std::vector<PixelRect> changed;
            for (std::size_t i = same; i < before; ++i)
                changed.push_back(_keptPieces[i].bounds);
            for (std::size_t i = same; i < keep; ++i)
                changed.push_back(pieces[i].bounds);
            DrawPass(list, MergeRects(std::move(changed), DamageTracker::kMaxRects, screen),
                     {{0, 0}, keptEnd, _kept.data(), true});
        }
    }
    _keptPieces.assign(pieces.begin(), pieces.begin() + static_cast<std::ptrdiff_t>(keep));
    _keptValid = true;
    _keptClear = list.clear;
    _keptClip = list.clip;
    // One region at a time, so regions that overlap still draw each pixel's pieces once.
    for (const PixelRect& region : regions) {
        const int x0 = std::max(region.x0, 0), x1 = std::min(region.x1, _width);
        const int y0 = std::max(region.y0, 0), y1 = std::min(region.y1, _height);
        if (x0 >= x1 || y0 >= y1)
            continue;
        for (int y = y0; y < y1; ++y) {
            const std::size_t at = (static_cast<std::size_t>(y) * _width + x0) * 4;
            std::copy_n(_kept.data() + at, static_cast<std::size_t>(x1 - x0) * 4,
                        _pixels.data() + at);
        }
        DrawPass(list, {region}, {keptEnd, {list.batches.size(), 0}, _pixels.data(), false});
    }
}

void SoftRenderer::DrawPass(const DrawList& list, const std::vector<PixelRect>& regions,
                            const Pass& pass) {
    ClipBox clip{0, 0, _width, _height};
    if (list.clip.width > 0 && list.clip.height > 0) {
        auto edge = [](float v, int max) {
            return std::clamp(static_cast<int>(std::floor(v + 0.5f)), 0, max);
        };
        clip = {edge(list.clip.x, _width), edge(list.clip.y, _height),
                edge(list.clip.x + list.clip.width, _width),
                edge(list.clip.y + list.clip.height, _height)};
    }
    for (const PixelRect& region : regions) {
        const ClipBox r{std::max(region.x0, 0), std::max(region.y0, 0), std::min(region.x1, _width),
                        std::min(region.y1, _height)};
        if (r.x0 >= r.x1 || r.y0 >= r.y1)
            continue;
        if (pass.clear)
            Fill(pass.target, list.clear, r);
        const ClipBox area{std::max(r.x0, clip.x0), std::max(r.y0, clip.y0),
                           std::min(r.x1, clip.x1), std::min(r.y1, clip.y1)};
        if (area.x0 >= area.x1 || area.y0 >= area.y1)
            continue;
        // Horizontal bands drawn in parallel: every band runs the whole list in order, so each
        // pixel sees the same blends in the same order as a single pass would.
        const int rows = area.y1 - area.y0;
        const long long pixels = 1LL * (area.x1 - area.x0) * rows;
        const int bands =
            _pixelsPerThread > 0
                ? static_cast<int>(std::clamp<long long>(pixels / _pixelsPerThread, 1, _maxThreads))
                : _maxThreads;
        if (bands == 1 || rows < 256) {
            DrawBand(list, pass, clip, area);
            continue;
        }
        std::vector<std::thread> workers;
        for (int k = 0; k < bands; ++k) {
            ClipBox band = area;
            band.y0 = area.y0 + rows * k / bands;
            band.y1 = area.y0 + rows * (k + 1) / bands;
            workers.emplace_back(
                [this, &list, &pass, clip, band] { DrawBand(list, pass, clip, band); });
        }
        for (auto& w : workers)
            w.join();
    }
}

void SoftRenderer::DrawBand(const DrawList& list, const Pass& pass, const ClipBox& clip,
                            const ClipBox& area) {
    for (std::size_t b = pass.from.batch; b < list.batches.size() && b <= pass.to.batch; ++b) {
        const DrawBatch& batch = list.batches[b];
        const std::size_t first = b == pass.from.batch ? pass.from.index : 0;
        const std::size_t end = b == pass.to.batch ? std::min(pass.to.index, batch.indices.size())
                                                   : batch.indices.size();
        if (first >= end)
            continue;
        const Bitmap* tex = batch.texture.get();
        if (tex && (tex->Width() == 0 || tex->Height() == 0 || !tex->HasPixels())) {
            continue;
        }
        // A batch's own clip narrows the list's; it does not depend on the area, so partial
        // and whole draws still step the same rows.
        const ClipBox batchClip = Clipped(clip, batch.clip);
        const ClipBox batchArea{std::max(area.x0, batchClip.x0), std::max(area.y0, batchClip.y0),
                                std::min(area.x1, batchClip.x1), std::min(area.y1, batchClip.y1)};
        if (batchArea.x0 >= batchArea.x1 || batchArea.y0 >= batchArea.y1)
            continue;
        const auto& v = batch.vertices;
        const int n = static_cast<int>(v.size());
        for (std::size_t i = first; i + 2 < end; i += 3) {
            const int ia = batch.indices[i], ib = batch.indices[i + 1], ic = batch.indices[i + 2];
            if (ia < 0 || ib < 0 || ic < 0 || ia >= n || ib >= n || ic >= n) {
                continue;
            }
            DrawTriangle(pass.target, tex, v[ia], v[ib], v[ic], batchClip, batchArea);
        }
    }
}

void SoftRenderer::DrawTriangle(std::uint8_t* target, const Bitmap* tex, const DrawVertex& va,
                                const DrawVertex& vb0, const DrawVertex& vc0, const ClipBox& clip,
                                const ClipBox& box) {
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
    // Rows start at the clip's left edge or the triangle's, never at the area's: the stepped
    // edge values then match a full draw's exactly.
    const int xStart = std::max(clip.x0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    const int x0 = std::max(box.x0, xStart);
    const int y0 = std::max(box.y0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    const int x1 = std::min(box.x1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))) + 1);
    const int y1 = std::min(box.y1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))) + 1);
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    const bool tl0 = IsTopLeft(b, c), tl1 = IsTopLeft(c, a), tl2 = IsTopLeft(a, b);
    const float inv = 1.0f / area;
    const Color ca = pa->color, cb = pb->color, cc = pc->color;
    const bool flat = ca == cb && cb == cc;
    // Per-pixel steps of the edge functions, and of the attributes they interpolate.
    const float dw0x = -(c.y - b.y), dw1x = -(a.y - c.y), dw2x = -(b.y - a.y);
    const float tw = tex ? static_cast<float>(tex->Width()) : 0;
    const float th = tex ? static_cast<float>(tex->Height()) : 0;
    const float su[3] = {pa->uv.x * tw, pb->uv.x * tw, pc->uv.x * tw};
    const float sv[3] = {pa->uv.y * th, pb->uv.y * th, pc->uv.y * th};
    const float dsx = (dw0x * su[0] + dw1x * su[1] + dw2x * su[2]) * inv;
    const float dtx = (dw0x * sv[0] + dw1x * sv[1] + dw2x * sv[2]) * inv;
    for (int y = y0; y < y1; ++y) {
        const Vec2 start{xStart + 0.5f, y + 0.5f};
        float w0 = Edge(b, c, start), w1 = Edge(c, a, start), w2 = Edge(a, b, start);
        float s = (w0 * su[0] + w1 * su[1] + w2 * su[2]) * inv - 0.5f;
        float t = (w0 * sv[0] + w1 * sv[1] + w2 * sv[2]) * inv - 0.5f;
        for (int x = xStart; x < x0; ++x) {
            w0 += dw0x, w1 += dw1x, w2 += dw2x, s += dsx, t += dtx;
        }
        std::uint8_t* px = target + (static_cast<std::size_t>(y) * _width + x0) * 4;
        for (int x = x0; x < x1;
             ++x, px += 4, w0 += dw0x, w1 += dw1x, w2 += dw2x, s += dsx, t += dtx) {
            if (w0 < 0 || w1 < 0 || w2 < 0)
                continue;
            if ((w0 == 0 && !tl0) || (w1 == 0 && !tl1) || (w2 == 0 && !tl2))
                continue;
            Color col = ca;
            if (!flat) {
                const float l0 = w0 * inv, l1 = w1 * inv, l2 = w2 * inv;
                col = {ca.r * l0 + cb.r * l1 + cc.r * l2, ca.g * l0 + cb.g * l1 + cc.g * l2,
                       ca.b * l0 + cb.b * l1 + cc.b * l2, ca.a * l0 + cb.a * l1 + cc.a * l2};
            }
            const Texel texel = tex ? Sample(*tex, s, t) : Texel{255, 255, 255, 255};
            const float alpha = texel.a * col.a * (1.0f / 255.0f);
            if (alpha <= 0)
                continue;
            Blend(px, texel.r * col.r, texel.g * col.g, texel.b * col.b, std::min(alpha, 1.0f));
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
