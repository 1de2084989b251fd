#include "platform/render/soft/soft_renderer.h"
#include "platform/render/soft/band_threads.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

// x86's vector instructions where the machine has them; BB_PORTABLE_RASTER builds the plain
// path that every other machine (ARM phones, the browser) runs, so x86 can test it too.
#if defined(__SSE2__) && !defined(BB_PORTABLE_RASTER)
#define BB_RASTER_SSE2 1
#include <emmintrin.h>
#endif

namespace bb {
namespace {

std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// floor() for the small coordinates used here, without the libm call.
inline int FastFloor(float v) {
    const int i = static_cast<int>(v);
    return v < static_cast<float>(i) ? i - 1 : i;
}

// `v` as an int within [lo, hi], NaN as `lo`. Converting a float past the int range is
// undefined, and machines differ: x86 gives INT_MIN, ARM saturates; so clamp first.
inline int Within(float v, int lo, int hi) {
    if (!(v > static_cast<float>(lo)))
        return lo;
    if (!(v < static_cast<float>(hi)))
        return hi;
    return static_cast<int>(v);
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

// One pixel's (r, g, b, a) in four lanes. Every lane does the scalar arithmetic in the same
// order (no fused operations), so the bytes are the same with or without vector registers.
using F4 = float __attribute__((vector_size(16)));
using I4 = std::int32_t __attribute__((vector_size(16)));
using B4 = std::uint8_t __attribute__((vector_size(4)));

[[gnu::always_inline]] inline F4 Load(const std::uint8_t* p) {
#if defined(BB_RASTER_SSE2)
    std::int32_t word;
    std::memcpy(&word, p, 4);
    const __m128i zero = _mm_setzero_si128();
    const __m128i bytes = _mm_unpacklo_epi8(_mm_cvtsi32_si128(word), zero);
    return F4(_mm_cvtepi32_ps(_mm_unpacklo_epi16(bytes, zero)));
#else
    B4 bytes;
    std::memcpy(&bytes, p, 4);
    return __builtin_convertvector(bytes, F4);
#endif
}

// Lanes of `v` within [lo, hi]; a NaN lane becomes `lo`.
[[gnu::always_inline]] inline F4 Clamped(F4 v, F4 lo, F4 hi) {
#if defined(BB_RASTER_SSE2)
    // maxps answers its second operand where the first is NaN.
    return F4(_mm_min_ps(_mm_max_ps(__m128(v), __m128(lo)), __m128(hi)));
#else
    v = v > lo ? v : lo;
    return v < hi ? v : hi;
#endif
}

// A vertex colour within 0..1 (brighter than white saturates, NaN is 0), so that everything
// blended from it stays within a byte.
inline F4 Lanes(Color c) {
    return Clamped(F4{c.r, c.g, c.b, c.a}, F4{0, 0, 0, 0}, F4{1, 1, 1, 1});
}

// Rounds lanes 0..2 of `v` (0..255: vertex colours are held within 0..1) into the pixel and
// sets its alpha to `alpha`.
[[gnu::always_inline]] inline void Store(std::uint8_t* px, F4 v, std::uint8_t alpha) {
    v += 0.5f;
#if defined(BB_RASTER_SSE2)
    __m128i ints = _mm_cvttps_epi32(__m128(v));
    ints = _mm_packus_epi16(_mm_packs_epi32(ints, ints), ints);
    const std::uint32_t word = static_cast<std::uint32_t>(_mm_cvtsi128_si32(ints));
    const std::uint32_t out = (word & 0x00FFFFFFu) | (static_cast<std::uint32_t>(alpha) << 24);
    std::memcpy(px, &out, 4);
#else
    B4 bytes = __builtin_convertvector(__builtin_convertvector(v, I4), B4);
    bytes[3] = alpha;
    std::memcpy(px, &bytes, 4);
#endif
}

struct Texture {
    const std::uint8_t* pixels;
    int width, height;
};

// Bilinear sample at texel-space (x, y) = (u * width - 0.5, v * height - 0.5), edges clamped:
// colour 0..255 in lanes 0..2, alpha 0..255 in lane 3. False where it is fully transparent.
[[gnu::always_inline]] inline bool Sample(const Texture& tex, F4 at, F4& out) {
    const int w = tex.width, h = tex.height;
    // Far past an edge every position samples that edge alike; held within a bound far
    // beyond any texture, the position stays in the int range (a NaN one takes the top-left).
    constexpr float kFar = 1 << 22;
    at = Clamped(at, F4{-kFar, -kFar, 0, 0}, F4{kFar, kFar, 0, 0});
#if defined(BB_RASTER_SSE2)
    // FastFloor of both coordinates at once.
    const __m128i truncated = _mm_cvttps_epi32(__m128(at));
    const __m128i floors = _mm_add_epi32(
        truncated, _mm_castps_si128(_mm_cmplt_ps(__m128(at), _mm_cvtepi32_ps(truncated))));
    const int ix = _mm_cvtsi128_si32(floors);
    const int iy = _mm_cvtsi128_si32(_mm_shuffle_epi32(floors, 1));
    const F4 frac = at - F4(_mm_cvtepi32_ps(floors));
    const float tx = frac[0], ty = frac[1];
#else
    const float x = at[0], y = at[1];
    const int ix = FastFloor(x), iy = FastFloor(y);
    const float tx = x - ix, ty = y - iy;
#endif
    int x0 = ix, x1 = ix + 1, y0 = iy, y1 = iy + 1;
    if (ix < 0 || ix + 1 >= w)
        x0 = std::clamp(ix, 0, w - 1), x1 = std::clamp(ix + 1, 0, w - 1);
    if (iy < 0 || iy + 1 >= h)
        y0 = std::clamp(iy, 0, h - 1), y1 = std::clamp(iy + 1, 0, h - 1);
    const std::uint8_t* row0 = tex.pixels + static_cast<std::size_t>(y0) * w * 4;
    const std::uint8_t* row1 = tex.pixels + static_cast<std::size_t>(y1) * w * 4;
    const std::uint8_t* p00 = row0 + x0 * 4;
    const std::uint8_t* p10 = row0 + x1 * 4;
    const std::uint8_t* p01 = row1 + x0 * 4;
    const std::uint8_t* p11 = row1 + x1 * 4;
    if ((p00[3] | p10[3] | p01[3] | p11[3]) == 0)
        return false;
    const float w00 = (1 - tx) * (1 - ty), w10 = tx * (1 - ty), w01 = (1 - tx) * ty, w11 = tx * ty;
    // Colour is weighted by alpha so transparent texels do not bleed their (black) colour.
    const float a00 = p00[3] * w00, a10 = p10[3] * w10, a01 = p01[3] * w01, a11 = p11[3] * w11;
    const float a = a00 + a10 + a01 + a11;
    if (a <= 0)
        return false;
    const float inv = 1.0f / a;
    out = (Load(p00) * a00 + Load(p10) * a10 + Load(p01) * a01 + Load(p11) * a11) * inv;
    out[3] = a;
    return true;
}

inline std::uint8_t Round(float v) {
    return static_cast<std::uint8_t>(Within(v + 0.5f, 0, 255));
}

// Straight-alpha "over" of (r, g, b in 0..255, a in 0..1) onto the pixel.
[[gnu::always_inline]] inline void Blend(std::uint8_t* px, F4 v, float a) {
    if (a >= 1.0f) {
        Store(px, v, 255);
        return;
    }
    if (px[3] == 255) {  // the common case: onto an opaque frame
        const float keep = 1 - a;
        Store(px, v * a + Load(px) * keep, 255);
        return;
    }
    const float da = px[3] / 255.0f;
    const float outA = a + da * (1 - a);
    const float keep = da * (1 - a);
    const float inv = 1.0f / outA;
    px[0] = Round((v[0] * a + px[0] * keep) * inv);
    px[1] = Round((v[1] * a + px[1] * keep) * inv);
    px[2] = Round((v[2] * a + px[2] * keep) * inv);
    px[3] = Round(outA * 255.0f);
}

// Whether edge values `e` (lanes 0..2) put a pixel outside: below zero, or on an edge that
// is not top or left (bit k of `notTopLeft` for edge k).
[[gnu::always_inline]] inline bool Outside(F4 e, int notTopLeft) {
#if defined(BB_RASTER_SSE2)
    const __m128 zero = _mm_setzero_ps();
    const int below = _mm_movemask_ps(_mm_cmplt_ps(__m128(e), zero));
    const int on = _mm_movemask_ps(_mm_cmpeq_ps(__m128(e), zero));
    return ((below | (on & notTopLeft)) & 7) != 0;
#else
    return (e[0] < 0) | (e[1] < 0) | (e[2] < 0) | ((e[0] == 0) & ((notTopLeft & 1) != 0)) |
           ((e[1] == 0) & ((notTopLeft & 2) != 0)) | ((e[2] == 0) & ((notTopLeft & 4) != 0));
#endif
}

// One pixel of a textured, flat-coloured triangle.
[[gnu::always_inline]] inline void SampleBlend(const Texture& tex, F4 colour, F4 at,
                                               std::uint8_t* px) {
    F4 texel;
    if (!Sample(tex, at, texel))
        return;
    const F4 value = texel * colour;
    const float alpha = value[3] * (1.0f / 255.0f);
    if (alpha <= 0)
        return;
    Blend(px, value, std::min(alpha, 1.0f));
}

#if defined(BB_RASTER_SSE2)
// Four pixels of one row of a textured, flat-coloured triangle at once, one pixel per lane:
// the same arithmetic in the same order as Sample, `texel * colour` and Blend, so the same
// bytes. `sx`, `sy` are the pixels' texel positions (as `st` stepped to them), `px` the first
// pixel. False (nothing written) when a pixel sits on a translucent one, which Blend does
// per pixel.
[[gnu::always_inline]] inline bool SampleBlend4(const Texture& tex, F4 colour, const float* sx,
                                                const float* sy, std::uint8_t* px) {
    constexpr float kFar = 1 << 22;
    const __m128 far = _mm_set1_ps(kFar), nearSide = _mm_set1_ps(-kFar);
    const __m128 x = _mm_min_ps(_mm_max_ps(_mm_loadu_ps(sx), nearSide), far);
    const __m128 y = _mm_min_ps(_mm_max_ps(_mm_loadu_ps(sy), nearSide), far);
    const __m128i tx0 = _mm_cvttps_epi32(x), ty0 = _mm_cvttps_epi32(y);
    const __m128i fx = _mm_add_epi32(tx0, _mm_castps_si128(_mm_cmplt_ps(x, _mm_cvtepi32_ps(tx0))));
    const __m128i fy = _mm_add_epi32(ty0, _mm_castps_si128(_mm_cmplt_ps(y, _mm_cvtepi32_ps(ty0))));
    const __m128 tx = _mm_sub_ps(x, _mm_cvtepi32_ps(fx)), ty = _mm_sub_ps(y, _mm_cvtepi32_ps(fy));
    alignas(16) std::int32_t ix[4], iy[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(ix), fx);
    _mm_store_si128(reinterpret_cast<__m128i*>(iy), fy);
    const int w = tex.width, h = tex.height;
    // One pixel's four texels, each in lane 0 of its own register.
    struct Corners {
        __m128i c00, c10, c01, c11;
    };
    const auto corners = [&](int k) {
        const int x0 = std::clamp(ix[k], 0, w - 1), x1 = std::clamp(ix[k] + 1, 0, w - 1);
        const int y0 = std::clamp(iy[k], 0, h - 1), y1 = std::clamp(iy[k] + 1, 0, h - 1);
        const std::uint8_t* row0 = tex.pixels + static_cast<std::size_t>(y0) * w * 4;
        const std::uint8_t* row1 = tex.pixels + static_cast<std::size_t>(y1) * w * 4;
        const auto texel = [](const std::uint8_t* p) {
            std::int32_t v;
            std::memcpy(&v, p, 4);
            return _mm_cvtsi32_si128(v);
        };
        return Corners{texel(row0 + x0 * 4), texel(row0 + x1 * 4), texel(row1 + x0 * 4),
                       texel(row1 + x1 * 4)};
    };
    // Lanes joined in registers: four narrow stores read back as one wide load would stall.
    const auto join = [](__m128i a, __m128i b, __m128i c, __m128i d) {
        return _mm_unpacklo_epi64(_mm_unpacklo_epi32(a, b), _mm_unpacklo_epi32(c, d));
    };
    const Corners p0 = corners(0), p1 = corners(1), p2 = corners(2), p3 = corners(3);
    const __m128i t00 = join(p0.c00, p1.c00, p2.c00, p3.c00);
    const __m128i t10 = join(p0.c10, p1.c10, p2.c10, p3.c10);
    const __m128i t01 = join(p0.c01, p1.c01, p2.c01, p3.c01);
    const __m128i t11 = join(p0.c11, p1.c11, p2.c11, p3.c11);
    const __m128i byte = _mm_set1_epi32(0xFF);
    const auto channel = [byte](__m128i t, int shift) {
        return _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(t, shift), byte));
    };
    const __m128i zero = _mm_setzero_si128();
    // Lanes whose four texels are all fully transparent draw nothing.
    const __m128i anyAlpha =
        _mm_srli_epi32(_mm_or_si128(_mm_or_si128(t00, t10), _mm_or_si128(t01, t11)), 24);
    __m128 draw =
        _mm_castsi128_ps(_mm_xor_si128(_mm_cmpeq_epi32(anyAlpha, zero), _mm_set1_epi32(-1)));
    if (_mm_movemask_ps(draw) == 0)
        return true;
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 rx = _mm_sub_ps(one, tx), ry = _mm_sub_ps(one, ty);
    const __m128 a00 = _mm_mul_ps(channel(t00, 24), _mm_mul_ps(rx, ry));
    const __m128 a10 = _mm_mul_ps(channel(t10, 24), _mm_mul_ps(tx, ry));
    const __m128 a01 = _mm_mul_ps(channel(t01, 24), _mm_mul_ps(rx, ty));
    const __m128 a11 = _mm_mul_ps(channel(t11, 24), _mm_mul_ps(tx, ty));
    const __m128 a = _mm_add_ps(_mm_add_ps(_mm_add_ps(a00, a10), a01), a11);
    draw = _mm_and_ps(draw, _mm_cmpnle_ps(a, _mm_setzero_ps()));
    const __m128 inv = _mm_div_ps(one, a);
    __m128 value[3];
    for (int c = 0; c < 3; ++c) {
        const __m128 sum = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(channel(t00, 8 * c), a00),
                                                            _mm_mul_ps(channel(t10, 8 * c), a10)),
                                                 _mm_mul_ps(channel(t01, 8 * c), a01)),
                                      _mm_mul_ps(channel(t11, 8 * c), a11));
        value[c] = _mm_mul_ps(_mm_mul_ps(sum, inv), _mm_set1_ps(colour[c]));
    }
    __m128 alpha = _mm_mul_ps(_mm_mul_ps(a, _mm_set1_ps(colour[3])), _mm_set1_ps(1.0f / 255.0f));
    draw = _mm_and_ps(draw, _mm_cmpnle_ps(alpha, _mm_setzero_ps()));
    const int drawn = _mm_movemask_ps(draw);
    if (drawn == 0)
        return true;
    alpha = _mm_min_ps(alpha, one);
    const __m128 opaque = _mm_cmpge_ps(alpha, one);
    const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px));
    // Blending onto a translucent pixel is rare (a translucent clear): left to Blend.
    const __m128i underOpaque = _mm_cmpeq_epi32(_mm_srli_epi32(under, 24), byte);
    if ((_mm_movemask_ps(_mm_andnot_ps(_mm_or_ps(opaque, _mm_castsi128_ps(underOpaque)), draw))) !=
        0)
        return false;
    const __m128 keep = _mm_sub_ps(one, alpha);
    __m128i out[3];
    for (int c = 0; c < 3; ++c) {
        const __m128 blended =
            _mm_add_ps(_mm_mul_ps(value[c], alpha), _mm_mul_ps(channel(under, 8 * c), keep));
        const __m128 v = _mm_or_ps(_mm_and_ps(opaque, value[c]), _mm_andnot_ps(opaque, blended));
        out[c] = _mm_cvttps_epi32(_mm_add_ps(v, _mm_set1_ps(0.5f)));
    }
    // Saturated to bytes as Store does, then interleaved back into pixels.
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(out[0], out[1]),
                                           _mm_packs_epi32(out[2], _mm_set1_epi32(255)));
    const __m128i pairs = _mm_unpacklo_epi8(bytes, _mm_srli_si128(bytes, 8));
    const __m128i pixels = _mm_unpacklo_epi8(pairs, _mm_srli_si128(pairs, 8));
    const __m128i mask = _mm_castps_si128(draw);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(px),
                     _mm_or_si128(_mm_and_si128(mask, pixels), _mm_andnot_si128(mask, under)));
    return true;
}
#endif

