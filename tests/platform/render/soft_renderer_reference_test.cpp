// The software renderer against a plain per-pixel rasteriser written the obvious way: one
// pixel at a time, scalar floats, every step spelled out. The renderer's fast paths (vector
// lanes, opaque fills, skipped transparent texels) must give exactly its bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/render/soft/soft_renderer.h"

using namespace bb;

namespace {

// Draw walks the batches, Triangle finds the covered pixels, Sample reads the texture and Blend
// writes the result. The comparison is byte for byte and float sums depend on their order, so
// regrouping an expression here can change a rounding and with it the outcome.
class PlainRasteriser {
  public:
    PlainRasteriser(int w, int h) : _w(w), _h(h), _px(static_cast<std::size_t>(w) * h * 4) {}

    // Returns the rasteriser's own buffer, which the next Draw overwrites.
    const std::vector<std::uint8_t>& Draw(const DrawList& list) {
        // Clamps to 0..1 and rounds to the nearest byte: 0.05 gives 12.75 and becomes 13.
        const auto byte = [](float v) {
            return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
        };
        // The clear comes before any clip is worked out and covers the whole buffer, so pixels
        // outside the clip keep the clear colour.
        for (std::size_t i = 0; i < _px.size(); i += 4) {
            _px[i] = byte(list.clear.r), _px[i + 1] = byte(list.clear.g);
            _px[i + 2] = byte(list.clear.b), _px[i + 3] = byte(list.clear.a);
        }
        Box clip{0, 0, _w, _h};
        // A clip without a positive width and height counts as no clip, not as an empty one.
        if (list.clip.width > 0 && list.clip.height > 0)
            clip = Narrow(clip, list.clip);
        for (const DrawBatch& batch : list.batches) {
            const Bitmap* tex = batch.texture.get();
            // A texture without pixels drops its batch, whereas a batch with no texture at all is
            // drawn in its vertex colours.
            if (tex && (tex->Width() == 0 || tex->Height() == 0 || !tex->HasPixels()))
                continue;
            const Box box =
                batch.clip.width > 0 && batch.clip.height > 0 ? Narrow(clip, batch.clip) : clip;
            const int n = static_cast<int>(batch.vertices.size());
            // Comparing i + 2 with the size leaves out one or two leftover indices and holds for
            // an empty list.
            for (std::size_t i = 0; i + 2 < batch.indices.size(); i += 3) {
                const int a = batch.indices[i], b = batch.indices[i + 1], c = batch.indices[i + 2];
                // A bad index costs just its own triangle and is caught before the vertices are
                // read.
                if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n)
                    continue;
                Triangle(tex, batch.vertices[a], batch.vertices[b], batch.vertices[c], box);
            }
        }
        return _px;
    }

  private:
    // Pixel bounds, half open: x0 and y0 are inside, x1 and y1 are the first ones outside.
    struct Box {
        int x0, y0, x1, y1;
    };
    // Rounds the rectangle's edges to whole pixels and clamps them into the box, so the result can
    // shrink but not grow. A left edge of 10.4 becomes 10, and with a width of 140.2 the right
    // edge, 150.6, becomes 151. A rectangle wholly outside collapses onto the box's border and
    // comes out empty.
    static Box Narrow(const Box& box, const Rect& r) {
        const auto edge = [](float v, int lo, int hi) {
            return std::clamp(static_cast<int>(std::floor(v + 0.5f)), lo, hi);
        };
        Box out{edge(r.x, box.x0, box.x1), edge(r.y, box.y0, box.y1),
                edge(r.x + r.width, box.x0, box.x1), edge(r.y + r.height, box.y0, box.y1)};
        out.x1 = std::max(out.x1, out.x0);
        out.y1 = std::max(out.y1, out.y0);
        return out;
    }
    // Twice the signed area of the triangle a, b, p. It is zero for a point on the line through a
    // and b, and its sign tells the side: (0,0), (10,0) and (0,10) give 100.
    static float Edge(Vec2 a, Vec2 b, Vec2 p) {
        return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    }
    // Expects the winding that makes the area positive, with y growing downwards. A top edge then
    // runs to the right and a left edge runs upwards. Two triangles walk a shared edge in opposite
    // directions, so one of them owns the pixel centres lying on it.
    static bool TopLeft(Vec2 a, Vec2 b) {
        const float dx = b.x - a.x, dy = b.y - a.y;
        return (dy == 0 && dx > 0) || dy < 0;
    }
    // There is no clamp, so v must already lie between 0 and just under 255.5.
    static std::uint8_t Round(float v) { return static_cast<std::uint8_t>(v + 0.5f); }

