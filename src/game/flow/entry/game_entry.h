#pragma once
// The first object of the game: shows the loading screen, preloads the resource maps while the
// bar follows, creates the long-lived managers in a fixed order, installs the SDK bridge, makes
// the device settings and finally hands over to the level lifecycle. Idle afterwards.
#include <functional>
#include <string>

#include "framework/core/singleton_component.h"
#include "platform/loop/routine.h"

namespace bb {

class UIMan;
class VibrationMan;
class UserMan;
class SoundMan;
class TimerMan;
class Vendor;
class RedPacketMan;
class GameController;

class GameEntry final : public GSingletonComponent<GameEntry> {
  public:
    static constexpr double kSettleSeconds = 0.2;  // pause before the main window opens
    static constexpr int kTargetFrameRate = 60;

    // Handles to the managers; null until start-up has fetched them.
    static inline UIMan* UI = nullptr;
    static inline VibrationMan* Vibration = nullptr;
    static inline UserMan* User = nullptr;
    static inline SoundMan* Sound = nullptr;
    static inline TimerMan* Timer = nullptr;
    static inline bb::Vendor* Vendor = nullptr;
    static inline RedPacketMan* Redpacket = nullptr;
    static inline GameController* GameCon = nullptr;

    // Makes the start-up object (once per process); start-up then runs as frames are stepped.
    static GameEntry* Create();
    // True once StartGame has run.
    static bool IsStarted() { return GameCon != nullptr; }

    // Each step of start-up as it happens, with its value (the loading fraction for
    // "progress", as the preload reports it, and "preload_done"): "show_load", "progress",
    // "preload_done", "fetch <Manager>", "init <Manager>", "frame",
    // "device", "enter". For tests and diagnostics.
    using StepObserver = std::function<void(const std::string& step, float value)>;
    static void SetStepObserver(StepObserver observer);

    GameEntry() = default;
    GameEntry(const GameEntry&) = default;

    void StartUp();
    Routine InitManagers();
    void EnterGameLevel();

  protected:
    void Init() override;
    void Start() override { StartUp(); }

  private:
    static void Step(const std::string& step, float value = 0);
};

}  // namespace bb
