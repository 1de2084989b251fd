// Reading the packaged art: every PNG of the assets decoded by the game's own PNG reader and by
// SDL_image, and the atlases a start reads before the main window, at a half-size window's
// scale (decoded and halved once).
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/assets/png_decode.h"
#include "platform/assets/sprite_atlas.h"
#include "platform/storage/files.h"

using namespace bb;

namespace {

std::vector<std::string> PackagedPngs() {
    std::vector<std::string> files;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(AssetStore::DefaultRoot())) {
        if (entry.path().extension() == ".png")
            files.push_back(storage::ReadFile(entry.path()).value_or(""));
    }
    return files;
}

void BM_DecodePackagedPngs(benchmark::State& state) {
    const auto files = PackagedPngs();
    for (auto _ : state) {
        for (const std::string& file : files)
            benchmark::DoNotOptimize(DecodePlainPng(file));
    }
}
BENCHMARK(BM_DecodePackagedPngs)->Unit(benchmark::kMillisecond);

void BM_DecodePackagedPngsSdlImage(benchmark::State& state) {
    const auto files = PackagedPngs();
    for (auto _ : state) {
        for (const std::string& file : files) {
            SDL_Surface* s =
                IMG_Load_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1);
            benchmark::DoNotOptimize(s);
            SDL_FreeSurface(s);
        }
    }
}
BENCHMARK(BM_DecodePackagedPngsSdlImage)->Unit(benchmark::kMillisecond);

// The atlases the loading screen and the main window need, read as a 540 x 960 window reads them.
void BM_ReadStartAtlasesHalfSize(benchmark::State& state) {
    const auto root = AssetStore::DefaultRoot();
    const std::vector<std::filesystem::path> atlases = {
        root / "builtin/loading/loading.atlas.json",
        root / "builtin/loading/loading_bg.atlas.json",
        root / "game/atlas/main_bg.atlas.json",
        root / "game/atlas/main_view.atlas.json",
        root / "game/atlas/balls.atlas.json",
        root / "game/atlas/board_fx.atlas.json",
        root / "ui/atlas/hud.atlas.json",
        root / "ui/atlas/ui_common.atlas.json"};
    SetAtlasDisplayScale(0.5f);
    for (auto _ : state) {
        for (const auto& file : atlases)
            benchmark::DoNotOptimize(LoadSpriteAtlas(file));
    }
    SetAtlasDisplayScale(1.0f);
}
BENCHMARK(BM_ReadStartAtlasesHalfSize)->Unit(benchmark::kMillisecond);

}  // namespace