// What one triangle's rows need: its edges and the steps of what they interpolate.
struct Scan {
    Vec2 a, b, c;
    bool tl0, tl1, tl2;
    float inv;
    F4 ca, cb, cc;
    float dw0x, dw1x, dw2x;
    float su[3], sv[3];
    float dsx, dtx;
};

// The rows [y0, y1) of a triangle, pixels [x0, x1) written, stepping from xStart. A template
// per kind of triangle keeps the per-pixel loop free of the choices made once per triangle.
template <bool kTextured, bool kFlat>
// `q` and `tex` come by value: pixel stores may alias anything a reference reaches, which
// would reload them on every pixel.
void ScanRows(const Scan q, const Texture tex, std::uint8_t* target, int stride, int xStart, int x0,
              int x1, int y0, int y1) {
    // A flat untextured triangle blends one colour everywhere.
    const F4 white{255, 255, 255, 255};
    const F4 flatValue = white * q.ca;
    const float flatAlpha = flatValue[3] * (1.0f / 255.0f);
    // A flat colour without alpha draws nothing, textured or not.
    if (kFlat && (kTextured ? q.ca[3] <= 0 : flatAlpha <= 0))
        return;
    // Opaque: the same bytes on every pixel, whatever was under it.
    const bool opaque = flatAlpha >= 1.0f;
    std::uint8_t opaqueBytes[4];
    Store(opaqueBytes, flatValue, 255);
    const int notTopLeft = (q.tl0 ? 0 : 1) | (q.tl1 ? 0 : 2) | (q.tl2 ? 0 : 4);
    // The three edge values step together in one vector, the texel position in another; lane
    // by lane these are the scalar sums.
    const F4 de{q.dw0x, q.dw1x, q.dw2x, 0};
    const F4 dst{q.dsx, q.dtx, 0, 0};
    for (int y = y0; y < y1; ++y) {
        const Vec2 start{xStart + 0.5f, y + 0.5f};
        const float w0 = Edge(q.b, q.c, start), w1 = Edge(q.c, q.a, start),
                    w2 = Edge(q.a, q.b, start);
        F4 e{w0, w1, w2, 0};
        F4 st{(w0 * q.su[0] + w1 * q.su[1] + w2 * q.su[2]) * q.inv - 0.5f,
              (w0 * q.sv[0] + w1 * q.sv[1] + w2 * q.sv[2]) * q.inv - 0.5f, 0, 0};
        for (int x = xStart; x < x0; ++x) {
            e += de;
            if (kTextured)
                st += dst;
        }
        std::uint8_t* px = target + (static_cast<std::size_t>(y) * stride + x0) * 4;
        bool entered = false;
#if defined(BB_RASTER_SSE2)
        if constexpr (kTextured && kFlat) {
            // The row's inside run, its texel positions gathered a chunk at a time and drawn
            // four pixels a step.
            constexpr int kChunk = 64;
            alignas(16) float sx[kChunk], sy[kChunk];
            std::uint8_t* run = px;
            int n = 0;
            const auto flush = [&] {
                int k = 0;
                for (; k + 4 <= n; k += 4) {
                    if (SampleBlend4(tex, q.ca, sx + k, sy + k, run + k * 4))
                        continue;
                    for (int j = k; j < k + 4; ++j)
                        SampleBlend(tex, q.ca, F4{sx[j], sy[j], 0, 0}, run + j * 4);
                }
                for (; k < n; ++k)
                    SampleBlend(tex, q.ca, F4{sx[k], sy[k], 0, 0}, run + k * 4);
                run += n * 4;
                n = 0;
            };
            for (int x = x0; x < x1; ++x, px += 4, e += de) {
                const F4 at = st;
                st += dst;
                if (Outside(e, notTopLeft)) {
                    if (entered)
                        break;
                    continue;
                }
                if (!entered)
                    run = px;
                entered = true;
                sx[n] = at[0], sy[n] = at[1];
                if (++n == kChunk)
                    flush();
            }
            flush();
            continue;
        }
#endif
        for (int x = x0; x < x1; ++x, px += 4, e += de) {
            const F4 at = st;
            if (kTextured)
                st += dst;
            // Adding a step never turns an edge value back, so the inside of a row is one run:
            // past its end nothing more of the row is drawn.
            if (Outside(e, notTopLeft)) {
                if (entered)
                    break;
                continue;
            }
            entered = true;
            if (!kTextured && kFlat) {
                if (opaque)
                    std::memcpy(px, &opaqueBytes, 4);
                else
                    Blend(px, flatValue, flatAlpha);
                continue;
            }
            F4 col = q.ca;
            if (!kFlat) {
                const float l0 = e[0] * q.inv, l1 = e[1] * q.inv, l2 = e[2] * q.inv;
                col = q.ca * l0 + q.cb * l1 + q.cc * l2;
            }
            F4 texel = white;
            if (kTextured && !Sample(tex, at, texel))
                continue;
            const F4 value = texel * col;
            const float alpha = value[3] * (1.0f / 255.0f);
            if (alpha <= 0)
                continue;
            Blend(px, value, std::min(alpha, 1.0f));
        }
    }
}

}  // namespace

