/*
 * Turns the scene's graphics into a DrawList of triangles in screen pixels. Build empties the
 * list, collects the graphics in drawing order and, for each one that shows, opens an item, lets
 * AddGraphic add the geometry, cuts it to the clip node if there is one and closes the item.
 * Shapes are laid out in the node's local rectangle, where y points up, and Mapper takes them to
 * pixels; texture v points down, so it is flipped on the way. The working buffers are members, so
 * one SceneDrawer cannot build two lists at once.
 */
#include "platform/render/scene_drawer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/render/fill_geometry.h"
#include "platform/scene/graphic.h"
#include "platform/scene/node.h"
#include "platform/scene/skeletal.h"
#include "platform/scene/text.h"

namespace bb {
namespace {

// Maps points of a node's local rectangle to screen pixels and of its sprite to texture space.
struct Mapper {
    Affine2 localToPixels;
    Vec2 ToPixels(Vec2 local) const { return localToPixels.Apply(local); }
};

// The sprite's area in texture coordinates (origin top-left); the whole texture without one.
Rect SpriteUv(const Sprite* sprite) {
    if (!sprite || !sprite->bitmap || sprite->bitmap->Width() == 0 ||
        sprite->bitmap->Height() == 0) {
        return {0, 0, 1, 1};
    }
    const float w = static_cast<float>(sprite->bitmap->Width());
    const float h = static_cast<float>(sprite->bitmap->Height());
    // A sprite at x 32, 64 wide, in a bitmap 128 wide gives u 0.25 and a width of 0.5.
    return {sprite->rect.x / w, sprite->rect.y / h, sprite->rect.width / w,
            sprite->rect.height / h};
}

Color Modulate(Color c, float alpha) {
    return {c.r, c.g, c.b, c.a * alpha};
}

// An axis-aligned piece of the local rectangle [x0, x1] x [y0, y1] (y up) showing texture
// area [u0, u1] x [v0, v1] (v down).
void AddPiece(DrawList& out, const std::shared_ptr<const Bitmap>& tex, const Mapper& m, float x0,
              float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color color) {
    if (x1 - x0 <= 0 || y1 - y0 <= 0) {
        return;
    }
    const Vec2 pos[4] = {m.ToPixels({x0, y1}), m.ToPixels({x1, y1}), m.ToPixels({x1, y0}),
                         m.ToPixels({x0, y0})};
    const Vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    out.AddQuad(tex, pos, uv, color);
}

// A polygon in the unit square of `rect`, as a fan from its first point.
void AddFan(DrawList& out, const std::shared_ptr<const Bitmap>& tex, const Mapper& m, Rect rect,
            Rect uv, const std::vector<Vec2>& poly, Color color) {
    // Returning before BatchFor keeps an empty fill from opening a batch with nothing in it.
    if (poly.size() < 3) {
        return;
    }
    DrawBatch& batch = out.BatchFor(tex);
    const int base = static_cast<int>(batch.vertices.size());
    for (Vec2 p : poly) {
        const Vec2 local{rect.x + p.x * rect.width, rect.y + p.y * rect.height};
        batch.vertices.push_back(
            {m.ToPixels(local), {uv.x + p.x * uv.width, uv.y + (1 - p.y) * uv.height}, color});
    }
    // The fan needs a convex polygon: 5 points give (0, 1, 2), (0, 2, 3) and (0, 3, 4), each
    // shifted by base.
    for (int i = 1; i + 1 < static_cast<int>(poly.size()); ++i) {
        batch.indices.insert(batch.indices.end(), {base, base + i, base + i + 1});
    }
}

// Fits the sprite's proportions into `rect`, centred. A 50x50 sprite in a 200x100 rectangle has
// ratio 1 against 2, so the width becomes 100 and x moves right by 50. A sprite without area
// leaves `rect` as it is.
Rect PreserveAspect(Rect rect, const Sprite* sprite) {
    if (!sprite || sprite->rect.width <= 0 || sprite->rect.height <= 0) {
        return rect;
    }
    const float spriteRatio = sprite->rect.width / sprite->rect.height;
    const float rectRatio = rect.width / std::max(rect.height, 1e-6f);
    if (spriteRatio > rectRatio) {
        const float h = rect.width / spriteRatio;
        return {rect.x, rect.y + (rect.height - h) / 2, rect.width, h};
    }
    const float w = rect.height * spriteRatio;
    return {rect.x + (rect.width - w) / 2, rect.y, w, rect.height};
}

// Draws nine pieces: corners keep their size, edges stretch along one axis and the middle along
// both. The border holds left, bottom, right and top in x, y, z and w, in sprite pixels; dividing
// by pixelsPerUnit gives local units. The caller must ensure that the sprite has a bitmap.
void AddSliced(DrawList& out, const Sprite& sprite, const Mapper& m, Rect r, Color color) {
    const float ppu = sprite.pixelsPerUnit > 0 ? sprite.pixelsPerUnit : 1;
    float l = sprite.border.x / ppu, b = sprite.border.y / ppu;
    float rt = sprite.border.z / ppu, t = sprite.border.w / ppu;
    // Borders shrink together when the rectangle is smaller than they are.
    if (l + rt > r.width && l + rt > 0) {
        // Borders of 10 and 30 in a width of 20 give k = 0.5, so 5 and 15; the middle column has
        // no width left and AddPiece skips it.
        const float k = r.width / (l + rt);
        l *= k;
        rt *= k;
    }
    if (b + t > r.height && b + t > 0) {
        const float k = r.height / (b + t);
        b *= k;
        t *= k;
    }
    const float bw = static_cast<float>(sprite.bitmap->Width());
    const float bh = static_cast<float>(sprite.bitmap->Height());
    const Rect s = sprite.rect;
    const float xs[4] = {r.x, r.x + l, r.x + r.width - rt, r.x + r.width};
    const float ys[4] = {r.y, r.y + b, r.y + r.height - t, r.y + r.height};
    // These use the unshrunk borders, so a shrunken corner shows its whole picture squeezed, not
    // cut off.
    const float us[4] = {s.x / bw, (s.x + sprite.border.x) / bw,
                         (s.x + s.width - sprite.border.z) / bw, (s.x + s.width) / bw};
    // Texture rows run top-down, so the bottom of the rectangle is the sprite's last row.
    const float vs[4] = {(s.y + s.height) / bh, (s.y + s.height - sprite.border.y) / bh,
                         (s.y + sprite.border.w) / bh, s.y / bh};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Row 0 is the bottom one and AddPiece takes the upper v first, hence vs[row + 1]
            // before vs[row].
            AddPiece(out, sprite.bitmap, m, xs[col], ys[row], xs[col + 1], ys[row + 1], us[col],
                     vs[row + 1], us[col + 1], vs[row], color);
        }
    }
}

