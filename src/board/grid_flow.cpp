// The board's sequences: building, level entry, taps, the merge and result handling.
#include <algorithm>

#include "board/board_sound.h"
#include "board/grid.h"
#include "framework/core/event_bus.h"
#include "platform/log/log.h"
#include "platform/loop/clock.h"

namespace bb {

// Cells are created row by row, so the left neighbour is one element back and the upper one a full
// row back. Neighbour links and _byName hold plain pointers into _tiles, so the reserve must cover
// the whole board: a reallocation while it is being filled would leave them dangling.
Grid::Grid() {
    _tiles.reserve(Const::GRID_COUNT);
    for (int y = 0; y < Const::GRID_H; ++y) {
        for (int x = 0; x < Const::GRID_W; ++x) {
            TileData& cell = _tiles.emplace_back(x, y);
            if (x > 0) {
                TileData& left = _tiles[_tiles.size() - 2];
                cell.left = &left;
                left.right = &cell;
            }
            if (y > 0) {
                // With a width of 10, for example, cell (3, 1) is element 13 and the size is 14,
                // so this picks element 14 - 1 - 10 = 3, which is cell (3, 0).
                TileData& up = _tiles[_tiles.size() - 1 - Const::GRID_W];
                cell.up = &up;
                up.down = &cell;
            }
            _byName.emplace(cell.name, &cell);
        }
    }
    _findList.reserve(50);
    _moveList.reserve(50);
    _activeList.reserve(Const::GRID_COUNT);
    _column.reserve(Const::GRID_H);
    _scoreItems.reserve(50);
}

// Routines and the click handler both refer to this board, so they end before its members go.
Grid::~Grid() {
    _routines.StopAll();
    UnbindClick();
    for (TileData& cell : _tiles)
        cell.view = nullptr;
}

// May run again: existing views, the click binding and a filled score pool are kept, while the
// score target is replaced each time.
void Grid::Init(const TileViewFactory& createTileView,
                std::unique_ptr<IScoreItemView> scoreTemplate, Vec3 scoreToPos) {
    _scoreToPos = scoreToPos;
    if (createTileView) {
        for (TileData& cell : _tiles) {
            if (cell.view != nullptr)
                continue;  // built once per run
            std::unique_ptr<ITileView> view = createTileView(cell);
            if (view == nullptr)
                continue;
            const Vec2 centre = GetTileCenter(cell.x, cell.y);
            view->SetPos(centre.x, centre.y);
            view->SetActive(false);
            // The cell only borrows the view and _views owns it, so the pointer must be taken
            // before the move.
            cell.view = view.get();
            _views.push_back(std::move(view));
        }
    }
    BindClick();
    if (_allScoreItems.empty())
        InitScoreItems(std::move(scoreTemplate));
}

void Grid::InitTiles(const std::vector<std::vector<int>>& tiles, TileSpriteSet sprites) {
    _tileIcons = std::move(sprites);
    // Raised before the start because OnLevelEnter reads it at once. Routines of an earlier level
    // see a different number after their next wait and quit.
    ++_levelGen;
    _routines.Start(OnLevelEnter(tiles));
}

// The table is taken by value because the routine goes on after InitTiles has returned. The first
// row sets the width: longer rows are cut, shorter ones filled with empty cells.
Routine Grid::OnLevelEnter(std::vector<std::vector<int>> tiles) {
    const std::uint64_t gen = _levelGen;
    _enableClick = false;
    _activeList.clear();
    const std::size_t width = tiles.empty() ? 0 : tiles.front().size();
    bool badInput = false;
    float lastEntry = 0.0f;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        for (std::size_t j = 0; j < width; ++j) {
            TileData* cell = Find(static_cast<int>(j), static_cast<int>(i));
            if (cell == nullptr)
                continue;
            // A short row or a negative id would be a broken table: keep the cell empty.
            int id = j < tiles[i].size() ? tiles[i][j] : 0;
            if (j >= tiles[i].size() || id < 0) {
                badInput = true;
                id = 0;
            }
            const float delay = static_cast<float>(i + j) * 0.01f;
            // The sprite set goes in before SetID, which picks the icon from it.
            if (cell->view != nullptr)
                cell->view->SetIcons(_tileIcons);
            cell->SetID(id);
            // Ends up with the value of the last cell visited, which has the largest i + j. In a
            // 10 by 10 table its delay is (9 + 9) * 0.01 = 0.18 s.
            lastEntry = cell->view != nullptr ? cell->view->OnTileEnter(0.0f, delay)
                                              : Const::TILE_ENTER_TIME + delay;
            cell->ClearMoveData();
            _activeList.push_back(cell);
        }
    }
    if (badInput)
        log::Error("<color=red>Level table has short rows or negative ids</color>");
    co_await WaitSeconds(lastEntry + 0.1f);
    if (gen != _levelGen)
        co_return;
    co_await OnHandleResult();
}