SoftRenderer::SoftRenderer(int width, int height) : _maxThreads(BandThreadLimit()) {
    Resize(width, height);
}

void SoftRenderer::SetMaxThreads(int threads) {
    _maxThreads = std::clamp(threads, 1, BandThreadLimit());
}

void SoftRenderer::Resize(int width, int height) {
    _width = std::max(width, 1);
    _height = std::max(height, 1);
    _pixels.assign(static_cast<std::size_t>(_width) * _height * 4, 0);
    _keptValid = false;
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

std::size_t SoftRenderer::PiecesToKeep(const std::vector<DrawPiece>& pieces,
                                       const std::vector<PixelRect>& regions, std::size_t lastKept,
                                       long long screenArea, long long& overpaid) {
    const auto inRegions = [&regions](const PixelRect& r) {
        long long area = 0;
        for (const PixelRect& region : regions) {
            const PixelRect both{std::max(r.x0, region.x0), std::max(r.y0, region.y0),
                                 std::min(r.x1, region.x1), std::min(r.y1, region.y1)};
            area += both.Area();
        }
        return area;
    };
    // Costs in pixels drawn. A piece that changed may still go into the kept frame, which is
    // then drawn again where it was and is, a few layers deep; the pieces above the kept ones
    // are drawn in the regions. A counting label under a board so keeps the board kept, while
    // a run of moving pieces with nothing steady above them is not kept.
    constexpr long long kLayersUnderAChange = 4;
    const std::size_t n = pieces.size();
    std::vector<long long> under(n + 1, 0), above(n + 1, 0);
    for (std::size_t i = 0; i < n; ++i) {
        // Its old bounds are where it changed too; its new ones stand for both.
        const bool moving = pieces[i].unchangedFor < kKeepAfter;
        under[i + 1] = under[i] + (moving ? kLayersUnderAChange * 2 * pieces[i].bounds.Area() : 0);
    }
    for (std::size_t i = n; i-- > 0;)
        above[i] = above[i + 1] + inRegions(pieces[i].bounds);
    const auto cost = [&](std::size_t keep) { return under[keep] + above[keep]; };
    // The cheapest end after a steady piece, found going up: each stretch is taken when the
    // steady pieces in it spare more than its changes cost.
    std::size_t keep = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (pieces[i].unchangedFor >= kKeepAfter && cost(i + 1) <= cost(keep))
            keep = i + 1;
    }
    // Moving the kept frame's end draws it again under every piece between the two ends (most
    // of the screen, often): the last end stays while it costs little more than that spread
    // over a few frames. What staying costs beyond the cheaper end adds up, though: once it
    // reaches what the move draws (the pieces between, once), the end moves. Otherwise a
    // screen that settled with the end too low (a popup that opened under a glowing button)
    // would draw the layers between in every frame for as long as it shows.
    if (lastKept > 0 && lastKept <= n && lastKept != keep) {
        long long between = 0;
        for (std::size_t i = std::min(keep, lastKept); i < std::max(keep, lastKept); ++i)
            between += pieces[i].bounds.Area();
        constexpr long long kFramesToRepay = 16;
        const long long move = 2 * std::min(between, screenArea);
        const long long extra = cost(lastKept) - cost(keep);
        if (extra <= move / kFramesToRepay && overpaid + extra <= move / 2) {
            overpaid += std::max(extra, 0LL);
            return lastKept;
        }
    }
    overpaid = 0;
    return keep;
}

