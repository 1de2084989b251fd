// Costs of the board's searches on full 10 x 10 boards.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "board/grid.h"
#include "platform/log/log.h"

namespace bb {
namespace {

// Boards with every cell holding one of `colours` colours, from a fixed seed.
std::vector<std::unique_ptr<Grid>> RandomBoards(int count, int colours) {
    // The engine is made afresh on each call, so equal arguments give equal boards: the result
    // check and the hint search below run on the same 64 boards.
    std::mt19937 engine(12345);
    std::uniform_int_distribution<int> colour(1, colours);
    std::vector<std::unique_ptr<Grid>> boards;
    for (int i = 0; i < count; ++i) {
        auto grid = std::make_unique<Grid>();
        for (TileData& cell : grid->Tiles())
            cell.SetID(colour(engine));
        boards.push_back(std::move(grid));
    }
    return boards;
}

void BM_FindMatchedTiles_FullSingleColour(benchmark::State& state) {
    Grid grid;
    for (TileData& cell : grid.Tiles())
        cell.SetID(1);
    // Which cell starts the search does not matter here: all of them hold ID 1.
    TileData& center = *grid.Find(4, 5);
    for (auto _ : state) {
        // Clearing is timed together with the search, and it lets the size check after the loop
        // judge the last pass alone.
        grid.ClearFindList();
        grid.FindMatchedTiles(center);
        benchmark::DoNotOptimize(grid.FindList().data());
    }
    if (grid.FindList().size() != 100)
        state.SkipWithError("group is not the whole board");
}
BENCHMARK(BM_FindMatchedTiles_FullSingleColour);

// Includes the remain-count log line (console off, no listeners).
void BM_CheckResult_Random5Colours(benchmark::State& state) {
    log::SetConsoleEnabled(false);
    auto boards = RandomBoards(64, 5);
    std::size_t i = 0;
    for (auto _ : state) {
        // The mask wraps the index because 64 is a power of two: 63 is followed by 64 & 63 = 0.
        // Another board count needs another mask.
        benchmark::DoNotOptimize(boards[i++ & 63]->CheckResult());
    }
}
BENCHMARK(BM_CheckResult_Random5Colours);

void BM_GetHintTileList_Random5Colours(benchmark::State& state) {
    auto boards = RandomBoards(64, 5);
    std::size_t i = 0;
    for (auto _ : state) {
        // Building and freeing the returned vector is part of the measured time.
        std::vector<TileData*> hint = boards[i++ & 63]->GetHintTileList();
        benchmark::DoNotOptimize(hint.data());
    }
}
BENCHMARK(BM_GetHintTileList_Random5Colours);

}  // namespace
}  // namespace bb
