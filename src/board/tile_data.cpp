/*
 * Changes and swaps cell ids and finds matching neighbours; ids are written through SetID so that
 * an attached view follows.
 */
#include "board/tile_data.h"

#include <fmt/format.h>

#include "board/tile_view.h"

namespace bb {

TileData::TileData(int cellX, int cellY)
    : name(fmt::format("t_{}_{}", cellX, cellY)), x(cellX), y(cellY) {}

void TileData::SetID(int newId) {
    id = newId;
    if (view == nullptr)
        return;
    view->SetActive(true);
    view->SetIcon(newId - 1);
    view->UpdateInfo();
}

void TileData::Exchange(TileData& a, TileData& b) {
    const int aId = a.id;
    a.SetID(b.id);
    b.SetID(aId);
}

// Missing neighbours at the board's edge are skipped. A tid of 0 finds empty neighbours, since
// only -1 stands for the cell's own id.
TileData::Around TileData::CheckAround(int tid) const {
    const int want = tid == -1 ? id : tid;
    Around around;
    for (TileData* n : {left, up, right, down}) {
        if (n != nullptr && n->id == want)
            around.cells[around.count++] = n;
    }
    return around;
}

}  // namespace bb
