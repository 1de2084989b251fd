#include "platform/render/draw_list.h"

namespace bb {

DrawBatch& DrawList::BatchFor(const std::shared_ptr<const Bitmap>& texture) {
    if (batches.empty() || batches.back().texture != texture) {
        batches.push_back({texture, {}, {}});
    }
    return batches.back();
}

void DrawList::AddQuad(const std::shared_ptr<const Bitmap>& texture, const Vec2 position[4],
                       const Vec2 uv[4], Color color) {
    DrawBatch& batch = BatchFor(texture);
    const int base = static_cast<int>(batch.vertices.size());
    for (int i = 0; i < 4; ++i) {
        batch.vertices.push_back({position[i], uv[i], color});
    }
    for (int i : {0, 1, 2, 0, 2, 3}) {
        batch.indices.push_back(base + i);
    }
}

std::size_t DrawList::TriangleCount() const {
    std::size_t n = 0;
    for (const auto& b : batches)
        n += b.indices.size() / 3;
    return n;
}

}  // namespace bb