void Grid::OnClickTile(const std::any& arg) {
    // The pointer form of any_cast gives null instead of throwing when the payload is not exactly
    // a TileData*, and the overload below ignores null.
    const auto* cell = std::any_cast<TileData*>(&arg);
    OnClickTile(cell != nullptr ? *cell : nullptr);
}

void Grid::OnClickTile(TileData* center) {
    if (!_enableClick || center == nullptr)
        return;
    // Only cells of this board count.
    if (Find(center->x, center->y) != center)
        return;
    ClearFindList();
    _moveList.clear();
    // An empty cell skips the search, so the list stays empty and the tap ends in the branch below
    // without a nudge.
    if (!center->IsDisabled())
        FindMatchedTiles(*center);
    if (_findList.size() < 2) {
        log::Info("Not enough tile matched......");
        // The tap is answered on screen; the rules and the board stay as they are.
        if (!center->IsDisabled() && center->view != nullptr)
            center->view->ShowNudge();
        return;
    }
    // The order relative to the tapped cell decides more than looks: a cell's place in the list
    // sets the frame in which it is removed and the score it brings.
    std::sort(_findList.begin(), _findList.end(), [center](const TileData* a, const TileData* b) {
        return GetSortOrder(*a, *center) < GetSortOrder(*b, *center);
    });
    _routines.Start(OnTileMerge());
}

Routine Grid::OnTileMerge() {
    const std::uint64_t gen = _levelGen;
    _enableClick = false;
    // The range starts at columns 4 to 5 and can only widen, so it covers the group but may exceed
    // it: a group in columns 7 and 8 gives 4 to 8.
    int xmin = 4;
    int xmax = 5;
    // The group is copied: the find list is shared with later searches.
    const std::vector<TileData*> group = _findList;
    const int n = static_cast<int>(group.size());
    const int sounds = MergeSoundCount(Clock::Instance().DeltaTime(), n);
    for (int j = 0; j < sounds && _sound != nullptr; ++j) {
        _sound->PlaySound(BoardSounds::Merge, 0.06f * static_cast<float>(j), 1.0f);
    }
    for (int i = 0; i < n; ++i) {
        TileData& cell = *group[static_cast<std::size_t>(i)];
        if (cell.x < xmin) {
            xmin = cell.x;
        } else if (cell.x > xmax) {
            xmax = cell.x;
        }
        cell.SetDisable();
        if (cell.view != nullptr)
            cell.view->ShowMergeFX();
        AddScoreItem(i, cell, _scoreToPos);
        // One cell is removed per frame, so a group of five takes five frames. A new level may
        // begin during any of these waits, hence the check before the next cell is touched.
        co_await WaitEndOfFrame();
        if (gen != _levelGen)
            co_return;
    }
    SendShowMergeInfo();
    // The left shift begins only after the drop's returned time has passed; the generation check
    // between them keeps it off a newer level's cells.
    const float dropTime = TryDropTiles(xmin, xmax);
    co_await WaitSeconds(dropTime);
    if (gen != _levelGen)
        co_return;
    const float shiftTime = TryLookupLeft(xmin);
    co_await WaitSeconds(shiftTime);
    if (gen != _levelGen)
        co_return;
    co_await OnHandleResult();
}

// Both callers have switched taps off, and only the gaming result switches them on again. Without
// a move left, the 1.5 s flash and the 1 s pause put 2.5 s before OnLevelFinished; other results
// wait just the 1 s.
Routine Grid::OnHandleResult() {
    const std::uint64_t gen = _levelGen;
    const int result = CheckResult();
    if (result == RESULT_GAMING) {
        _enableClick = true;
        co_return;
    }
    if (result == RESULT_NOMOVE) {
        co_await OnUnsolved();
        if (gen != _levelGen)
            co_return;
    }
    co_await WaitSeconds(1.0);
    if (gen != _levelGen)
        co_return;
    OnLevelFinished();
}

Routine Grid::OnUnsolved() {
    for (TileData* cell : _activeList) {
        if (cell->view != nullptr)
            cell->view->SetFlash(1.5f);
    }
    // Matches the flash time above, so the caller continues when the flash is over.
    co_await WaitSeconds(1.5);
}

void Grid::OnLevelFinished() {
    if (OnFinishLevel)
        OnFinishLevel();
}

}  // namespace bb

namespace bb {
namespace {

// The cast selects the std::any overload of OnClickTile. Bind and Release both build their handler
// here, so they name the same object and method.
EventHandler ClickHandler(Grid* grid) {
    return EventHandler(grid, static_cast<void (Grid::*)(const std::any&)>(&Grid::OnClickTile));
}

}  // namespace

void Grid::BindClick() {
    if (_clickBound)
        return;
    GEvent::Bind(Events::OnClickTile, ClickHandler(this));
    _clickBound = true;
}

void Grid::UnbindClick() {
    if (!_clickBound)
        return;
    GEvent::Release(Events::OnClickTile, ClickHandler(this));
    _clickBound = false;
}

void Grid::SendShowMergeInfo() {
    GEvent::Send(Events::OnShowMergeInfo);
}

}  // namespace bb
