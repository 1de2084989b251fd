// Costs of the data layer: reading the level tables (once per start-up), converting a layout
// (once per level start) and writing the player record (at every level start and pause).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "game/flow/levels/builtin_resource.h"
#include "game/flow/levels/level_config.h"
#include "platform/log/log.h"
#include "platform/storage/files.h"
#include "player/user_data_io.h"

namespace bb {
namespace {

void BM_ParseLoopTable(benchmark::State& state) {
    const std::string text = *storage::ReadFile(BuiltinResourceFile("Config/Loop/Sheet3"));
    for (auto _ : state) {
        auto table = JsonParser::ToObject<LocalLevelConfig>(text);
        benchmark::DoNotOptimize(table);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseLoopTable);

void BM_LevelTiles(benchmark::State& state) {
    const auto table = LocalLevelConfig::LoadFromFile("Config/Loop/Sheet3");
    const LevelConfig& level = *table->Get(1);
    for (auto _ : state) {
        auto tiles = level.Tiles();
        benchmark::DoNotOptimize(tiles);
    }
}
BENCHMARK(BM_LevelTiles);

void BM_UserDataRoundTrip(benchmark::State& state) {
    const UserData data = UserDataIO::Create();
    for (auto _ : state) {
        auto back = JsonParser::ToObject<UserData>(JsonParser::ToJson(data));
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_UserDataRoundTrip);

// Includes the fsync of the temporary file and of the directory.
void BM_SaveUserData(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "bb_bench_XXXXXX").string();
    const std::filesystem::path dir = ::mkdtemp(pattern.data());
    storage::SetDataDir(dir);
    const UserData data = UserDataIO::Create();
    for (auto _ : state) {
        benchmark::DoNotOptimize(UserDataIO::Save(data));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveUserData)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bb
