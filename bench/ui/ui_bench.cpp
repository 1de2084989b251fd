// Start-up and view costs of the UI framework on the packaged assets.
#include <benchmark/benchmark.h>

#include "framework/ui/res_man.h"
#include "framework/ui/ui_man.h"
#include "platform/assets/asset_store.h"
#include "platform/log/log.h"
#include "platform/loop/drivers.h"
#include "platform/scene/node.h"

namespace bb {
namespace {

void Preload() {
    bool done = false;
    ResMan::StartPreLoad([&] { done = true; });
    while (!done)
        HeadlessDriver().RunFrames(1);
}

// Reading and decoding all three keys ("game", "ui", "sounds") from disk, frame-driven.
void BM_PreloadAllKeys(benchmark::State& state) {
    log::SetConsoleEnabled(false);
    for (auto _ : state)
        Preload();
}
BENCHMARK(BM_PreloadAllKeys)->Unit(benchmark::kMillisecond);

// Instancing a preloaded view part and binding an element to it, then destroying it.
void BM_CreateToastPart(benchmark::State& state) {
    log::SetConsoleEnabled(false);
    Preload();
    UIMan& ui = UIMan::Instance();
    Node* layer = UIMan::GetRootNode(UILayer::Popup);
    for (auto _ : state) {
        auto view = ResMan::CreateUI<ViewBase>("ui/popup_toast/popup_toast", layer);
        benchmark::DoNotOptimize(view.get());
        Destroy(view->GetNode());
    }
    benchmark::DoNotOptimize(&ui);
}
BENCHMARK(BM_CreateToastPart)->Unit(benchmark::kMicrosecond);

// Building the UI root from its built-in template (first use of the UI manager).
void BM_InstantiateUIRoot(benchmark::State& state) {
    log::SetConsoleEnabled(false);
    auto view = AssetStore::Instance().BuiltinTemplate("UIRoot");
    for (auto _ : state) {
        auto root = view->Instantiate(nullptr);
        Destroy(root.get());
    }
}
BENCHMARK(BM_InstantiateUIRoot)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bb