    // Alpha-weighted bilinear texel, (r, g, b, a) with a the weighted alpha sum.
    static std::array<float, 4> Sample(const Bitmap& tex, float x, float y) {
        // x and y are in texels, with texel centres at whole numbers. Outside the texture both
        // neighbours clamp to the border texel: x = -0.3 has the floor -1, and columns -1 and 0
        // both become 0.
        const int w = tex.Width(), h = tex.Height();
        const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
        const float tx = x - ix, ty = y - iy;
        const int xs[2] = {std::clamp(ix, 0, w - 1), std::clamp(ix + 1, 0, w - 1)};
        const int ys[2] = {std::clamp(iy, 0, h - 1), std::clamp(iy + 1, 0, h - 1)};
        const float wx[2] = {1 - tx, tx}, wy[2] = {1 - ty, ty};
        const std::uint8_t* p[4];
        float a[4];
        // k % 2 picks the column and k / 2 the row, so k runs left to right through the upper row,
        // then the lower.
        for (int k = 0; k < 4; ++k) {
            p[k] = &tex.Pixels()[(static_cast<std::size_t>(ys[k / 2]) * w + xs[k % 2]) * 4];
            a[k] = p[k][3] * (wx[k % 2] * wy[k / 2]);
        }
        // No visible texel contributes here, and the division below would be by zero.
        const float sum = a[0] + a[1] + a[2] + a[3];
        if (sum <= 0)
            return {0, 0, 0, 0};
        // Dividing by the alpha sum keeps the colour of transparent texels out. Halfway between
        // opaque white and transparent black, the weights are 127.5 and 0, so the colour stays 255
        // with alpha 127.5.
        const float inv = 1.0f / sum;
        std::array<float, 4> out{0, 0, 0, sum};
        for (int c = 0; c < 3; ++c)
            out[c] = (p[0][c] * a[0] + p[1][c] * a[1] + p[2][c] * a[2] + p[3][c] * a[3]) * inv;
        return out;
    }

    // Draws colour v, in 0..255 and not multiplied by alpha, over the stored pixel. The caller
    // passes an alpha above 0 and at most 1, which keeps outA above zero in the last branch.
    void Blend(std::uint8_t* px, const float v[3], float a) {
        if (a >= 1) {
            px[0] = Round(v[0]), px[1] = Round(v[1]), px[2] = Round(v[2]), px[3] = 255;
        } else if (px[3] == 255) {
            const float keep = 1 - a;
            for (int c = 0; c < 3; ++c)
                px[c] = Round(v[c] * a + px[c] * keep);
        } else {
            // The stored pixel is translucent, so both alphas count. A stored 102 is 0.4, and
            // drawing 0.75 over it gives 0.75 + 0.4 x 0.25 = 0.85, stored as 217. The colour is
            // divided by that alpha again because the buffer holds it unmultiplied.
            const float da = px[3] / 255.0f;
            const float outA = a + da * (1 - a);
            const float keep = da * (1 - a);
            const float inv = 1.0f / outA;
            for (int c = 0; c < 3; ++c)
                px[c] = Round((v[c] * a + px[c] * keep) * inv);
            px[3] = Round(outA * 255.0f);
        }
    }