void SoftRenderer::DrawRegionsOverKept(const DrawList& list, const std::vector<PixelRect>& regions,
                                       const std::vector<DrawPiece>& pieces) {
    if (regions.empty())
        return;
    // Where the kept frame ended, when it is of this list's kind and its last piece is still
    // in place.
    std::size_t lastKept = 0;
    if (_keptValid && list.clear == _keptClear && list.clip == _keptClip && !_keptPieces.empty() &&
        _keptPieces.size() <= pieces.size() &&
        pieces[_keptPieces.size() - 1].key == _keptPieces.back().key)
        lastKept = _keptPieces.size();
    if (lastKept == 0)
        _keptEndOverpaid = 0;
    const std::size_t keep =
        PiecesToKeep(pieces, regions, lastKept, 1LL * _width * _height, _keptEndOverpaid);
    _keptUsed = keep;
    if (keep == 0) {
        DrawRegions(list, regions);
        // A whole frame is a kept frame of all its pieces: when they settle, it is brought to
        // the ones kept by drawing it again only where the others are, not redrawn whole. A
        // kept frame made earlier stays what it is, to be brought up to date the same way.
        if (regions.size() == 1 && regions.front() == PixelRect{0, 0, _width, _height}) {
            _kept = _pixels;
            _keptStale.clear();
            _keptPieces = pieces;
            _keptValid = true;
            _keptClear = list.clear;
            _keptClip = list.clip;
        }
        return;
    }
    const PixelRect screen{0, 0, _width, _height};
    const Cut keptEnd = CutAt(list, pieces[keep - 1].endBatch, pieces[keep - 1].endVertex);
    if (!_keptValid || list.clear != _keptClear || !(list.clip == _keptClip) ||
        _kept.size() != _pixels.size()) {
        _kept.resize(_pixels.size());
        _keptStale = {screen};
    } else {
        // The kept frame shows the pieces kept last time; bring it to the first `keep`: drawn
        // again wherever a piece changed, came or went, or, when the only news is more pieces
        // on top, those drawn over it.
        const std::size_t before = _keptPieces.size();
        std::size_t common = 0;
        while (common < before && common < keep && pieces[common].key == _keptPieces[common].key)
            ++common;
        std::vector<PixelRect> changed;
        for (std::size_t i = 0; i < common; ++i) {
            if (pieces[i].hash != _keptPieces[i].hash ||
                !(pieces[i].bounds == _keptPieces[i].bounds)) {
                changed.push_back(_keptPieces[i].bounds);
                changed.push_back(pieces[i].bounds);
            }
        }
        for (std::size_t i = common; i < before; ++i)
            changed.push_back(_keptPieces[i].bounds);
        const bool onTop = common == before && keep > before && before > 0;
        if (!onTop) {
            for (std::size_t i = common; i < keep; ++i)
                changed.push_back(pieces[i].bounds);
        }
        const Cut redrawEnd =
            onTop ? CutAt(list, pieces[before - 1].endBatch, pieces[before - 1].endVertex)
                  : keptEnd;
        // Those places are drawn again only when a region needs them: an end that moves down
        // under most of the screen (a card arriving under the top bar) then costs the card's
        // place, not the whole screen.
        // What is stale already stays apart: merged with the news it would soon count as
        // most of the screen and be drawn again whole.
        changed = MergeRects(std::move(changed), DamageTracker::kMaxRects, screen);
        if (changed.size() == 1 && changed.front() == screen)
            _keptStale = {screen};
        else
            AddKeptStale(changed);
        // Pieces on top drawn over stale places stay stale; the pieces under them are drawn
        // with them there.
        if (onTop && !(_keptStale.size() == 1 && _keptStale.front() == screen))
            DrawPass(list, {screen}, {redrawEnd, keptEnd, _kept.data(), false});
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
        BringKeptUpToDate(list, {x0, y0, x1, y1}, keptEnd);
        for (int y = y0; y < y1; ++y) {
            const std::size_t at = (static_cast<std::size_t>(y) * _width + x0) * 4;
            std::copy_n(_kept.data() + at, static_cast<std::size_t>(x1 - x0) * 4,
                        _pixels.data() + at);
        }
        DrawPass(list, {region}, {keptEnd, {list.batches.size(), 0}, _pixels.data(), false});
    }
}

