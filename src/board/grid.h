#pragma once
// The 10 x 10 board: cells, the tap rules (group search, removal order, fall, left shift,
// result check, hint search) and the sequences that string them together (level entry, merge,
// result handling). The rules run on the cells alone; views, sound and the event bus are
// optional seams.
#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "board/const.h"
#include "board/score_item.h"
#include "board/tile_data.h"
#include "board/tile_sprite.h"
#include "board/tile_view.h"
#include "platform/loop/routine.h"
#include "platform/math/vec.h"
#include "platform/tween/easing.h"

namespace bb {

class IBoardSound;

class Grid {
  public:
    static constexpr int RESULT_GAMING = 0;  // a move exists
    static constexpr int RESULT_FINISH = 1;  // the board is empty
    static constexpr int RESULT_NOMOVE = 2;  // balls remain but no move exists

    // Makes the view of one cell: a copy of the tile template under the board root, named
    // after the cell's key and linked to the cell (a press sends OnClickTile with it). May
    // return null, in which case the cell has no view.
    using TileViewFactory = std::function<std::unique_ptr<ITileView>(TileData& cell)>;

    // Builds the 100 cells, all empty and linked to their neighbours, with no views.
    Grid();
    ~Grid();
    Grid(const Grid&) = delete;
    Grid& operator=(const Grid&) = delete;

    // Once per run: gives every cell its view (placed at its centre, hidden), fills the score
    // label pool from `scoreTemplate` (may be null: labels without a view) and binds the tap
    // event. `scoreToPos` is the world position labels fly to.
    void Init(const TileViewFactory& createTileView, std::unique_ptr<IScoreItemView> scoreTemplate,
              Vec3 scoreToPos);
    // Sounds of the merge; null for none. Not owned; must outlive the board or be reset.
    void SetSound(IBoardSound* sound) { _sound = sound; }

    static std::string GetTileKey(int x, int y);
    // Centre of cell (x, y) relative to the board root.
    static Vec2 GetTileCenter(int x, int y);
    TileData* Find(int x, int y);
    TileData* Find(std::string_view name);
    // All cells in creation order: row by row from the top-left.
    std::span<const TileData> Tiles() const { return _tiles; }
    std::span<TileData> Tiles() { return _tiles; }

    // Starts a level: tiles[i][j] is the id of row i, column j; cells outside the table keep
    // their ids. Taps open when the entry has played and the board has a move.
    void InitTiles(const std::vector<std::vector<int>>& tiles, TileSpriteSet sprites);

    // Handler of the tap event; the payload is the tapped cell (TileData*).
    void OnClickTile(const std::any& arg);
    void OnClickTile(TileData* center);

    // Removal-order key of cell a against the tapped cell b (0 for b itself).
    static int GetSortOrder(const TileData& a, const TileData& b);
    // Appends the same-coloured group around `data` to the find list (depth first, left, up,
    // right, down). Linear in the group's size.
    void FindMatchedTiles(TileData& data);
    void ClearFindList();
    const std::vector<TileData*>& FindList() const { return _findList; }

    int CheckResult();
    // The cells of column colIndex from top to bottom; isEmpty when all are empty.
    void GetColumn(int colIndex, std::vector<TileData*>& list, bool& isEmpty);
    // Lets balls in columns xmin..xmax fall into the holes below them; returns the seconds the
    // fall takes (0 when nothing moves).
    float TryDropTiles(int xmin, int xmax);
    // Closes empty columns from xmin rightwards towards the left; returns seconds (0: none).
    float TryLookupLeft(int xmin);
    // Moves the cell's ball by its pending move; time 0 means TILE_MOVE_TIME.
    void OnTileMove(TileData& data, float time, Ease ease);
    const std::vector<TileData*>& MoveList() const { return _moveList; }
    const std::vector<TileData*>& ActiveList() const { return _activeList; }

    // The largest group of two or more balls; ties go to the group met first in row-by-row
    // order. Empty when no move exists.
    std::vector<TileData*> GetHintTileList();
    void ShowHint();
    void CancelHint();
    const std::vector<TileData*>& HintList() const { return _hintList; }

    Routine OnHandleResult();
    Routine OnUnsolved();
    void OnLevelFinished();
    // The merge of the group in the find list (removal order).
    Routine OnTileMerge();

    // Number of merge sounds for a group of n removed one per frame of frameTime seconds.
    static int MergeSoundCount(float frameTime, int n);
    // Seconds a score label takes to pop in before its flight, by removal index.
    static float ScorePopTime(int index);
    // Score of the ball removed at position index of the removal order.
    static int ScoreOf(int index) { return Const::TILE_UNIT_SCORE * (index + 1); }

    void InitScoreItems(std::unique_ptr<IScoreItemView> scoreTemplate);
    ScoreItem* GetScoreItem();
    ScoreItem* CreateScoreItem();
    void AddScoreItem(int index, TileData& data, Vec3 dest);
    // Idle labels waiting in the pool; all labels ever made.
    int ScorePoolSize() const { return static_cast<int>(_scoreItems.size()); }
    int ScoreItemCount() const { return static_cast<int>(_allScoreItems.size()); }

    bool EnableClick() const { return _enableClick; }
    // Closes the tap gate until the next level's entry (a level ended from outside the board).
    void CloseTaps() { _enableClick = false; }
    Vec3 ScoreToPos() const { return _scoreToPos; }
    const TileSpriteSet& TileIcons() const { return _tileIcons; }

    std::function<void(int)> OnAddScore;  // each score amount as its label lands
    std::function<void()> OnFinishLevel;  // once when a level has ended

  private:
    Routine OnLevelEnter(std::vector<std::vector<int>> tiles);
    Vec3 TileWorldPos(const TileData& data) const;
    void BindClick();
    void UnbindClick();
    static void SendShowMergeInfo();

    std::vector<TileData> _tiles;  // creation order; never resized after construction
    std::unordered_map<std::string, TileData*> _byName;
    std::vector<std::unique_ptr<ITileView>> _views;

    std::vector<TileData*> _findList;
    std::vector<TileData*> _moveList;
    std::vector<TileData*> _activeList;
    std::vector<TileData*> _hintList;
    std::vector<TileData*> _column;  // scratch of the left shift

    // A cell is in the find list when its mark equals the current stamp, which keeps the
    // membership test constant-time.
    std::array<std::uint32_t, Const::GRID_COUNT> _findMark{};
    std::uint32_t _findStamp = 1;

    bool _enableClick = false;
    Vec3 _scoreToPos;
    TileSpriteSet _tileIcons;
    std::vector<ScoreItem*> _scoreItems;  // the pool of idle labels
    std::vector<std::unique_ptr<ScoreItem>> _allScoreItems;
    ScoreItem* _scoreTemplate = nullptr;
    IBoardSound* _sound = nullptr;

    // Bumped by every level entry; a sequence of an earlier level stops at its next wait.
    std::uint64_t _levelGen = 0;
    bool _clickBound = false;
    // Last member: destroyed first, so no routine of the board outlives what it uses.
    RoutineHost _routines;
};

}  // namespace bb
