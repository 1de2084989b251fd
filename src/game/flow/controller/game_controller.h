#pragma once
// The level lifecycle: lives on the main window's root, owns the board, and runs levels one
// after another for ever — guide popup on a first run, level start with its banner, taps and
// scores, hints after 4 s of idleness, the finishing routine, saving — plus the in-play reward
// hooks (flower growth, lucky draw refresh, first-flower and first-withdrawal prompts, red
// packet flight). Main thread only.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "board/const.h"
#include "board/grid.h"
#include "framework/core/event_bus.h"
#include "game/flow/levels/level_progression.h"
#include "platform/scene/behaviour.h"

namespace bb {

class WindowMainView;
class Vendor;
class UIMan;
class UserMan;
class RedPacketMan;
class SoundMan;

class GameController final : public Behaviour {
  public:
    using BoardIds = std::array<std::array<int, Const::GRID_W>, Const::GRID_H>;  // [row][col]
    // Seconds of run time for the save throttle; replaceable for tests.
    using RunClock = std::function<double()>;
    // Draws a level's goal from [min, end); the one random generator unless a test replaces it.
    using GoalDraw = std::function<int(int min, int end)>;

    // Shown once, after the first level has started, when the save could not be read.
    static constexpr const char* kLostSaveToast = "存档无法读取，已从第1关开始";
    // Shown when a save or a setting could not be written (once until that file writes again).
    static constexpr const char* kSaveFailedToast = "无法保存进度";

    GameController();
    ~GameController() override;
    const char* TypeName() const override { return "GameController"; }
    std::shared_ptr<Component> Clone() const override { return nullptr; }

    // Opens the main window and attaches the controller to it; null when no window opened.
    static GameController* Create();
    // The live controller, or null.
    static GameController* Instance();

    void StartGame();
    void StartLoopLevel();
    void OnFinishLevel();
    void OnAddScore(int score);
    void OnClickTile(const EventPayload& data);
    void OnShowMergeInfo(const EventPayload& data);
    void CancelHint();
    void DelayShowHint();
    void SaveGame(bool forceSave);
    bool CanSaveNow();
    void AddEvent(Events evt, EventHandler callback);

    // ---- reward hooks
    bool IsFlowerEnabled() const;
    void InitFlowerOnLevelStart();
    void AddFlower(float p);
    void UpdateLuckyScore();
    void CheckWithdrawClaimPopup();
    void ShowRedPacketFlying();

    // ---- stored switches
    static bool BulletScreenSwitch();
    static void SetBulletScreenSwitch(bool on);
    static bool HasShownGuideMoney();
    static void SetHasShownGuideMoney(bool shown);
    static bool HasShownFirstFlower();
    static void SetHasShownFirstFlower(bool shown);

    // ---- read access (automation, tests, debug options)
    int CurLevel() const { return _levels.CurLevelId(); }
    int Score() const { return _score; }
    int GoalScore() const { return _goalScore; }
    bool IsPlayingState() const { return _isPlayingState; }
    float FlowerIncNum() const { return _flowerIncNum; }
    bool IsHintWaiting() const { return _hintRoutine.IsRunning(); }
    bool IsFinishing() const { return _finishRoutine.IsRunning(); }
    BoardIds GetBoardIds() const;
    Grid* GetGrid() const { return _grid.get(); }
    WindowMainView* Window() const;
    const LevelProgression& Levels() const { return _levels; }
    // Ends the current level at once, as if the board had been cleared (debug options): the
    // board takes no more taps until the next level.
    void DebugSetGameWin() {
        if (_grid)
            _grid->CloseTaps();
        OnFinishLevel();
    }

    static void SetRunClock(RunClock clock);
    static double RunTime();
    // Null goes back to the random generator.
    static void SetGoalDraw(GoalDraw draw);

    // Shortcuts to the singletons.
    static Vendor& GetVendor();
    static UIMan& UI();
    static UserMan& User();
    static RedPacketMan& RedPacket();
    static SoundMan& Sound();

  protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

  private:
    void InitGrid();
    void InitGuide(std::function<void()> then);
    void OnLevelEntered();
    void TellUnsavedAtStart();
    void TellLostSaveOnce();
    void OpenFirstFlowerPopup();
    Routine OnWaitingHint();
    Routine OnFinishing();

    std::weak_ptr<WindowMainView> _window;
    std::unique_ptr<Grid> _grid;
    LevelProgression _levels;
    std::vector<std::pair<Events, EventHandler>> _boundEvents;
    int _score = 0;
    int _goalScore = 0;
    bool _isPlayingState = false;
    float _lastSaveTime = 0;
    float _flowerIncNum = Const::FLOWER_INC_NUM;
    bool _lostSaveTold = false;
    bool _saveFailureTold = false;
    RoutineHandle _hintRoutine;
    RoutineHandle _finishRoutine;
};

}  // namespace bb
