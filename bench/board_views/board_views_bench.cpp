// Frame costs of the ball views without drawing: the entry fall of a full board, a hint
// bouncing on a large group, and a whole level entry.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "board/grid.h"
#include "board/views/tile.h"
#include "framework/ui/ui_binder.h"
#include "platform/assets/asset_store.h"
#include "platform/assets/view_template.h"
#include "platform/log/log.h"
#include "platform/loop/drivers.h"
#include "platform/scene/node.h"

namespace bb {
namespace {

// A board with a view per cell, built from the packaged tile part.
struct ViewBoard {
    ViewBoard() {
        log::SetConsoleEnabled(false);
        RegisterUiComponents();
        AssetStore::Instance().SetRoot(AssetStore::DefaultRoot());
        AssetLoadHandle load;
        AssetStore::Instance().LoadKeyAsync("game", [&](const AssetLoadHandle& h) { load = h; });
        HeadlessDriver().RunFrames(1);
        root = Node::Create("tile_node");
        for (const Asset& asset : load->assets) {
            if (asset.Name() == "tile")
                tileTemplate = asset.As<ViewTemplate>()->Instantiate(root.get()).get();
        }
        tileTemplate->SetActive(false);
        grid.Init([this](TileData& cell) { return CreateTileView(tileTemplate, root.get(), cell); },
                  nullptr, {});
        for (int k = 1; k <= 8; ++k)
            sprites.push_back(AssetStore::Instance().FindSprite("balls/ball_" + std::to_string(k)));
        // Stripes of two colours: the left half one big group, the right half a checkerboard.
        table.assign(10, std::vector<int>(10));
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x)
                table[y][x] = x < 5 ? 1 : (x + y) % 2 + 2;
        }
    }

    std::shared_ptr<Node> root;
    Node* tileTemplate = nullptr;
    Grid grid;
    TileSpriteSet sprites;
    std::vector<std::vector<int>> table;
};

ViewBoard& Board() {
    static ViewBoard* board = new ViewBoard();
    return *board;
}

// One frame while all 100 balls fall in.
void BM_EntryFallFrame(benchmark::State& state) {
    ViewBoard& b = Board();
    int frame = 0;
    for (auto _ : state) {
        if (frame % 40 == 0)
            b.grid.InitTiles(b.table, b.sprites);
        HeadlessDriver().RunFrames(1);
        ++frame;
    }
}
BENCHMARK(BM_EntryFallFrame);

// One frame while the 50-ball group bounces as a hint.
void BM_HintBounceFrame(benchmark::State& state) {
    ViewBoard& b = Board();
    b.grid.InitTiles(b.table, b.sprites);
    HeadlessDriver().RunFrames(60);
    b.grid.ShowHint();
    for (auto _ : state)
        HeadlessDriver().RunFrames(1);
    b.grid.CancelHint();
}
BENCHMARK(BM_HintBounceFrame);

// A whole level entry: 100 views set, the fall with its bounces, the result check (50 frames).
void BM_LevelEntry(benchmark::State& state) {
    ViewBoard& b = Board();
    for (auto _ : state) {
        b.grid.InitTiles(b.table, b.sprites);
        HeadlessDriver().RunFrames(50);
    }
}
BENCHMARK(BM_LevelEntry)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bb
