/*
 * Runs the level loop on the main window's node. StartGame builds the grid once, gets past the
 * guide and calls StartLoopLevel, which draws a goal and hands the window a callback that lays the
 * tiles, turns play on and saves. The grid reports points and the finished level back; the finish
 * routine turns play off, waits, moves to the next level and calls StartLoopLevel again. Callbacks
 * given to longer-lived objects hold a ComponentRef and check it, since the controller may be gone
 * when they run.
 */
#include "game/flow/controller/game_controller.h"

#include "economy/redpacket/red_packet_man.h"
#include "economy/vendor/vendor.h"
#include "framework/core/component_ref.h"
#include "framework/services/sound_man.h"
#include "framework/ui/g_address.h"
#include "framework/ui/ui_man.h"
#include "game/flow/controller/flow_popups.h"
#include "platform/log/log.h"
#include "platform/loop/clock.h"
#include "platform/random/random.h"
#include "platform/storage/write_failures.h"
#include "player/prefs/flow_prefs.h"
#include "player/user_man.h"
#include "sdk/stub/busi_stub.h"
#include "ui/main/board_sound.h"
#include "ui/main/board_view_factories.h"
#include "ui/main/popup_registry/popup_registry.h"
#include "ui/main/window_main_view.h"

namespace bb {

namespace {

// The default draw gives goals from 4000 to 7999.
constexpr int kGoalMin = 4000;
constexpr int kGoalEnd = 8000;  // exclusive
constexpr double kFinishWaitSeconds = 2.5;

// Holds a reference that does not keep the controller alive, so Instance() gives null before
// creation and after destruction.
ComponentRef<GameController>& InstanceRef() {
    static ComponentRef<GameController> instance;
    return instance;
}

GameController::RunClock& RunClockSlot() {
    static GameController::RunClock clock;
    return clock;
}

GameController::GoalDraw& GoalDrawSlot() {
    static GameController::GoalDraw draw;
    return draw;
}

// A draw installed through SetGoalDraw replaces the random one, and its result is used as it
// comes, without clamping to the range.
int DrawGoal() {
    const GameController::GoalDraw& draw = GoalDrawSlot();
    return draw ? draw(kGoalMin, kGoalEnd) : random::Range(kGoalMin, kGoalEnd);
}

}  // namespace

GameController::GameController() = default;
GameController::~GameController() = default;

GameController* GameController::Create() {
    auto window =
        UI().OpenWindow<WindowMainView>(G::Address::WindowMainView, UILayer::Content, true);
    if (!window || !window->GetNode())
        return nullptr;
    auto* controller = window->GetNode()->AddComponent<GameController>();
    // Held weakly: UIMan's window list and the view's binder keep the window alive. StartGame
    // reads it, so call that after Create has returned.
    controller->_window = window;
    InstanceRef() = ComponentRef<GameController>(controller);
    return controller;
}

GameController* GameController::Instance() {
    return InstanceRef().Get();
}

void GameController::OnCreate() {
    // Create stores the same reference; setting it here too makes Instance() work for a controller
    // added to a node directly.
    InstanceRef() = ComponentRef<GameController>(this);
    _lastSaveTime = 0;
    AddEvent(Events::OnClickTile, EventHandler(this, &GameController::OnClickTile));
    AddEvent(Events::OnShowMergeInfo, EventHandler(this, &GameController::OnShowMergeInfo));
    // The levels must be set up before StartLoopLevel asks for the current one.
    _levels.InitLoopLevels();
    // The red packet manager shows its offers from this frame loop, while the board is in play.
    ComponentRef<GameController> self(this);
    // The host is handed to a singleton that can outlive this component. Once the controller is
    // gone, these callbacks report "not playing", do nothing or return an empty handle.
    RedPacketHost host;
    host.isPlayingState = [self] {
        GameController* c = self.Get();
        return c && c->IsPlayingState();
    };
    host.showRedPacketFlying = [self] {
        if (GameController* c = self.Get())
            c->ShowRedPacketFlying();
    };
    host.startRoutine = [self](Routine routine) {
        GameController* c = self.Get();
        return c ? c->StartRoutine(std::move(routine)) : RoutineHandle();
    };
    // Its offers open through the registry here, above the economy.
    host.openPopup = [](std::string_view address) { return PopupRegistry::Open(address); };
    RedPacket().SetHost(std::move(host));
    // A save or setting that did not reach the disk is a session the player would lose
    // without knowing: say so at once.
    storage::SetWriteFailureListener([self](const storage::WriteFailure&) {
        // Marks the failure as told, so TellUnsavedAtStart does not repeat it when a level starts.
        if (GameController* c = self.Get())
            c->_saveFailureTold = true;
        UIMan::Instance().Toast(kSaveFailedToast);
    });
}

void GameController::OnDestroy() {
    storage::SetWriteFailureListener({});
    // The handlers point at this object, so they must leave the bus before it dies. Release takes
    // the same event and handler that Bind got, which is why AddEvent records both.
    for (const auto& [evt, handler] : _boundEvents)
        GEvent::Release(evt, handler);
    _boundEvents.clear();
}

void GameController::AddEvent(Events evt, EventHandler callback) {
    // The record takes a copy first; moving into Bind before this would leave a moved-from handler
    // to release later.
    _boundEvents.emplace_back(evt, callback);
    GEvent::Bind(evt, std::move(callback));
}

WindowMainView* GameController::Window() const {
    // The temporary lock ends here, so the pointer does not keep the window alive. Check it for
    // null and do not store it.
    return _window.lock().get();
}

Vendor& GameController::GetVendor() {
    return Vendor::Instance();
}
UIMan& GameController::UI() {
    return UIMan::Instance();
}
UserMan& GameController::User() {
    return UserMan::Instance();
}
RedPacketMan& GameController::RedPacket() {
    return RedPacketMan::Instance();
}
SoundMan& GameController::Sound() {
    return SoundMan::Instance();
}

// ---- the game

void GameController::StartGame() {
    _isPlayingState = false;
    _score = 0;
    // The grid has to exist before InitGuide, which may run its callback, and so start the level,
    // before it returns.
    InitGrid();
    if (WindowMainView* window = Window())
        window->InitBulletScreen();
    ComponentRef<GameController> self(this);
    InitGuide([self] {
        if (GameController* c = self.Get())
            c->StartLoopLevel();
    });
}

// Builds the grid on the first call and keeps it for later ones. Without a window or its templates
// the grid still starts, with an empty tile factory, no score view and a default anchor, so the
// game logic can run without a view.
void GameController::InitGrid() {
    if (_grid)
        return;
    log::Info("------ Init Grid -------");
    _grid = std::make_unique<Grid>();
    _grid->SetSound(&SoundManBoardSound::Shared());
    WindowMainView* window = Window();
    Grid::TileViewFactory makeTile;
    std::unique_ptr<IScoreItemView> scoreView;
    Vec3 anchor;
    if (window) {
        const BoardViewFactories& views = BoardViewFactories::Installed();
        Node* tileTemplate = window->TileTemplate();
        Node* tileRoot = window->TileRoot();
        if (views.tile && tileTemplate && tileRoot) {
            makeTile = [make = views.tile, tileTemplate, tileRoot](TileData& cell) {
                return make(tileTemplate, tileRoot, cell);
            };
        }
        if (views.score && window->ScoreTemplate())
            scoreView = views.score(window->ScoreTemplate());
        // The anchor is the flower's position while flowers are enabled, otherwise the score's.
        Node* target = IsFlowerEnabled() ? window->FlowerNode() : window->ScoreNode();
        if (target)
            anchor = target->WorldPosition();
    }
    _grid->Init(makeTile, std::move(scoreView), anchor);
    // Runs after Init, so the hook receives a grid that is already set up.
    if (const auto& ready = BoardViewFactories::Installed().boardReady; ready && window) {
        ready(window->TileRoot(), _grid.get());
    }
    ComponentRef<GameController> self(this);
    _grid->OnAddScore = [self](int score) {
        if (GameController* c = self.Get())
            c->OnAddScore(score);
    };
    _grid->OnFinishLevel = [self] {
        if (GameController* c = self.Get())
            c->OnFinishLevel();
    };
}

// Calls `then` at once when the guide is not needed or does not open, otherwise when the guide
// closes. The shown flag is stored at closing too, so a guide cut short by the end of the app
// comes up again next time.
void GameController::InitGuide(std::function<void()> then) {
    if (HasShownGuideMoney() || GetVendor().HideGuidMoney()) {
        then();
        return;
    }
    const auto& open = FlowPopups::Installed().guideMoney;
    // An empty maker makes `opened` false without being called. The callback holds its own copy of
    // `then`, which leaves the original usable for the fallback below.
    const bool opened = open && open([then] {
                            SetHasShownGuideMoney(true);
                            then();
                        });
    if (!opened) {
        // A guide that cannot open must not keep the first level from starting.
        log::Warning(
            "<color=orange>--- PopupGuideMoney could not open; starting the level</color>");
        then();
    }
}

// Starts the current level from zero points with a fresh goal. If the configuration or its tiles
// are missing, it logs and returns, and play stays off, as StartGame and OnFinishing left it.
void GameController::StartLoopLevel() {
    UpdateLuckyScore();
    const std::optional<LevelConfig>& config = _levels.CurLevelConfig();
    std::optional<LevelTiles> tiles;
    if (config) {
        log::Info("<color=#88ff00>--- 开始关卡: {} ---</color>", _levels.CurLevelId());
        _score = 0;
        _goalScore = DrawGoal();
        tiles = config->Tiles();
    } else {
        log::Error("<color=red>--- 当前关卡配置不存在 ---</color>");
    }
    if (!tiles || tiles->empty()) {
        log::Error("<color=red>--- 区块配置不存在 ! ---</color>");
        return;
    }
    WindowMainView* window = Window();
    // `config` refers to state inside _levels, while `enter` may run later. The colour count is
    // therefore copied and the tiles moved into the callback.
    const int colors = config->colors;
    ComponentRef<GameController> self(this);
    auto enter = [self, tiles = std::move(*tiles), colors] {
        GameController* c = self.Get();
        if (!c)
            return;
        WindowMainView* w = c->Window();
        TileSpriteSet sprites = w ? w->TileSprites().GetSprites(colors) : TileSpriteSet{};
        if (c->_grid)
            c->_grid->InitTiles(tiles, std::move(sprites));
        // Play turns on after the tiles are laid, so isPlayingState does not report a board that
        // is still empty. The forced save then records the new level, its goal and the zero score.
        c->_isPlayingState = true;
        c->SaveGame(true);
        c->TellUnsavedAtStart();
        c->TellLostSaveOnce();
    };
    if (window) {
        window->SetScore(0);
        window->EnterLevel(_levels.CurLevelId(), _goalScore, std::move(enter));
    } else {
        enter();
    }
    InitFlowerOnLevelStart();
}

void GameController::TellUnsavedAtStart() {
    // Writes that failed before the board existed (the data directory cannot be written, the
    // settings file is no file) had nobody to tell yet.
    if (_saveFailureTold || storage::UnsavedFiles().empty())
        return;
    _saveFailureTold = true;
    UIMan::Instance().Toast(kSaveFailedToast);
}

void GameController::TellLostSaveOnce() {
    // Starting over at level 1 without a word reads as a bug; say why once.
    if (_lostSaveTold || !User().SaveUnreadable())
        return;
    _lostSaveTold = true;
    UIMan::Instance().Toast(kLostSaveToast);
}

void GameController::OnAddScore(int score) {
    // Compared before adding, so the goal is announced on the one step that crosses it. With a
    // goal of 5000, going from 4900 to 5100 shows it; the next points start above the goal and do
    // not.
    const bool belowGoal = _score < _goalScore;
    _score += score;
    if (WindowMainView* window = Window()) {
        window->SetScore(_score);
        if (belowGoal && _score >= _goalScore)
            window->ShowGoalReached();
    }
    // Points feed the flower by their share of the goal: 250 points towards 5000 add a twentieth
    // of _flowerIncNum. The check on the goal prevents a division by zero.
    if (IsFlowerEnabled() && _goalScore > 0) {
        AddFlower(_flowerIncNum * static_cast<float>(score) / static_cast<float>(_goalScore));
    }
}

void GameController::OnShowMergeInfo(const EventPayload&) {
    if (WindowMainView* window = Window())
        window->ShowMergeInfo();
}

void GameController::OnFinishLevel() {
    // A repeated report restarts the wait instead of leaving two routines that would each advance
    // a level.
    _finishRoutine.Stop();
    _finishRoutine = StartRoutine(OnFinishing());
}

Routine GameController::OnFinishing() {
    // Runs on this behaviour and stops with it, so `this` stays valid while it runs.
    _isPlayingState = false;
    // Stops a waiting hint and clears a shown one, so none appears on the finished board during
    // the wait.
    CancelHint();
    GetVendor().GetRedPacketConfig(RedPacketType::Combine);
    UpdateLuckyScore();
    Sound().Play(Sound().SFX.FXFireworks, 0, 1);
    if (WindowMainView* window = Window())
        window->ShowFireworks();
    co_await WaitSeconds(kFinishWaitSeconds);
    CheckWithdrawClaimPopup();
    log::Info("<color=#88ff00>------ OnFinishLevel -> Next Level：{}</color>",
              _levels.CurLevelId() + 1);
    // Must come before StartLoopLevel, which reads whatever level is current.
    _levels.GotoNextLevel();
    StartLoopLevel();
}

// ---- hints

void GameController::OnClickTile(const EventPayload&) {
    CancelHint();
    DelayShowHint();
}

void GameController::CancelHint() {
    _hintRoutine.Stop();
    if (_grid)
        _grid->CancelHint();
}

void GameController::DelayShowHint() {
    // Cancels by itself as well, so whoever calls this leaves a single waiting routine.
    CancelHint();
    _hintRoutine = StartRoutine(OnWaitingHint());
}

Routine GameController::OnWaitingHint() {
    co_await WaitSeconds(Const::HINT_TIME);
    if (_grid)
        _grid->ShowHint();
}

// ---- goals

void GameController::SetGoalDraw(GoalDraw draw) {
    // An empty function brings the random draw back.
    GoalDrawSlot() = std::move(draw);
}

// ---- saving

void GameController::SetRunClock(RunClock clock) {
    RunClockSlot() = std::move(clock);
}

// The seconds that space the saves: from the clock given to SetRunClock, or real time when that is
// empty.
double GameController::RunTime() {
    const RunClock& clock = RunClockSlot();
    return clock ? clock() : Clock::Instance().RealTime();
}

// Not a plain query: a true answer also starts the next interval, so ask only when a save follows.
// The elapsed time must exceed SAVE_INTERVAL; being equal is not enough.
bool GameController::CanSaveNow() {
    const float now = static_cast<float>(RunTime());
    if (now - _lastSaveTime > Const::SAVE_INTERVAL) {
        _lastSaveTime = now;
        return true;
    }
    return false;
}

void GameController::SaveGame(bool forceSave) {
    // A forced save skips CanSaveNow and so leaves the interval's start where it was.
    if (!forceSave && !CanSaveNow())
        return;
    UserMan& user = User();
    user.SetGameLevel(_levels.CurLevelId());
    user.SetScore(_score);
    user.SetGoalScore(_goalScore);
    // The result is not checked here; failed writes are reported through the listener set in
    // OnCreate.
    user.Save();
    // The offline stub's account goes with the record, so a write of it that failed is tried
    // again; nothing without the stub's wallet.
    TamselBusiSDKStub::SaveWallet();
}

// Losing focus and pausing can follow each other closely. Both ask for an unforced save, so the
// interval lets at most one of the two write.
void GameController::OnApplicationPause(bool paused) {
    RedPacket().SetPaused(paused);
    Sound().SetAppPaused(paused);
    if (paused)
        SaveGame(false);
}

void GameController::OnApplicationFocus(bool focused) {
    RedPacket().SetFocused(focused);
    if (!focused)
        SaveGame(false);
}

void GameController::OnApplicationQuit() {
    // The last chance to write, so the interval does not apply.
    SaveGame(true);
}

// ---- read access

GameController::BoardIds GameController::GetBoardIds() const {
    BoardIds ids{};
    if (!_grid)
        return ids;
    // Rows come first: a tile at x 2, y 5 lands in ids[5][2]. Cells without a tile keep 0, as does
    // the whole result before the grid exists.
    for (const TileData& cell : _grid->Tiles())
        ids[cell.y][cell.x] = cell.id;
    return ids;
}

// ---- stored switches

bool GameController::BulletScreenSwitch() {
    // These switches go straight to FlowPrefs and not through SaveGame, so the save interval does
    // not delay them.
    return FlowPrefs::BulletScreenSwitch();
}
void GameController::SetBulletScreenSwitch(bool on) {
    FlowPrefs::SetBulletScreenSwitch(on);
}
bool GameController::HasShownGuideMoney() {
    return FlowPrefs::HasShownGuideMoney();
}
void GameController::SetHasShownGuideMoney(bool shown) {
    FlowPrefs::SetHasShownGuideMoney(shown);
}
bool GameController::HasShownFirstFlower() {
    return FlowPrefs::HasShownFirstFlower();
}
void GameController::SetHasShownFirstFlower(bool shown) {
    FlowPrefs::SetHasShownFirstFlower(shown);
}

}  // namespace bb