void AddImage(DrawList& out, const Image& image, const Mapper& m, Rect rect, float alpha) {
    const Sprite* sprite = image.GetSprite().get();
    // Null gives a plain colour fill. A non-null tex also proves that sprite is non-null, which
    // the Sliced case relies on.
    const std::shared_ptr<const Bitmap> tex =
        sprite && sprite->bitmap && sprite->bitmap->Width() > 0 ? sprite->bitmap : nullptr;
    const Color color = Modulate(image.GetColor(), alpha);
    const Rect uv = SpriteUv(tex ? sprite : nullptr);
    switch (image.Type()) {
        case ImageType::Filled:
            if (image.PreserveAspect())
                rect = PreserveAspect(rect, sprite);
            AddFan(out, tex, m, rect, uv,
                   FillPolygon(image.GetFillMethod(), image.FillOrigin(), image.FillClockwise(),
                               image.FillAmount()),
                   color);
            return;
        case ImageType::Sliced:
        case ImageType::Tiled:
            // Without a texture or a border, both types drop to the single stretched quad at the
            // end.
            if (tex && sprite->HasBorder()) {
                AddSliced(out, *sprite, m, rect, color);
                return;
            }
            break;
        case ImageType::Simple:
            if (image.PreserveAspect())
                rect = PreserveAspect(rect, sprite);
            break;
    }
    AddPiece(out, tex, m, rect.x, rect.y, rect.x + rect.width, rect.y + rect.height, uv.x, uv.y,
             uv.x + uv.width, uv.y + uv.height, color);
}

void AddRawImage(DrawList& out, const RawImage& raw, const Mapper& m, Rect rect, float alpha) {
    const auto& tex = raw.Texture();
    const Rect uv = raw.UvRect();  // origin bottom-left
    // AddPiece takes the top v first, counted downwards: a UvRect with y 0 and height 0.25, the
    // bottom quarter, becomes v 0.75 to 1.
    AddPiece(out, tex && tex->Width() > 0 ? tex : nullptr, m, rect.x, rect.y, rect.x + rect.width,
             rect.y + rect.height, uv.x, 1 - (uv.y + uv.height), uv.x + uv.width, 1 - uv.y,
             Modulate(raw.GetColor(), alpha));
}

