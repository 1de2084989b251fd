/*
 * Grows the frame's triangle list by appending to the last batch for as long as the texture stays
 * the same. BeginItem notes where the list ends, the geometry calls add to it and EndItem notes
 * the new end, so items are closed in turn and cannot nest. Clear moves the batches to _spare,
 * from which BatchFor takes them back.
 */
#include "platform/render/draw_list.h"

namespace bb {

void DrawList::Clear() {
    for (DrawBatch& batch : batches) {
        batch.texture.reset();
        batch.vertices.clear();
        batch.indices.clear();
        // BatchFor sets only the texture of a reused batch, so an old clip has to go here.
        batch.clip = {};
        _spare.push_back(std::move(batch));
    }
    batches.clear();
    items.clear();
}

DrawBatch& DrawList::BatchFor(const std::shared_ptr<const Bitmap>& texture) {
    if (batches.empty() || batches.back().texture != texture ||
        (batches.back().clip.width > 0 && batches.back().clip.height > 0)) {
        if (_spare.empty()) {
            batches.push_back({texture, {}, {}, {}});
        } else {
            batches.push_back(std::move(_spare.back()));
            _spare.pop_back();
            batches.back().texture = texture;
        }
    }
    // The reference holds only until another batch is added, which may move the vector's storage.
    return batches.back();
}

void DrawList::AddQuad(const std::shared_ptr<const Bitmap>& texture, const Vec2 position[4],
                       const Vec2 uv[4], Color color) {
    DrawBatch& batch = BatchFor(texture);
    const int base = static_cast<int>(batch.vertices.size());
    for (int i = 0; i < 4; ++i) {
        batch.vertices.push_back({position[i], uv[i], color});
    }
    // With 4 vertices already in the batch this adds 4, 5, 6, 4, 6, 7.
    for (int i : {0, 1, 2, 0, 2, 3}) {
        batch.indices.push_back(base + i);
    }
}

void DrawList::BeginItem(std::uint64_t key) {
    DrawItem item;
    item.key = key;
    if (!batches.empty()) {
        item.firstBatch = batches.size() - 1;
        item.firstVertex = batches.back().vertices.size();
    }
    items.push_back(item);
}

void DrawList::EndItem() {
    if (items.empty())
        return;
    DrawItem& item = items.back();
    if (batches.empty()) {
        items.pop_back();
        return;
    }
    // An item begun at batch 0, vertex 8, whose texture opened batch 1, ends up starting at batch
    // 1, vertex 0.
    item.lastBatch = batches.size() - 1;
    item.endVertex = batches.back().vertices.size();
    // Nothing added: the end is where it began (a new batch starts at vertex 0).
    if (item.lastBatch == item.firstBatch && item.endVertex == item.firstVertex)
        items.pop_back();
    else if (item.firstBatch < batches.size() &&
             item.firstVertex == batches[item.firstBatch].vertices.size() &&
             item.firstBatch < item.lastBatch) {
        ++item.firstBatch;  // began at the end of the batch before: it starts in the next one
        item.firstVertex = 0;
    }
}

std::size_t DrawList::TriangleCount() const {
    std::size_t n = 0;
    for (const auto& b : batches)
        n += b.indices.size() / 3;
    return n;
}

}  // namespace bb
