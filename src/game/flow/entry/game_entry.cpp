/*
 * Runs start-up as a chain in which each stage launches the next. Init shows the loading node and
 * installs the views, Start begins the preload, and its completion starts the InitManagers
 * coroutine, which ends by entering the level. The manager handles are static and filled along the
 * way, so later stages rely on earlier ones having run. Progress is reported through one optional
 * observer.
 */
#include "game/flow/entry/game_entry.h"

#include "economy/redpacket/red_packet_man.h"
#include "economy/vendor/vendor.h"
#include "framework/core/timer_man.h"
#include "framework/services/sound_man.h"
#include "framework/services/vibration_man.h"
#include "framework/ui/res_man.h"
#include "framework/ui/ui_man.h"
#include "game/flow/controller/game_controller.h"
#include "game/flow/entry/device_settings.h"
#include "game/flow/entry/game_views.h"
#include "platform/audio/audio_clip.h"
#include "platform/log/log.h"
#include "platform/storage/files.h"
#include "player/user_man.h"
#include "sdk/busi/tamsel_busi_sdk.h"
#include "sdk/core/tamsel_sdk.h"
#include "sdk/stub/busi_stub.h"
#include "ui/toast/popup_toast.h"

namespace bb {

namespace {

GameEntry::StepObserver& Observer() {
    static GameEntry::StepObserver observer;
    return observer;
}

}  // namespace

void GameEntry::SetStepObserver(StepObserver observer) {
    Observer() = std::move(observer);
}

void GameEntry::Step(const std::string& step, float value) {
    // Calling an empty std::function throws, so steps pass silently when nobody observes.
    if (Observer())
        Observer()(step, value);
}

GameEntry* GameEntry::Create() {
    if (GameEntry* existing = Existing())
        return existing;
    return Instance();
}

void GameEntry::Init() {
    GSingletonComponent<GameEntry>::Init();
    log::Info("<color=#88ff00>======== Ball Bloom: start-up ========</color>");
    UI = &UIMan::Instance();
    InstallPopupToast();
    InstallGameViews();
    UI->ShowLoadNode();
    Step("show_load");
}

void GameEntry::StartUp() {
    // The preload callbacks may outlive this component, so they hold a checked reference instead
    // of a bare pointer; if it is gone, the managers are not started.
    ComponentRef<GameEntry> self(this);
    ResMan::StartPreLoad(
        [self] {
            UI->SetLoadingProgress(1, false);
            Step("preload_done", 1);
            if (GameEntry* entry = self.Get())
                entry->StartRoutine(entry->InitManagers());
        },
        [](float p) {
            UI->SetLoadingProgress(p, false);
            Step("progress", p);
        });
}

Routine GameEntry::InitManagers() {
    DeviceSettings::SetSleepTimeout(DeviceSettings::NEVER_SLEEP);

    Vibration = &VibrationMan::Instance();
    Step("fetch VibrationMan");
    User = &UserMan::Instance();
    Step("fetch UserMan");
    Sound = &SoundMan::Instance();
    Step("fetch SoundMan");
    Timer = &TimerMan::Instance();
    Step("fetch TimerMan");
    // Qualified because the static member Vendor hides the class name inside GameEntry.
    Vendor = &bb::Vendor::Instance();
    Step("fetch Vendor");
    Redpacket = &RedPacketMan::Instance();
    Step("fetch RedPacketMan");

    TamselSDK::Init();
    // The offline stub keeps its account beside the save, so a restart goes on from it.
    if (TamselBusiSDK::Wrapper() == &TamselBusiSDKStub::Instance())
        TamselBusiSDKStub::OpenWallet(storage::DataDir() / TamselBusiSDKStub::kWalletFileName);
    Step("init TamselSDK");
    Vendor->Init();
    // The SDK's own messages ("toast") are shown like the game's.
    Vendor->SetToastCallback([](const std::string& msg) { UIMan::Instance().Toast(msg); });
    Step("init Vendor");
    // Must precede Timer->Init, which is handed this same object to keep its records in.
    User->Init();
    Step("init UserMan");
    // Clips come from the preloaded "sounds" map.
    Sound->SetClipLoader(
        [](const std::string& address) { return ResMan::AddressLoad<AudioClip>(address); });
    Sound->Init();
    Step("init SoundMan");
    // The player's timer records live with the player record.
    Timer->Init(User);
    Step("init TimerMan");
    Redpacket->Init();
    Step("init RedPacketMan");
    co_await WaitNextFrame();
    Step("frame");

    Vibration->SetVibrationEnabled(true);
    DeviceSettings::SetTargetFrameRate(kTargetFrameRate);
    DeviceSettings::SetSleepTimeout(DeviceSettings::NEVER_SLEEP);
    Step("device");
    // Suspends only this coroutine; frames go on being stepped while the loading node is still up.
    co_await WaitSeconds(kSettleSeconds);

    EnterGameLevel();
}

void GameEntry::EnterGameLevel() {
    UI->HideLoadNode();
    Step("enter");
    GameController* controller = GameController::Create();
    // The loading node is already hidden here, and GameCon stays null, so IsStarted keeps
    // returning false.
    if (!controller) {
        log::Error("<color=red>--- The main window could not be opened ---</color>");
        return;
    }
    // Assigned before StartGame, so code that runs inside it can already reach the controller
    // through this handle.
    GameCon = controller;
    GameCon->StartGame();
}

}  // namespace bb
