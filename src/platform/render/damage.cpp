#include "platform/render/damage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace bb {
namespace {

// Above this share of the screen one full redraw is cheaper than many pieces.
constexpr double kFullScreenShare = 0.7;

// FNV-1a's step over eight bytes at a time: a frame hashes every vertex of the list, and a
// byte at a time made that a long chain of multiplications. Each step is a bijection of the
// state, so one changed word always changes the hash.
struct Hasher {
    std::uint64_t h = 1469598103934665603ull;
    void Add(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (; n >= 8; n -= 8, p += 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            h = (h ^ word) * 1099511628211ull;
        }
        for (; n > 0; --n, ++p) {
            h ^= *p;
            h *= 1099511628211ull;
        }
    }
    template <typename T>
    void Add(const T& v) {
        Add(&v, sizeof v);
    }
};

PixelRect Union(const PixelRect& a, const PixelRect& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Strict comparisons: rectangles that only share an edge, such as x 0 to 10 and x 10 to 20, do not
// overlap.
bool Overlap(const PixelRect& a, const PixelRect& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// Inputs that do not meet give a result whose end is not above its start on some axis.
PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// The hash shared by all pieces with nothing visible, so their hidden content cannot make them
// differ between frames.
constexpr std::uint64_t kInvisible = 0x9E3779B97F4A7C15ull;

// Hash and pixel bounds of the vertices [first, end) of one stretch of batches.
struct Piece {
    std::uint64_t hash;
    PixelRect bounds;
};

// Per batch, which vertices a triangle uses: clipping leaves the cut-away ones in place, and
// only what is drawn may damage the screen. One flat table whose storage the tracker keeps.
struct Referenced {
    std::vector<std::uint8_t>& flags;
    std::vector<std::size_t>& start;  // of each batch's vertices in `flags`

    void Mark(const DrawList& list) {
        start.resize(list.batches.size());
        std::size_t total = 0;
        for (std::size_t b = 0; b < list.batches.size(); ++b) {
            start[b] = total;
            total += list.batches[b].vertices.size();
        }
        flags.assign(total, 0);
        for (std::size_t b = 0; b < list.batches.size(); ++b) {
            const DrawBatch& batch = list.batches[b];
            std::uint8_t* used = flags.data() + start[b];
            for (int i : batch.indices) {
                if (i >= 0 && static_cast<std::size_t>(i) < batch.vertices.size())
                    used[i] = 1;
            }
        }
    }
    bool Used(std::size_t batch, std::size_t vertex) const { return flags[start[batch] + vertex]; }
};

Piece Measure(const DrawList& list, const Referenced& used, std::size_t firstBatch,
              std::size_t firstVertex, std::size_t lastBatch, std::size_t endVertex,
              const PixelRect& screen) {
    Hasher hasher;
    bool visible = false;
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (std::size_t b = firstBatch; b <= lastBatch && b < list.batches.size(); ++b) {
        const DrawBatch& batch = list.batches[b];
        const std::size_t from = b == firstBatch ? firstVertex : 0;
        const std::size_t to =
            std::min(b == lastBatch ? endVertex : batch.vertices.size(), batch.vertices.size());
        if (from >= to)
            continue;
        const std::uint64_t tex = batch.texture ? batch.texture->Id() : 0;
        const std::uint32_t rev = batch.texture ? batch.texture->Revision() : 0;
        hasher.Add(tex);
        hasher.Add(rev);
        hasher.Add(batch.clip);
        hasher.Add(batch.vertices.data() + from, (to - from) * sizeof(DrawVertex));
        std::uint64_t drawn = 0;
        for (std::size_t i = from; i < to; ++i) {
            if (!used.Used(b, i))
                continue;
            ++drawn;
            visible = visible || !(batch.vertices[i].color.a <= 0);
            const Vec2 p = batch.vertices[i].position;
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        hasher.Add(drawn);
    }
    // Without alpha at any corner a triangle draws nothing, wherever it moves (a fade that
    // has not begun): such a piece is the same empty piece in every frame.
    if (!visible)
        return {kInvisible, {}};
    PixelRect r;
    if (minX <= maxX && minY <= maxY && std::isfinite(minX + maxX + minY + maxY)) {
        // One pixel of margin: edge pixels whose centres the geometry just reaches.
        auto clampI = [](float v) { return static_cast<int>(std::clamp(v, -1e6f, 1e6f)); };
        r = Intersect({clampI(std::floor(minX)) - 1, clampI(std::floor(minY)) - 1,
                       clampI(std::ceil(maxX)) + 2, clampI(std::ceil(maxY)) + 2},
                      screen);
    } else if (minX <= maxX || minY <= maxY) {
        r = screen;  // non-finite geometry: wherever it lands
    }
    return {hasher.h, r};
}

// Key of the loose geometry right after the item keyed `before` (0: at the start of the list):
// tied to that item, not to a count from the top, so an item that comes or goes further down
// leaves the keys of the geometry elsewhere as they were. High bit apart from graphic keys.
std::uint64_t LooseKey(std::uint64_t before) {
    Hasher h;
    h.Add(before);
    return (1ull << 63) | h.h;
}

// Items of the list plus the geometry between and after them, into `out`.
void ListPieces(const DrawList& list, const PixelRect& screen, const Referenced& used,
                std::vector<DrawPiece>& out) {
    out.clear();
    out.reserve(list.items.size() + 4);
    std::size_t batch = 0, vertex = 0;
    std::uint64_t before = 0;
    auto gap = [&](std::size_t toBatch, std::size_t toVertex) {
        if (batch > toBatch || (batch == toBatch && vertex >= toVertex))
            return;
        const Piece p = Measure(list, used, batch, vertex, toBatch, toVertex, screen);
        out.push_back({LooseKey(before), p.hash, p.bounds, toBatch, toVertex});
    };
    for (const DrawItem& item : list.items) {
        gap(item.firstBatch, item.firstVertex);
        const Piece p = Measure(list, used, item.firstBatch, item.firstVertex, item.lastBatch,
                                item.endVertex, screen);
        out.push_back({item.key, p.hash, p.bounds, item.lastBatch, item.endVertex});
        before = item.key;
        batch = item.lastBatch;
        vertex = item.endVertex;
    }
    if (!list.batches.empty())
        gap(list.batches.size() - 1, list.batches.back().vertices.size());
}

// Indices (into `seq`) of one longest strictly increasing subsequence.
std::vector<std::size_t> LongestIncreasing(const std::vector<std::size_t>& seq) {
    // tails[p] is the smallest value that ends an increasing run of length p + 1, and tailAt[p]
    // its index in seq. For {2, 0, 1} tails goes {2}, {0}, {0, 1}, and the result is the indices 1
    // and 2.
    std::vector<std::size_t> tails, tailAt, parent(seq.size(), SIZE_MAX);
    for (std::size_t i = 0; i < seq.size(); ++i) {
        const auto it = std::lower_bound(tails.begin(), tails.end(), seq[i]);
        const std::size_t pos = static_cast<std::size_t>(it - tails.begin());
        if (it == tails.end()) {
            tails.push_back(seq[i]);
            tailAt.push_back(i);
        } else {
            *it = seq[i];
            tailAt[pos] = i;
        }
        // The link is taken now because tailAt[pos - 1] may later be replaced by an element that
        // comes after i.
        parent[i] = pos > 0 ? tailAt[pos - 1] : SIZE_MAX;
    }
    std::vector<std::size_t> out;
    for (std::size_t i = tailAt.empty() ? SIZE_MAX : tailAt.back(); i != SIZE_MAX; i = parent[i])
        out.push_back(i);
    std::reverse(out.begin(), out.end());
    return out;
}

}  // namespace

// The result covers every non-empty input, with no two rectangles overlapping and no more than
// maxRects of them. The price of a small count is extra area.
std::vector<PixelRect> MergeRects(std::vector<PixelRect> rects, std::size_t maxRects,
                                  const PixelRect& screen) {
    std::erase_if(rects, [](const PixelRect& r) { return r.Empty(); });
    maxRects = std::max<std::size_t>(maxRects, 1);
    for (;;) {
        // Overlapping rectangles become their union until none overlap.
        for (bool merged = true; merged;) {
            // Another pass follows any merge, because a grown rectangle may now reach one it was
            // already compared with.
            merged = false;
            for (std::size_t i = 0; i < rects.size(); ++i) {
                for (std::size_t j = i + 1; j < rects.size();) {
                    if (Overlap(rects[i], rects[j])) {
                        rects[i] = Union(rects[i], rects[j]);
                        // Erasing moves the next rectangle into place j, so j stays where it is.
                        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                        merged = true;
                    } else {
                        ++j;
                    }
                }
            }
        }
        if (rects.size() <= maxRects)
            break;
        std::size_t bi = 0, bj = 1;
        long long best = -1;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                // The area a union adds beyond its two parts: 10 x 10 squares at x 0 and x 20 make
                // 300 - 200 = 100. Nothing overlaps at this point, so it is never negative and -1
                // can mean that no pair has been tried.
                const long long waste =
                    Union(rects[i], rects[j]).Area() - rects[i].Area() - rects[j].Area();
                if (best < 0 || waste < best)
                    best = waste, bi = i, bj = j;
            }
        }
        // The union may overlap other rectangles, so the outer loop returns to the overlap step
        // before counting again.
        rects[bi] = Union(rects[bi], rects[bj]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bj));
    }
    long long area = 0;
    for (const auto& r : rects)
        area += r.Area();
    // The rectangles are disjoint, so the sum counts no pixel twice. On a 1000 x 1000 screen, more
    // than 700000 dirty pixels give one full redraw.
    if (!rects.empty() && area > kFullScreenShare * static_cast<double>(screen.Area()))
        return {screen};
    return rects;
}

