// The reward layer's per-heartbeat work (guide bubble and lucky draw refresh), a barrage card's
// fill, a flower bar step and a balance report, on the packaged view parts and the offline stub.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "economy/vendor/vendor.h"
#include "framework/ui/res_man.h"
#include "framework/ui/ui_man.h"
#include "platform/assets/asset_store.h"
#include "platform/log/log.h"
#include "platform/loop/drivers.h"
#include "platform/random/random.h"
#include "platform/scene/node.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "sdk/core/tamsel_sdk.h"
#include "sdk/stub/busi_stub.h"
#include "ui/widgets/hud_parts.h"
#include "ui/widgets/ui_bullet_pop_screen.h"
#include "ui/widgets/ui_flower_progress.h"
#include "ui/widgets/ui_lucky_draw_progress.h"
#include "ui/widgets/ui_user_money_info.h"
#include "ui/widgets/ui_withdraw_popup.h"

namespace bb {
namespace {

// The world is made once per process: managers are singletons.
void World() {
    static const bool ready = [] {
        log::SetConsoleEnabled(false);
        const auto dir = std::filesystem::temp_directory_path() / "bb_bench_hud";
        std::filesystem::create_directories(dir);
        storage::SetDataDir(dir);
        storage::Prefs::Reload();
        random::Seed(7);
        AssetStore::Instance().SetRoot(AssetStore::DefaultRoot());
        TamselSDK::Init();
        Vendor::Instance().Init();
        bool done = false;
        ResMan::StartPreLoad([&] { done = true; }, [](float) {});
        for (int i = 0; i < 30 && !done; ++i)
            HeadlessDriver().RunFrames(1);
        TamselBusiSDKStub::DebugGuideText =
            R"({"phase":3,"firstValue":"2","secondValue":"5","showTime":0,"intervalTime":0})";
        return done;
    }();
    (void)ready;
}

template <class T>
std::shared_ptr<T> Mount(const char* address) {
    World();
    static std::vector<std::shared_ptr<Node>> hosts;  // kept for the process
    auto host = Node::Create("host", UIMan::GetRootNode(UILayer::Content));
    hosts.push_back(host);
    auto widget = std::make_shared<T>();
    widget->BindView(MountHudPart(host.get(), address));
    return widget;
}

void BM_GuideBubbleRefresh(benchmark::State& state) {
    auto bubble = Mount<UIWithdrawPopup>(HudAddress::WithdrawPopup);
    for (auto _ : state)
        bubble->ShowInfo(Vendor::Instance().GetGuideTextData());
}
BENCHMARK(BM_GuideBubbleRefresh);

// A refresh whose bar glides, then the frame that advances the glide.
void BM_LuckyDrawRefreshAndFrame(benchmark::State& state) {
    auto lucky = Mount<UILuckyDrawProgress>(HudAddress::LuckyDrawProgress);
    TamselBusiSDKStub::DebugSwitchOWTip = true;
    TamselBusiSDKStub::DebugWithdraw3Limit = 5;
    int succ = 0;
    for (auto _ : state) {
        TamselBusiSDKStub::DebugSUCCCount = succ = (succ + 1) % 5;
        lucky->UpdateInfo();
        HeadlessDriver().RunFrames(1);
    }
}
BENCHMARK(BM_LuckyDrawRefreshAndFrame);

// The frame alone, with every widget of the layer mounted: the baseline of the two above.
void BM_EmptyFrame(benchmark::State& state) {
    World();
    for (auto _ : state)
        HeadlessDriver().RunFrames(1);
}
BENCHMARK(BM_EmptyFrame);

void BM_BarrageCardFill(benchmark::State& state) {
    auto screen = Mount<UIBulletPopScreen>(HudAddress::BulletPopScreen);
    for (auto _ : state)
        screen->UpdateInfo();
}
BENCHMARK(BM_BarrageCardFill);

void BM_FlowerBarStep(benchmark::State& state) {
    auto bar = Mount<UIFlowerProgress>(HudAddress::FlowerProgress);
    float p = 0;
    for (auto _ : state) {
        p = p >= 1 ? 0 : p + 0.013f;
        bar->SetProgress(p);
    }
}
BENCHMARK(BM_FlowerBarStep);

// A report that starts a count-up, plus the frame that advances it.
void BM_BalanceReportAndFrame(benchmark::State& state) {
    auto money = Mount<UIUserMoneyInfo>(HudAddress::UserMoneyInfo);
    float value = 1;
    for (auto _ : state) {
        value += 0.5f;
        money->UpdateUserMoney(value);
        HeadlessDriver().RunFrames(1);
    }
}
BENCHMARK(BM_BalanceReportAndFrame);

void BM_MountBalanceWidget(benchmark::State& state) {
    World();
    for (auto _ : state) {
        auto host = Node::Create("host", UIMan::GetRootNode(UILayer::Content));
        auto widget = std::make_shared<UIUserMoneyInfo>();
        widget->BindView(MountHudPart(host.get(), HudAddress::UserMoneyInfo));
        Destroy(host.get());
    }
}
BENCHMARK(BM_MountBalanceWidget);

}  // namespace
}  // namespace bb