void SoftRenderer::BringKeptUpToDate(const DrawList& list, const PixelRect& region,
                                     const Cut& keptEnd) {
    std::vector<PixelRect> due, left;
    for (const PixelRect& stale : _keptStale) {
        const PixelRect both{std::max(stale.x0, region.x0), std::max(stale.y0, region.y0),
                             std::min(stale.x1, region.x1), std::min(stale.y1, region.y1)};
        if (both.Empty()) {
            left.push_back(stale);
            continue;
        }
        // The region's rows across the whole stale place: what stays stale is then the bands
        // above and below, and a card moving along its rows finds them drawn. Cutting out
        // only the region would leave pieces that soon have to be merged back into stale.
        due.push_back({stale.x0, both.y0, stale.x1, both.y1});
        const PixelRect rest[] = {{stale.x0, stale.y0, stale.x1, both.y0},
                                  {stale.x0, both.y1, stale.x1, stale.y1}};
        for (const PixelRect& r : rest) {
            if (!r.Empty())
                left.push_back(r);
        }
    }
    if (due.empty())
        return;
    DrawPass(list, due, {{0, 0}, keptEnd, _kept.data(), true});
    _keptStale = std::move(left);
}

void SoftRenderer::AddKeptStale(const std::vector<PixelRect>& rects) {
    _keptStale.insert(_keptStale.end(), rects.begin(), rects.end());
    // Merging only ever widens what is stale, so the bytes stay right either way.
    constexpr std::size_t kMaxStale = 4 * DamageTracker::kMaxRects;
    if (_keptStale.size() > kMaxStale)
        _keptStale =
            MergeRects(std::move(_keptStale), DamageTracker::kMaxRects, {0, 0, _width, _height});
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
    // Corners far off screen (a node scaled up a thousandfold) are held to the clip before
    // they become pixel indices.
    const int xStart = Within(std::floor(std::min({a.x, b.x, c.x})), clip.x0, clip.x1);
    const int x0 = std::max(box.x0, xStart);
    const int y0 = Within(std::floor(std::min({a.y, b.y, c.y})), box.y0, box.y1);
    const int x1 = Within(std::ceil(std::max({a.x, b.x, c.x})) + 1, box.x0, box.x1);
    const int y1 = Within(std::ceil(std::max({a.y, b.y, c.y})) + 1, box.y0, box.y1);
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    Scan q;
    q.a = a, q.b = b, q.c = c;
    q.tl0 = IsTopLeft(b, c), q.tl1 = IsTopLeft(c, a), q.tl2 = IsTopLeft(a, b);
    q.inv = 1.0f / area;
    q.ca = Lanes(pa->color), q.cb = Lanes(pb->color), q.cc = Lanes(pc->color);
    const bool flat = pa->color == pb->color && pb->color == pc->color;
    // Per-pixel steps of the edge functions, and of the attributes they interpolate.
    q.dw0x = -(c.y - b.y), q.dw1x = -(a.y - c.y), q.dw2x = -(b.y - a.y);
    const float tw = tex ? static_cast<float>(tex->Width()) : 0;
    const float th = tex ? static_cast<float>(tex->Height()) : 0;
    q.su[0] = pa->uv.x * tw, q.su[1] = pb->uv.x * tw, q.su[2] = pc->uv.x * tw;
    q.sv[0] = pa->uv.y * th, q.sv[1] = pb->uv.y * th, q.sv[2] = pc->uv.y * th;
    q.dsx = (q.dw0x * q.su[0] + q.dw1x * q.su[1] + q.dw2x * q.su[2]) * q.inv;
    q.dtx = (q.dw0x * q.sv[0] + q.dw1x * q.sv[1] + q.dw2x * q.sv[2]) * q.inv;
    const Texture texture{tex ? tex->Pixels().data() : nullptr, tex ? tex->Width() : 0,
                          tex ? tex->Height() : 0};
    auto* scan = tex ? (flat ? &ScanRows<true, true> : &ScanRows<true, false>)
                     : (flat ? &ScanRows<false, true> : &ScanRows<false, false>);
    scan(q, texture, target, _width, xStart, x0, x1, y0, y1);
}

std::shared_ptr<Bitmap> SoftRenderer::Capture() {
    auto bitmap = std::make_shared<Bitmap>(_width, _height);
    bitmap->MutablePixels() = _pixels;
    bitmap->Touch();
    return bitmap;
}

}  // namespace bb
