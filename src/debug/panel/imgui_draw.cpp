/*
 * Converts a finished ImGui frame into textured triangle batches for the game's draw list. Each
 * drawable command becomes one batch with its own clip rectangle and a compact copy of its
 * vertices, appended in ImGui's order so later widgets cover earlier ones.
 */
#include "debug/panel/imgui_draw.h"

#include <imgui.h>

#include <algorithm>

namespace bb {
namespace {

// The IM_COL32 shifts follow ImGui's configured channel order. A byte of 128 becomes about 0.502.
Color ToColor(ImU32 c) {
    constexpr float k = 1.0f / 255.0f;
    return {static_cast<float>((c >> IM_COL32_R_SHIFT) & 0xFF) * k,
            static_cast<float>((c >> IM_COL32_G_SHIFT) & 0xFF) * k,
            static_cast<float>((c >> IM_COL32_B_SHIFT) & 0xFF) * k,
            static_cast<float>((c >> IM_COL32_A_SHIFT) & 0xFF) * k};
}

}  // namespace

void AppendImGuiDrawData(const ImDrawData& data, const std::shared_ptr<const Bitmap>& font,
                         DrawList& out) {
    if (!data.Valid)
        return;
    // Positions and clip rectangles are in ImGui's display space; subtracting its origin makes
    // them start at zero.
    const ImVec2 origin = data.DisplayPos;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        const int vertexCount = list.VtxBuffer.Size;
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.UserCallback || cmd.ElemCount == 0)
                continue;
            // ClipRect holds two corners: (20, 20, 720, 420) with origin 0 becomes position 20, 20
            // and size 700 by 400.
            const Rect clip{cmd.ClipRect.x - origin.x, cmd.ClipRect.y - origin.y,
                            cmd.ClipRect.z - cmd.ClipRect.x, cmd.ClipRect.w - cmd.ClipRect.y};
            if (clip.width <= 0 || clip.height <= 0)
                continue;
            const unsigned end = std::min<unsigned>(cmd.IdxOffset + cmd.ElemCount,
                                                    static_cast<unsigned>(list.IdxBuffer.Size));
            if (cmd.IdxOffset >= end)
                continue;
            // Only the vertices this command uses are copied.
            int lo = vertexCount, hi = -1;
            for (unsigned i = cmd.IdxOffset; i < end; ++i) {
                const int v = static_cast<int>(cmd.VtxOffset + list.IdxBuffer[i]);
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
            // A command reaching outside the vertex buffer is dropped whole.
            if (lo < 0 || hi >= vertexCount)
                continue;
            DrawBatch batch;
            batch.texture = font;
            batch.clip = clip;
            batch.vertices.reserve(static_cast<std::size_t>(hi - lo + 1));
            for (int v = lo; v <= hi; ++v) {
                const ImDrawVert& src = list.VtxBuffer[v];
                batch.vertices.push_back({{src.pos.x - origin.x, src.pos.y - origin.y},
                                          {src.uv.x, src.uv.y},
                                          ToColor(src.col)});
            }
            batch.indices.reserve(end - cmd.IdxOffset);
            // Indices are rebased to the copied range: 40, 41, 42 with lo 40 become 0, 1, 2.
            for (unsigned i = cmd.IdxOffset; i < end; ++i)
                batch.indices.push_back(static_cast<int>(cmd.VtxOffset + list.IdxBuffer[i]) - lo);
            out.batches.push_back(std::move(batch));
        }
    }
}

}  // namespace bb