    void Triangle(const Bitmap* tex, const DrawVertex& va, const DrawVertex& vb,
                  const DrawVertex& vc, const Box& box) {
        const DrawVertex *pa = &va, *pb = &vb, *pc = &vc;
        float area = Edge(pa->position, pb->position, pc->position);
        // Degenerate and non-finite triangles stop here, before 1 / area and the conversions to
        // int.
        if (area == 0 || !std::isfinite(area))
            return;
        // Swapping the vertex pointers carries colour and uv along with the position. From here
        // on, a point inside has no negative edge value.
        if (area < 0)
            std::swap(pb, pc), area = -area;
        const Vec2 a = pa->position, b = pb->position, c = pc->position;
        // Besides bounding the work, this is where the running sums of a row begin, so moving it
        // can change their rounding.
        const int xStart =
            std::max(box.x0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int y0 = std::max(box.y0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int x1 = std::min(box.x1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))) + 1);
        const int y1 = std::min(box.y1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))) + 1);
        // Entry k belongs to the edge opposite vertex k, as in w and dwx, so w[k] / area is the
        // weight of vertex k.
        const bool tl[3] = {TopLeft(b, c), TopLeft(c, a), TopLeft(a, b)};
        const float inv = 1.0f / area;
        const Color col3[3] = {pa->color, pb->color, pc->color};
        // One colour is used as it is, since the three weights need not add up to exactly 1 in
        // floats and could shift a byte.
        const bool flat = col3[0] == col3[1] && col3[1] == col3[2];
        // How much each edge value changes when x grows by one pixel.
        const float dwx[3] = {-(c.y - b.y), -(a.y - c.y), -(b.y - a.y)};
        const float tw = tex ? static_cast<float>(tex->Width()) : 0;
        const float th = tex ? static_cast<float>(tex->Height()) : 0;
        const float su[3] = {pa->uv.x * tw, pb->uv.x * tw, pc->uv.x * tw};
        const float sv[3] = {pa->uv.y * th, pb->uv.y * th, pc->uv.y * th};
        const float dsx = (dwx[0] * su[0] + dwx[1] * su[1] + dwx[2] * su[2]) * inv;
        const float dtx = (dwx[0] * sv[0] + dwx[1] * sv[1] + dwx[2] * sv[2]) * inv;
        for (int y = y0; y < y1; ++y) {
            // Coverage is tested at pixel centres. The edge values start afresh in each row, so
            // rounding errors from the steps don't pass from one row to the next.
            const Vec2 start{xStart + 0.5f, y + 0.5f};
            float w[3] = {Edge(b, c, start), Edge(c, a, start), Edge(a, b, start)};
            // The half texel taken off puts texel centres at whole numbers, as Sample expects.
            float s = (w[0] * su[0] + w[1] * su[1] + w[2] * su[2]) * inv - 0.5f;
            float t = (w[0] * sv[0] + w[1] * sv[1] + w[2] * sv[2]) * inv - 0.5f;
            for (int x = xStart; x < x1; ++x) {
                bool inside = true;
                for (int k = 0; k < 3; ++k)
                    inside = inside && !(w[k] < 0) && !(w[k] == 0 && !tl[k]);
                if (inside) {
                    Color col = col3[0];
                    if (!flat) {
                        const float l0 = w[0] * inv, l1 = w[1] * inv, l2 = w[2] * inv;
                        col = {col3[0].r * l0 + col3[1].r * l1 + col3[2].r * l2,
                               col3[0].g * l0 + col3[1].g * l1 + col3[2].g * l2,
                               col3[0].b * l0 + col3[1].b * l1 + col3[2].b * l2,
                               col3[0].a * l0 + col3[1].a * l1 + col3[2].a * l2};
                    }
                    // Without a texture, opaque white stands in, and the result is the vertex
                    // colour scaled to 0..255.
                    const auto texel =
                        tex ? Sample(*tex, s, t) : std::array<float, 4>{255, 255, 255, 255};
                    const float alpha = texel[3] * col.a * (1.0f / 255.0f);
                    const float v[3] = {texel[0] * col.r, texel[1] * col.g, texel[2] * col.b};
                    if (alpha > 0)
                        Blend(&_px[(static_cast<std::size_t>(y) * _w + x) * 4], v,
                              std::min(alpha, 1.0f));
                }
                // These steps run for uncovered pixels too; skipping them would leave the sums
                // behind x.
                for (int k = 0; k < 3; ++k)
                    w[k] += dwx[k];
                s += dsx, t += dtx;
            }
        }
    }

    int _w, _h;
    std::vector<std::uint8_t> _px;
};

