// What the debug panel costs a frame of the booted game: nothing while hidden (against no
// panel at all), its ImGui frame while it shows, and its triangles on the software renderer.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/automation/game/game_boot.h"
#include "debug/panel/debug_panel.h"
#include "platform/log/log.h"
#include "platform/loop/drivers.h"
#include "platform/loop/frame_loop.h"
#include "platform/random/random.h"
#include "platform/render/canvas.h"
#include "platform/render/overlay.h"
#include "platform/render/scene_drawer.h"
#include "platform/render/soft/soft_renderer.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"

namespace bb {
namespace {

// The game is booted once per process (its managers are singletons) and left on its first
// level's guide popup, a steady screen.
void Game() {
    static const bool booted = [] {
        log::SetConsoleEnabled(false);
        const auto dir = std::filesystem::temp_directory_path() / "bb_bench_debug";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        storage::SetDataDir(dir);
        storage::Prefs::Reload();
        random::Seed(7);
        automation::SetGameScreen(1080, 1920);
        automation::BootGame();
        HeadlessDriver().RunFrames(240);
        return true;
    }();
    (void)booted;
}

enum class Panel { None, Hidden, Open };

void UsePanel(Panel panel) {
    Game();
    DebugPanel& p = DebugPanel::Instance();
    if (panel == Panel::None) {
        p.Uninstall();
        return;
    }
    p.Install();
    p.Show(panel == Panel::Open);
    HeadlessDriver().RunFrames(2);
}

// One frame of the game (no drawing), with the panel as given.
void BM_GameFrame(benchmark::State& state) {
    UsePanel(static_cast<Panel>(state.range(0)));
    for (auto _ : state)
        FrameLoop::Instance().Step(kFrameStep);
}
BENCHMARK(BM_GameFrame)->ArgName("panel")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The panel's own ImGui frame: input, layout, reading every option, draw data.
void BM_PanelImGuiFrame(benchmark::State& state) {
    UsePanel(Panel::Open);
    for (auto _ : state)
        DebugPanel::Instance().Frame();
}
BENCHMARK(BM_PanelImGuiFrame)->Unit(benchmark::kMicrosecond);

// A whole 1080 x 1920 software frame: the scene, plus the panel's triangles when open.
void BM_SoftwareFrame(benchmark::State& state) {
    UsePanel(static_cast<Panel>(state.range(0)));
    SceneDrawer drawer;
    SoftRenderer renderer(1080, 1920);
    DrawList list;
    for (auto _ : state) {
        drawer.Build(list);
        AppendScreenOverlay(list);
        renderer.Draw(list);
    }
    state.counters["triangles"] = static_cast<double>(list.TriangleCount());
}
BENCHMARK(BM_SoftwareFrame)
    ->ArgName("panel")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace bb
