// The board's rules on the cell model: cells, group search, removal order, fall, left shift,
// result check and hint search.
#include "board/grid.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/log/log.h"

namespace bb {
namespace {

// The centre of cell (0, 0) relative to the board root; the board spans GRID_W x GRID_H
// pitches centred on the root.
constexpr float kOriginX = -459.0f;
constexpr float kOriginY = 459.0f;

int CellIndex(int x, int y) {
    return x + y * Const::GRID_W;
}

bool InBoard(int x, int y) {
    return x >= 0 && x < Const::GRID_W && y >= 0 && y < Const::GRID_H;
}

int Sign(int v) {
    return (v > 0) - (v < 0);
}

}  // namespace

std::string Grid::GetTileKey(int x, int y) {
    return fmt::format("t_{}_{}", x, y);
}

Vec2 Grid::GetTileCenter(int x, int y) {
    return {kOriginX + Const::TILE_WITH * static_cast<float>(x),
            kOriginY - Const::TILE_HEIGHT * static_cast<float>(y)};
}

TileData* Grid::Find(int x, int y) {
    return InBoard(x, y) ? &_tiles[static_cast<std::size_t>(CellIndex(x, y))] : nullptr;
}

TileData* Grid::Find(std::string_view name) {
    auto it = _byName.find(std::string(name));
    return it == _byName.end() ? nullptr : it->second;
}

int Grid::GetSortOrder(const TileData& a, const TileData& b) {
    // Left and above come first at equal distance, right and below last.
    static constexpr int kSx[3] = {-2, 0, 1};  // a left of b, same column, right of b
    static constexpr int kSy[3] = {-1, 0, 2};  // a above b, same row, below b
    const int distance = std::abs(a.y - b.y) + std::abs(a.x - b.x);
    return distance * 100 + kSx[Sign(a.x - b.x) + 1] + kSy[Sign(a.y - b.y) + 1];
}

void Grid::ClearFindList() {
    _findList.clear();
    if (++_findStamp == 0) {  // wrapped: old marks could alias the new stamp
        _findMark.fill(0);
        _findStamp = 1;
    }
}

void Grid::FindMatchedTiles(TileData& data) {
    std::uint32_t& mark = _findMark[static_cast<std::size_t>(data.OrderV())];
    if (mark == _findStamp)
        return;
    mark = _findStamp;
    _findList.push_back(&data);
    for (TileData* next : data.CheckAround(-1))
        FindMatchedTiles(*next);
}

int Grid::CheckResult() {
    _activeList.clear();
    for (TileData& cell : _tiles) {
        if (!cell.IsDisabled())
            _activeList.push_back(&cell);
    }
    log::Info("<color=orange>--- Remain Count: {}</color>", _activeList.size());
    if (_activeList.empty())
        return RESULT_FINISH;
    if (_activeList.size() == 1)
        return RESULT_NOMOVE;
    // A group of two or more exists exactly when some ball has a same-coloured neighbour;
    // looking right and down covers every pair once.
    for (const TileData* cell : _activeList) {
        if ((cell->right != nullptr && cell->right->id == cell->id) ||
            (cell->down != nullptr && cell->down->id == cell->id)) {
            return RESULT_GAMING;
        }
    }
    return RESULT_NOMOVE;
}

void Grid::GetColumn(int colIndex, std::vector<TileData*>& list, bool& isEmpty) {
    list.clear();
    isEmpty = true;
    if (colIndex < 0 || colIndex >= Const::GRID_W)
        return;
    for (int y = 0; y < Const::GRID_H; ++y) {
        TileData* cell = Find(colIndex, y);
        list.push_back(cell);
        if (!cell->IsDisabled())
            isEmpty = false;
    }
}

float Grid::TryDropTiles(int xmin, int xmax) {
    _moveList.clear();
    xmin = std::max(xmin, 0);
    xmax = std::min(xmax, Const::GRID_W - 1);
    for (int x = xmin; x <= xmax; ++x) {
        int holes = 0;
        for (int y = Const::GRID_H - 1; y >= 0; --y) {
            TileData* cell = Find(x, y);
            if (cell->IsDisabled()) {
                ++holes;
            } else if (holes > 0) {
                cell->moveY = holes;
                _moveList.push_back(cell);
            }
        }
    }
    if (_moveList.empty())
        return 0.0f;
    // Bottom row first, so every destination is already empty when its move runs.
    std::sort(_moveList.begin(), _moveList.end(),
              [](const TileData* a, const TileData* b) { return a->OrderV() > b->OrderV(); });
    for (TileData* cell : _moveList)
        OnTileMove(*cell, Const::TILE_DROP_TIME, Ease::OutBack);
    return Const::TILE_DROP_TIME;
}

float Grid::TryLookupLeft(int xmin) {
    _moveList.clear();
    int shift = 0;
    bool isEmpty = false;
    for (int x = std::max(xmin, 0); x < Const::GRID_W; ++x) {
        GetColumn(x, _column, isEmpty);
        if (isEmpty) {
            --shift;
            continue;
        }
        if (shift == 0)
            continue;
        for (TileData* cell : _column) {
            if (cell->IsDisabled())
                continue;
            cell->moveX = shift;
            log::Info("Left>>>{} -> {}", cell->name, shift);
            _moveList.push_back(cell);
        }
    }
    if (_moveList.empty())
        return 0.0f;
    // Leftmost column first, so every destination is already empty when its move runs.
    std::sort(_moveList.begin(), _moveList.end(),
              [](const TileData* a, const TileData* b) { return a->OrderH() < b->OrderH(); });
    for (TileData* cell : _moveList)
        OnTileMove(*cell, 0.0f, Ease::Linear);
    return Const::TILE_MOVE_TIME;
}

void Grid::OnTileMove(TileData& data, float time, Ease ease) {
    const TilePos to = data.MovePos();
    TileData* dest = Find(to.x, to.y);
    if (dest == nullptr) {
        log::Info("<color=red>Find DEST in pos ({}, {}) -> ({},{}) is Failed</color>", data.x,
                  data.y, data.moveX, data.moveY);
        return;
    }
    const int moveX = data.moveX;
    const int moveY = data.moveY;
    TileData::Exchange(data, *dest);
    data.ClearMoveData();
    dest->ClearMoveData();
    if (dest->view == nullptr)
        return;
    // The icon starts over the source cell and glides home.
    dest->view->MoveOffsetBack(-Const::TILE_WITH * static_cast<float>(moveX),
                               Const::TILE_HEIGHT * static_cast<float>(moveY),
                               time == 0.0f ? Const::TILE_MOVE_TIME : time, ease);
}

std::vector<TileData*> Grid::GetHintTileList() {
    // Every group is searched once, from its first cell in row-by-row order; a later group
    // replaces the best only when strictly larger, so ties keep the earlier one.
    std::array<bool, Const::GRID_COUNT> seen{};
    std::array<TileData*, Const::GRID_COUNT> stack{};
    std::vector<TileData*> best;
    std::vector<TileData*> group;
    group.reserve(Const::GRID_COUNT);
    for (TileData& start : _tiles) {
        const auto startIndex = static_cast<std::size_t>(start.OrderV());
        if (start.IsDisabled() || seen[startIndex])
            continue;
        group.clear();
        std::size_t top = 0;
        stack[top++] = &start;
        seen[startIndex] = true;
        while (top > 0) {
            TileData* cell = stack[--top];
            group.push_back(cell);
            for (TileData* next : cell->CheckAround(-1)) {
                bool& nextSeen = seen[static_cast<std::size_t>(next->OrderV())];
                if (!nextSeen) {
                    nextSeen = true;
                    stack[top++] = next;
                }
            }
        }
        if (group.size() > best.size() && group.size() >= 2)
            best.swap(group);
    }
    return best;
}

void Grid::ShowHint() {
    std::vector<TileData*> hint = GetHintTileList();
    if (hint.size() < 2)
        return;
    _hintList = std::move(hint);
    for (TileData* cell : _hintList) {
        if (cell->view != nullptr)
            cell->view->ShowHint(Const::TILE_HINT_TIME);
    }
}

void Grid::CancelHint() {
    if (_hintList.size() < 2)
        return;
    for (TileData* cell : _hintList) {
        if (cell->view != nullptr)
            cell->view->StopHint();
    }
}

int Grid::MergeSoundCount(float frameTime, int n) {
    // Single precision like the frame clock; clamped before the conversion to int.
    const float spans = frameTime * static_cast<float>(n) / 0.06f;
    if (!(spans > 0.0f))
        return 0;
    return static_cast<int>(std::min(std::ceil(spans), 1000.0f));
}

float Grid::ScorePopTime(int index) {
    return index < 9 ? 0.2f + 0.05f * static_cast<float>(index)
                     : 0.1f + 0.01f * static_cast<float>(index);
}

}  // namespace bb