// A texture with opaque, translucent and fully transparent texels, no two alike.
std::shared_ptr<Bitmap> Patchwork(int w, int h) {
    auto bitmap = std::make_shared<Bitmap>(w, h);
    auto& px = bitmap->MutablePixels();
    // The casts wrap modulo 256, so at i = 7 red is 259 - 256 = 3. Alpha is 0 at multiples of 5,
    // 255 at the remaining multiples of 3 and i * 23 elsewhere: 92 at i = 4, and 299 - 256 = 43 at
    // i = 13.
    for (int i = 0; i < w * h; ++i) {
        px[i * 4] = static_cast<std::uint8_t>(i * 37);
        px[i * 4 + 1] = static_cast<std::uint8_t>(255 - i * 11);
        px[i * 4 + 2] = static_cast<std::uint8_t>(i * 5 + 60);
        px[i * 4 + 3] = static_cast<std::uint8_t>(i % 5 == 0 ? 0 : i % 3 == 0 ? 255 : i * 23);
    }
    bitmap->Touch();
    return bitmap;
}

void Quad(DrawList& list, const std::shared_ptr<Bitmap>& tex, Vec2 a, Vec2 b, Vec2 c, Vec2 d,
          Color color, Rect uvRect = {0, 0, 1, 1}) {
    // The corners go round the shape from the one that takes the uv rectangle's origin. That
    // rectangle may reach outside 0..1.
    const Vec2 pos[4] = {a, b, c, d};
    const Vec2 uv[4] = {{uvRect.x, uvRect.y},
                        {uvRect.x + uvRect.width, uvRect.y},
                        {uvRect.x + uvRect.width, uvRect.y + uvRect.height},
                        {uvRect.x, uvRect.y + uvRect.height}};
    list.AddQuad(tex, pos, uv, color);
}

