#include "ui/toast/boot_demo.h"

#include "framework/ui/cover_fit.h"
#include "framework/ui/res_man.h"
#include "framework/ui/ui_man.h"
#include "platform/assets/asset_store.h"
#include "platform/loop/routine.h"
#include "platform/scene/graphic.h"
#include "ui/toast/popup_toast.h"

namespace bb {

namespace {

bool g_done = false;
constexpr float kToastY = -420;  // below the title baked into the backdrop

RoutineHost& Host() {
    static auto* host = new RoutineHost();
    return *host;
}

// The loading art behind the toast, in the content layer.
void AddBackdrop() {
    Node* layer = UIMan::GetRootNode(UILayer::Content);
    if (!layer)
        return;
    auto backdrop = Node::Create("boot_backdrop", layer);
    backdrop->SetAnchors({0, 0}, {1, 1});
    backdrop->SetSizeDelta({0, 0});
    backdrop->AddComponent<Image>()->SetColor(Color::FromRgb(0x0E0B2E));
    auto art = Node::Create("art", backdrop.get());
    art->AddComponent<CoverFit>();
    auto* image = art->AddComponent<Image>();
    image->SetSprite(AssetStore::Instance().FindSprite("loading_bg/loading_bg"));
    image->SetRaycastTarget(false);
}

Routine FinishLoading() {
    // Let the bar's last move (0.3 s) show before the loading screen goes.
    co_await WaitSeconds(UIMan::kLoadingMoveSeconds + 0.3);
    UIMan& ui = UIMan::Instance();
    AddBackdrop();
    ui.HideLoadNode();
    ui.Toast("欢迎来到缤纷球球！", kToastY);
    g_done = true;
}

}  // namespace

void StartBootDemo() {
    UIMan& ui = UIMan::Instance();
    InstallPopupToast();
    ui.ShowLoadNode();
    ResMan::StartPreLoad([] { Host().Start(FinishLoading()); },
                         [](float progress) { UIMan::Instance().SetLoadingProgress(progress); });
}

bool BootDemoDone() {
    return g_done;
}

}  // namespace bb