void AddSkeletal(DrawList& out, const Skeletal& skeletal, const Mapper& m, Rect rect, float alpha) {
    const Sprite* sprite = skeletal.GetSprite().get();
    if (!sprite || !sprite->bitmap || sprite->bitmap->Width() == 0) {
        return;
    }
    // A clip mixing out after ClearTrack fades the picture with it.
    float mix = 1;
    const auto tracks = skeletal.TrackStates();
    if (!tracks.empty()) {
        // The strongest track decides: alphas 0.25 and 0.6 give 0.6. With no tracks mix stays 1
        // and the sprite shows at its own alpha.
        mix = 0;
        for (const auto& t : tracks)
            mix = std::max(mix, t.alpha);
    }
    const Rect uv = SpriteUv(sprite);
    AddPiece(out, sprite->bitmap, m, rect.x, rect.y, rect.x + rect.width, rect.y + rect.height,
             uv.x, uv.y, uv.x + uv.width, uv.y + uv.height,
             Modulate(skeletal.GetColor(), alpha * mix));
}

// The pixel area of `clip`'s rectangle (its bounding box on screen).
Rect ClipArea(const Node& clip, const ViewTransform& view) {
    const Mapper m{view.toPixels * clip.WorldMatrix()};
    const Rect r = clip.LocalRect();
    const Vec2 corners[4] = {m.ToPixels({r.x, r.y}), m.ToPixels({r.x + r.width, r.y}),
                             m.ToPixels({r.x + r.width, r.y + r.height}),
                             m.ToPixels({r.x, r.y + r.height})};
    // Minima and maxima over all four corners allow for the y flip and for rotation: a 100-pixel
    // square turned by 45 degrees gives a box about 141 wide.
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

DrawVertex Lerp(const DrawVertex& a, const DrawVertex& b, float t) {
    const auto mix = [t](float u, float v) { return u + (v - u) * t; };
    return {{mix(a.position.x, b.position.x), mix(a.position.y, b.position.y)},
            {mix(a.uv.x, b.uv.x), mix(a.uv.y, b.uv.y)},
            {mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b),
             mix(a.color.a, b.color.a)}};
}

// Cuts the triangles of `batch` from index `from` on to `area`: triangles inside stay as they
// are, those outside go, the rest are clipped edge by edge (texture coordinates and colours
// follow) and fanned again. The triangles before `from` stay where they are: a batch holds
// many clipped items (the balls under the board's mask), and copying them again for each
// made a frame's build grow with the square of their number.
void ClipTriangles(DrawBatch& batch, std::size_t from, Rect area, ClipScratch& scratch) {
    const float x0 = area.x, x1 = area.x + area.width, y0 = area.y, y1 = area.y + area.height;
    // Signed distances inside each of the four edges.
    const auto distance = [&](const DrawVertex& v, int edge) {
        switch (edge) {
            case 0:
                return v.position.x - x0;
            case 1:
                return x1 - v.position.x;
            case 2:
                return v.position.y - y0;
            default:
                return y1 - v.position.y;
        }
    };
    from = std::min(from, batch.indices.size());
    std::vector<int>& tail = scratch.tail;
    // The indices to cut are copied out first, because kept is the same vector and is refilled
    // from `from` on.
    tail.assign(batch.indices.begin() + static_cast<std::ptrdiff_t>(from), batch.indices.end());
    std::vector<int>& kept = batch.indices;
    kept.resize(from);
    std::vector<DrawVertex>& poly = scratch.poly;
    std::vector<DrawVertex>& next = scratch.next;
    for (std::size_t i = 0; i + 2 < tail.size(); i += 3) {
        const int tri[3] = {tail[i], tail[i + 1], tail[i + 2]};
        bool inside = true, outside = false;
        // One edge with all three corners behind it rejects the triangle; all corners inside all
        // four edges keep it whole. A corner exactly on an edge counts as inside. A triangle that
        // passes neither test is cut below, where it may still vanish.
        for (int edge = 0; edge < 4 && !outside; ++edge) {
            int in = 0;
            for (int v : tri)
                in += distance(batch.vertices[static_cast<std::size_t>(v)], edge) >= 0 ? 1 : 0;
            inside = inside && in == 3;
            outside = in == 0;
        }
        if (outside)
            continue;
        if (inside) {
            kept.insert(kept.end(), tri, tri + 3);
            continue;
        }
        poly.clear();
        for (int v : tri)
            poly.push_back(batch.vertices[static_cast<std::size_t>(v)]);
        // Each pass cuts by one edge, reading poly and writing next. A convex polygon gains at
        // most one point per edge, so a triangle ends with 7 at most, and it stays convex for the
        // fan below.
        for (int edge = 0; edge < 4 && poly.size() >= 3; ++edge) {
            next.clear();
            for (std::size_t k = 0; k < poly.size(); ++k) {
                const DrawVertex& a = poly[(k + poly.size() - 1) % poly.size()];
                const DrawVertex& b = poly[k];
                const float da = distance(a, edge), db = distance(b, edge);
                // The ends lie on different sides, so da - db cannot be zero. With da = 3 and db =
                // -1 the crossing is at t = 0.75 from a to b.
                if ((da >= 0) != (db >= 0))
                    next.push_back(Lerp(a, b, da / (da - db)));
                if (db >= 0)
                    next.push_back(b);
            }
            poly.swap(next);
        }
        if (poly.size() < 3)
            continue;
        // The cut shape gets vertices of its own. The old ones stay even if unused, since other
        // triangles may share them and removing them would shift later indices.
        const int base = static_cast<int>(batch.vertices.size());
        batch.vertices.insert(batch.vertices.end(), poly.begin(), poly.end());
        for (int k = 1; k + 1 < static_cast<int>(poly.size()); ++k)
            kept.insert(kept.end(), {base, base + k, base + k + 1});
    }
}

}  // namespace

