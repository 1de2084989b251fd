/*
 * Collects named canvases and, on Write, lays them out in rows ("shelves") on one larger canvas,
 * saved with a JSON list of their rectangles. Add only stores; size, placement and drawing are
 * worked out from scratch inside Write, so the format and decode flags have to be set before it.
 * Write sorts indices rather than the sprites themselves, which lets it place by height and still
 * report in the order of adding. Each sprite is drawn in two steps, a one-pixel rim and then the
 * picture.
 */
#include "atlas.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <numeric>

namespace artgen {

namespace {

constexpr int kPadding = 4;  // pixels between sprites; the outer 1 px repeats the sprite edge
constexpr int kMaxWidth = 2048;

struct Placed {
    std::size_t index;
    int x, y;
};

// Copies each sprite's edge pixels one pixel outwards so that filtered sampling at a sprite's
// border does not pull in its neighbour or transparent padding.
void Extrude(Canvas& atlas, const Canvas& src, int ox, int oy) {
    // Each rim pixel is written exactly once: the two rows take the corners, the two columns only
    // the sides. Blend is source-over, so a second write would make a half-transparent edge denser
    // than the sprite's own.
    const int w = src.Width(), h = src.Height();
    for (int x = -1; x <= w; ++x) {
        const int sx = std::clamp(x, 0, w - 1);
        atlas.Blend(ox + x, oy - 1, src.At(sx, 0), 1.0f);
        atlas.Blend(ox + x, oy + h, src.At(sx, h - 1), 1.0f);
    }
    for (int y = 0; y < h; ++y) {
        atlas.Blend(ox - 1, oy + y, src.At(0, y), 1.0f);
        atlas.Blend(ox + w, oy + y, src.At(w - 1, y), 1.0f);
    }
}

}  // namespace

void Atlas::Add(std::string spriteName, Canvas canvas, Border border) {
    _sprites.push_back({std::move(spriteName), std::move(canvas), border});
}

bool Atlas::Write(const std::string& dir) const {
    std::vector<std::size_t> order(_sprites.size());
    std::iota(order.begin(), order.end(), 0);
    // Tallest first keeps shelves tight; ties by name keep the layout stable.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        // Sprites equal in both height and name keep the order they were added in, because the
        // sort is stable.
        const int ha = _sprites[a].canvas.Height(), hb = _sprites[b].canvas.Height();
        return ha != hb ? ha > hb : _sprites[a].name < _sprites[b].name;
    });
    int widest = 0;
    int area = 0;
    for (const SpriteArt& s : _sprites) {
        widest = std::max(widest, s.canvas.Width() + 2 * kPadding);
        // One padding per sprite is enough for an estimate; space lost at shelf ends is made up by
        // the height, which is fitted after placement.
        area += (s.canvas.Width() + kPadding) * (s.canvas.Height() + kPadding);
    }
    int width = 256;
    while (width < kMaxWidth && (width < widest || width * width < area))
        width *= 2;
    // A lone picture (a full-screen background) keeps its own size.
    if (_sprites.size() == 1)
        width = widest;

    std::vector<Placed> placed;
    int x = kPadding, y = kPadding, shelf = 0;
    for (std::size_t i : order) {
        const Canvas& c = _sprites[i].canvas;
        // The test includes the padding on the right. At width 256, sprites 100 wide go to x = 4
        // and x = 108; a third would need 212 + 100 + 4 = 316 and opens a new shelf.
        if (x + c.Width() + kPadding > width) {
            x = kPadding;
            y += shelf + kPadding;
            shelf = 0;
        }
        placed.push_back({i, x, y});
        x += c.Width() + kPadding;
        shelf = std::max(shelf, c.Height());
    }
    // Doubles to the next power of two that holds the last shelf: 300 needed rows give 512.
    int height = 4;
    while (height < y + shelf + kPadding)
        height *= 2;
    if (_sprites.size() == 1)
        height = y + shelf + kPadding;

    Canvas image(width, height);
    nlohmann::json sprites = nlohmann::json::array();
    // Back to the order of adding, so the JSON does not follow the height sort.
    std::sort(placed.begin(), placed.end(),
              [&](const Placed& a, const Placed& b) { return a.index < b.index; });
    for (const Placed& p : placed) {
        const SpriteArt& s = _sprites[p.index];
        Extrude(image, s.canvas, p.x, p.y);
        image.Blit(s.canvas, p.x, p.y);
        sprites.push_back({{"name", s.name},
                           {"x", p.x},
                           {"y", p.y},
                           {"w", s.canvas.Width()},
                           {"h", s.canvas.Height()},
                           {"border",
                            {{"left", s.border.left},
                             {"right", s.border.right},
                             {"top", s.border.top},
                             {"bottom", s.border.bottom}}}});
    }
    const std::string file = _name + (_jpegQuality > 0 ? ".jpg" : ".png");
    // The image goes first; if it fails, no JSON is written that would point to it.
    if (_jpegQuality > 0 ? !SaveJpeg(image, dir + "/" + file, _jpegQuality)
                         : !SavePng(image, dir + "/" + file))
        return false;
    nlohmann::json doc = {
        {"image", file}, {"width", width}, {"height", height}, {"sprites", sprites}};
    if (_decodeWhenDrawn)
        doc["decode_when_drawn"] = true;
    std::ofstream out(dir + "/" + _name + ".atlas.json", std::ios::binary);
    out << doc.dump(1) << "\n";
    if (!out) {
        std::fprintf(stderr, "artgen: cannot write %s/%s.atlas.json\n", dir.c_str(), _name.c_str());
        return false;
    }
    std::printf("artgen: %s %dx%d, %zu sprites\n", _name.c_str(), width, height, _sprites.size());
    return true;
}

}  // namespace artgen