std::vector<PixelRect> DamageTracker::Update(const DrawList& list, int width, int height) {
    const PixelRect screen{0, 0, std::max(width, 1), std::max(height, 1)};
    Referenced used{_usedFlags, _usedStart};
    used.Mark(list);
    std::vector<DrawPiece>& current = _current;
    ListPieces(list, screen, used, current);

    const bool same = _valid && width == _width && height == _height && list.clear == _clear &&
                      list.clip == _clip;
    std::vector<PixelRect> dirty;
    if (same) {
        auto& before = _before;
        before.clear();
        before.reserve(_previous.size());
        for (std::size_t i = 0; i < _previous.size(); ++i)
            before.emplace(_previous[i].key, i);  // a repeated key keeps its first place
        auto& kept = _keptFlags;
        kept.assign(_previous.size(), 0);
        auto& order = _order;  // previous indices of unchanged items, in new order
        auto& orderItem = _orderItem;
        order.clear();
        orderItem.clear();
        for (std::size_t i = 0; i < current.size(); ++i) {
            const DrawPiece& now = current[i];
            const auto it = before.find(now.key);
            if (it != before.end() && !kept[it->second] && _previous[it->second].hash == now.hash &&
                _previous[it->second].bounds == now.bounds) {
                kept[it->second] = 1;
                // A piece that draws nothing is in no pixel's order: it cannot have moved
                // past another one (nor hold a visible one out of the order below).
                if (now.bounds.Empty()) {
                    current[i].unchangedFor = _previous[it->second].unchangedFor + 1;
                    continue;
                }
                order.push_back(it->second);
                orderItem.push_back(i);
                continue;
            }
            dirty.push_back(now.bounds);
        }
        for (std::size_t i = 0; i < _previous.size(); ++i) {
            if (!kept[i])
                dirty.push_back(_previous[i].bounds);
        }
        // Unchanged items that swapped places with other unchanged ones.
        std::vector<bool> inOrder(order.size(), false);
        for (std::size_t k : LongestIncreasing(order))
            inOrder[k] = true;
        for (std::size_t k = 0; k < order.size(); ++k) {
            DrawPiece& piece = current[orderItem[k]];
            if (inOrder[k])
                piece.unchangedFor = _previous[order[k]].unchangedFor + 1;
            else
                dirty.push_back(piece.bounds);
        }
    }
    // The old pieces' storage takes the next frame's.
    std::swap(_previous, _current);
    _width = width;
    _height = height;
    _clear = list.clear;
    _clip = list.clip;
    if (!same) {
        _valid = true;
        return {screen};
    }
    return MergeRects(std::move(dirty), kMaxRects, screen);
}

}  // namespace bb