void SceneDrawer::AddGraphic(const OrderedGraphic& item, const ViewTransform& view, float textScale,
                             DrawList& out) {
    const Mapper m{view.toPixels * item.node->WorldMatrix()};
    const Rect rect = item.node->LocalRect();
    if (auto* image = dynamic_cast<const Image*>(item.graphic)) {
        AddImage(out, *image, m, rect, item.groupAlpha);
    } else if (auto* text = dynamic_cast<const Text*>(item.graphic)) {
        const TextRaster& raster = _texts.Get(*text, {rect.width, rect.height}, textScale);
        if (raster.bitmap) {
            const Rect p = raster.placement;
            // The placement counts down from the rectangle's top while local y goes up: with
            // rect.y -50, height 100, p.y 10 and p.height 20 the piece spans y 20 to 40.
            const float top = rect.y + rect.height - p.y;
            // White leaves the raster's own colours as they are; only the alpha is applied.
            AddPiece(out, raster.bitmap, m, rect.x + p.x, top - p.height, rect.x + p.x + p.width,
                     top, 0, 0, 1, 1, {1, 1, 1, text->Alpha() * item.groupAlpha});
        }
    } else if (auto* raw = dynamic_cast<const RawImage*>(item.graphic)) {
        AddRawImage(out, *raw, m, rect, item.groupAlpha);
    } else if (auto* skeletal = dynamic_cast<const Skeletal*>(item.graphic)) {
        AddSkeletal(out, *skeletal, m, rect, item.groupAlpha);
    }
}

void SceneDrawer::Build(const ViewTransform& view, float textScale, DrawList& out) {
    out.Clear();
    out.clear = _clear;
    out.clip = view.clip;
    CollectGraphics(_graphics);
    for (const OrderedGraphic& item : _graphics) {
        if (item.groupAlpha <= 0)
            continue;
        // The component's address is the key: it stays the same from frame to frame while the
        // component lives, as damage tracking needs.
        out.BeginItem(reinterpret_cast<std::uintptr_t>(item.graphic));
        const std::size_t batches = out.batches.size();
        // Marks where this graphic's indices begin if it extends the current last batch. Triangles
        // before that belong to earlier graphics, which may have another clip or none.
        const std::size_t from = batches > 0 ? out.batches.back().indices.size() : 0;
        AddGraphic(item, view, textScale, out);
        if (item.clip != nullptr) {
            const Rect area = ClipArea(*item.clip, view);
            // With 2 batches beforehand and 30 indices in the last, batch 1 is cut from index 30
            // on and a newly opened batch 2 from 0.
            for (std::size_t b = batches > 0 ? batches - 1 : 0; b < out.batches.size(); ++b)
                ClipTriangles(out.batches[b], b + 1 == batches ? from : 0, area, _clipScratch);
        }
        // The item is closed only after clipping, because clipping appends vertices that must fall
        // inside the item's range.
        out.EndItem();
    }
    // The batches share ownership of their textures, so whatever _texts lets go of here, the
    // bitmaps this list draws stay alive.
    _texts.Purge();
}

void SceneDrawer::Build(DrawList& out) {
    const Screen& screen = Screen::Instance();
    Build(screen.View(), screen.Fit().scale, out);
}

}  // namespace bb