// A rectangle turned by `turn` radians about its centre.
void Turned(DrawList& list, const std::shared_ptr<Bitmap>& tex, Vec2 centre, Vec2 half, float turn,
            Color color) {
    Vec2 p[4];
    const float cs = std::cos(turn), sn = std::sin(turn);
    const Vec2 corner[4] = {
        {-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
    for (int i = 0; i < 4; ++i)
        p[i] = {centre.x + corner[i].x * cs - corner[i].y * sn,
                centre.y + corner[i].x * sn + corner[i].y * cs};
    Quad(list, tex, p[0], p[1], p[2], p[3], color);
}

}  // namespace

TEST(SoftRendererReference, GivesThePlainRasterisersBytes) {
    // Both sizes are odd, so a full row does not divide evenly into an even number of vector
    // lanes.
    constexpr int kW = 173, kH = 131;
    const auto small = Patchwork(7, 5);      // stretched many times over
    const auto large = Patchwork(300, 240);  // squeezed into fewer pixels
    struct Case {
        const char* what;
        std::function<void(DrawList&)> build;
    };
    const std::vector<Case> cases = {
        {"opaque and translucent fills over each other",
         [](DrawList& l) {
             Quad(l, nullptr, {0, 0}, {kW, 0}, {kW, kH}, {0, kH}, {0.1f, 0.2f, 0.3f, 1});
             Quad(l, nullptr, {10, 10}, {90, 10}, {90, 70}, {10, 70}, {1, 0.5f, 0, 0.37f});
             // These edges run exactly through pixel centres, so ownership decides: the left and
             // top edges are in, the right and bottom ones out, which leaves columns 40 to 119 and
             // rows 30 to 99.
             Quad(l, nullptr, {40.5f, 30.5f}, {120.5f, 30.5f}, {120.5f, 100.5f}, {40.5f, 100.5f},
                  {0.2f, 0.9f, 0.4f, 1});
             Quad(l, nullptr, {0, 0}, {20, 0}, {20, 20}, {0, 20}, {1, 1, 1, 0});
         }},
        {"sub-pixel edges, slivers and shared diagonals",
         [](DrawList& l) {
             Turned(l, nullptr, {60.3f, 50.7f}, {40.2f, 3.1f}, 0.31f, {0.9f, 0.1f, 0.5f, 0.8f});
             Turned(l, nullptr, {90.5f, 60.5f}, {0.4f, 50}, 1.2f, {0.3f, 0.8f, 0.2f, 1});
             Turned(l, nullptr, {120.25f, 80.75f}, {30, 30}, 0.7853982f, {1, 1, 0, 0.5f});
             // The centres of row 100 lie on the bottom edge, which does not own them, so this
             // quad covers no pixel.
             Quad(l, nullptr, {5.5f, 100}, {60.5f, 100}, {60.5f, 100.5f}, {5.5f, 100.5f},
                  {0, 0, 1, 1});
         }},
        {"scaled and turned textures, uv outside the texture, tints",
         [&](DrawList& l) {
             Quad(l, large, {0, 0}, {kW, 0}, {kW, kH}, {0, kH}, {1, 1, 1, 1});
             Quad(l, small, {13.3f, 7.9f}, {150.2f, 11.1f}, {140.7f, 120.4f}, {9.6f, 118.2f},
                  {0.8f, 0.9f, 1, 0.75f});
             Turned(l, small, {100, 40}, {45, 25}, -0.4f, {1, 0.6f, 0.6f, 1});
             // u runs from -0.3 to 1.3 and v from -0.2 to 1.3, so the border texels repeat around
             // the picture.
             Quad(l, large, {20, 60}, {70, 60}, {70, 125}, {20, 125}, {1, 1, 1, 1},
                  {-0.3f, -0.2f, 1.6f, 1.5f});
             Quad(l, small, {80, 80}, {82, 80}, {82, 130}, {80, 130}, {1, 1, 1, 0.5f});
         }},
        {"colours that vary over a triangle",
         [&](DrawList& l) {
             DrawBatch& b = l.BatchFor(nullptr);
             b.vertices = {{{3.2f, 4.7f}, {0, 0}, {1, 0, 0, 1}},
                           {{170.1f, 20.3f}, {0, 0}, {0, 1, 0, 0.2f}},
                           {{60.6f, 128.9f}, {0, 0}, {0, 0, 1, 0.9f}}};
             b.indices = {0, 1, 2};
             DrawBatch& t = l.BatchFor(small);
             t.vertices = {{{150, 5}, {0, 0}, {1, 1, 1, 0}},
                           {{20, 60}, {1, 0.2f}, {1, 0.5f, 0.2f, 1}},
                           {{160, 125}, {0.4f, 1}, {0.3f, 0.3f, 1, 0.6f}}};
             t.indices = {0, 1, 2};
         }},
        {"clips of the list and of a batch, triangles past the screen",
         [&](DrawList& l) {
             l.clip = {10.4f, 6.6f, 140.2f, 110.3f};
             Quad(l, small, {-50, -40}, {kW + 60.0f, -30}, {kW + 40.0f, kH + 50.0f},
                  {-30, kH + 20.0f}, {1, 1, 1, 0.9f});
             DrawBatch clipped;
             clipped.texture = large;
             // Halves round up, so this clip becomes columns 31 to 80 and rows 21 to 80, inside
             // the list's own clip.
             clipped.clip = {30.5f, 20.5f, 50, 60};
             clipped.vertices = {{{0, 0}, {0, 0}, {1, 1, 1, 1}},
                                 {{kW, 0}, {1, 0}, {1, 1, 1, 1}},
                                 {{kW, kH}, {1, 1}, {1, 1, 1, 1}}};
             clipped.indices = {0, 1, 2};
             l.batches.push_back(clipped);
             Turned(l, nullptr, {150, 100}, {60, 10}, 0.2f, {0.5f, 0.5f, 1, 0.7f});
         }},
    };
    // The opaque clear exercises blending onto alpha 255, and the other one, stored as alpha 102,
    // blending onto translucent pixels.
    for (const Color clear : {Color{0.05f, 0.1f, 0.2f, 1}, Color{0.3f, 0.2f, 0.1f, 0.4f}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (clear.a < 1 ? ", onto a translucent clear" : ""));
            DrawList list;
            list.clear = clear;
            c.build(list);
            PlainRasteriser plain(kW, kH);
            SoftRenderer soft(kW, kH);
            // One thread keeps the split into bands out of this comparison.
            soft.SetMaxThreads(1);
            soft.Draw(list);
            const auto& want = plain.Draw(list);
            // Counts bytes, not pixels, and gives one failure per case instead of one for each
            // differing byte.
            long long differing = 0;
            for (std::size_t i = 0; i < want.size(); ++i)
                differing += want[i] != soft.Pixels()[i];
            EXPECT_EQ(differing, 0);
        }
    }
}
