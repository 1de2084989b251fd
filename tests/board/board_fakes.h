/*
 * Lets tests run a Grid without real graphics or audio: the fakes store what the grid asks of its
 * tile views, score labels and sound in public fields, which a test reads afterwards. Load and
 * ToTable turn a text picture into ids and Dump turns ids back into text, so boards can be
 * compared as pictures. The views are handed over as unique_ptr, while RecordingViews and the
 * label registry keep plain pointers to them, valid only as long as the views live.
 */
#pragma once
// Test doubles for the board's seams and helpers that draw boards as text. A board picture is
// ten strings of ten characters, row 0 at the top: '.' is empty, '1'..'9' a colour id.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/board_sound.h"
#include "board/grid.h"
#include "board/merge_info.h"
#include "board/score_item.h"
#include "board/tile_view.h"

namespace bb::test {

using Picture = std::vector<std::string>;

// Writes a picture into the board's ids (no view calls are made for cells without views).
inline void Load(Grid& grid, const Picture& rows) {
    for (int y = 0; y < Const::GRID_H; ++y) {
        for (int x = 0; x < Const::GRID_W; ++x) {
            // Missing rows and the missing ends of short rows count as empty. The picture {"11"}
            // sets cells (0, 0) and (1, 0) to 1 and clears the rest of the board.
            const char c = y < static_cast<int>(rows.size()) &&
                                   x < static_cast<int>(rows[static_cast<unsigned>(y)].size())
                               ? rows[static_cast<unsigned>(y)][static_cast<unsigned>(x)]
                               : '.';
            grid.Find(x, y)->SetID(c == '.' ? 0 : c - '0');
        }
    }
}

inline Picture Dump(Grid& grid) {
    Picture rows(Const::GRID_H, std::string(Const::GRID_W, '.'));
    // Cells are placed by their own x and y, so the order of Tiles() does not matter. Only ids 1
    // to 9 come out as digits; id 10 would print as ':'.
    for (const TileData& cell : grid.Tiles()) {
        if (cell.id != 0) {
            rows[static_cast<unsigned>(cell.y)][static_cast<unsigned>(cell.x)] =
                static_cast<char>('0' + cell.id);
        }
    }
    return rows;
}

// Unlike Load, this pads nothing: a short row stays short, so a test can hand the grid a ragged
// table. Values are indexed [row][column].
inline std::vector<std::vector<int>> ToTable(const Picture& rows) {
    std::vector<std::vector<int>> table;
    for (const std::string& row : rows) {
        std::vector<int> ids;
        for (char c : row)
            ids.push_back(c == '.' ? 0 : c - '0');
        table.push_back(std::move(ids));
    }
    return table;
}

// Keeps the order of the cells, so a test can compare sequences and not just sets.
inline std::vector<std::string> Names(const std::vector<TileData*>& cells) {
    std::vector<std::string> names;
    for (const TileData* cell : cells)
        names.push_back(cell->name);
    return names;
}

// Records what the rules ask of a cell's view.
class RecordingTileView : public ITileView {
  public:
    struct Glide {
        float tx, ty, time;
        Ease ease;
    };

    // The view holds a reference, so the cell must stay at its address for the view's whole life.
    explicit RecordingTileView(TileData& cell) : cell(cell) {}

    void SetActive(bool value) override { active = value; }
    void SetPos(float x, float y) override { pos = {x, y}; }
    // The offsets keep world and local positions apart: a view set to (3, 4) reports (1003, 2004),
    // so code that mixes the two fails visibly.
    Vec3 Position() const override { return {pos.x + 1000.0f, pos.y + 2000.0f, 0.0f}; }
    void SetIcons(const TileSpriteSet& value) override { icons = value; }
    void SetIcon(int index) override { icon = index; }
    void UpdateInfo() override { ++infoUpdates; }
    // Returns when the entry ends, counted from the call; time 0 selects the default duration.
    // With time 0.3 and delay 0.08 the result is 0.38. Only the delay is recorded.
    float OnTileEnter(float time, float delay) override {
        enterDelays.push_back(delay);
        return (time == 0.0f ? Const::TILE_ENTER_TIME : time) + delay;
    }
    // Only notes the request; pos stays as it was, since nothing is animated here.
    void MoveOffsetBack(float tx, float ty, float time, Ease ease) override {
        glides.push_back({tx, ty, time, ease});
    }
    void ShowHint(float time) override {
        hinting = true;
        ++hintStarts;
    }
    void StopHint() override { hinting = false; }
    void SetFlash(float time) override { flashes.push_back(time); }
    void ShowMergeFX() override { ++sparkles; }
    void ShowNudge() override { ++nudges; }

    TileData& cell;
    bool active = true;
    Vec2 pos;
    TileSpriteSet icons;
    // Starts outside the sprite indices, so a view that was given no icon differs from one showing
    // sprite 0.
    int icon = -2;
    int infoUpdates = 0;
    std::vector<float> enterDelays;
    std::vector<Glide> glides;
    bool hinting = false;
    int hintStarts = 0;
    std::vector<float> flashes;
    int sparkles = 0;
    int nudges = 0;
};

// Gives every cell a recording view and keeps pointers to them by cell index.
struct RecordingViews {
    std::vector<RecordingTileView*> byIndex = std::vector<RecordingTileView*>(Const::GRID_COUNT);

    // The returned function captures this object, so it must neither move nor die while the
    // factory is in use.
    Grid::TileViewFactory Factory() {
        return [this](TileData& cell) {
            auto view = std::make_unique<RecordingTileView>(cell);
            // The pointer has to be taken before the return, which moves ownership out. OrderV()
            // must equal x + y * 10 for At to find the view again.
            byIndex[static_cast<unsigned>(cell.OrderV())] = view.get();
            return view;
        };
    }
    // Cell (6, 2) is slot 26. The slot is null until the factory has made that cell's view.
    RecordingTileView& At(int x, int y) { return *byIndex[static_cast<unsigned>(x + y * 10)]; }
};

// Every label view made from one template registers itself, the template first.
class RecordingScoreView : public IScoreItemView {
  public:
    using Registry = std::vector<RecordingScoreView*>;
    explicit RecordingScoreView(Registry* registry) : registry(registry) {
        registry->push_back(this);
    }
    void SetText(const std::string& value) override { text = value; }
    void SetActive(bool value) override { active = value; }
    void SetPosition(Vec3 world) override { position = world; }
    void SetScale(float value) override { scale = value; }
    // Passes on only the registry: a clone starts with empty text, active and at scale 1, whatever
    // the template was set to.
    std::unique_ptr<IScoreItemView> Clone() const override {
        return std::make_unique<RecordingScoreView>(registry);
    }

    Registry* registry;
    std::string text;
    bool active = true;
    Vec3 position;
    float scale = 1.0f;
};

// The shown labels of a registry.
inline std::vector<RecordingScoreView*> Shown(const RecordingScoreView::Registry& registry) {
    std::vector<RecordingScoreView*> shown;
    // The result follows creation order. A label counts as shown from its construction until
    // SetActive(false).
    for (RecordingScoreView* view : registry) {
        if (view->active)
            shown.push_back(view);
    }
    return shown;
}

class RecordingSound : public IBoardSound {
  public:
    struct Play {
        std::string name;
        float delay, pitch;
    };
    void PlaySound(std::string_view name, float delay, float pitch) override {
        // The name is copied because a string_view may not outlive the call.
        plays.push_back({std::string(name), delay, pitch});
    }
    std::vector<Play> plays;
};

}  // namespace bb::test
