#pragma once
// The haptics service. Desktop machines have no vibrator, so this stand-in records what was
// asked for (tests and the debug panel look at it) and hands each request to an optional
// listener, which a phone backend or a controller rumble could take.
#include <cstddef>
#include <deque>
#include <functional>

namespace bb {

class RoutineHost;

// Values match the game's haptic kinds 0..9.
enum class HapticType {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
    None = 9,
};

struct HapticRequest {
    HapticType type = HapticType::None;
    bool defaultToRegularVibrate = false;  // fall back to a plain vibration without haptics
    bool alsoRumble = false;               // also drive a game controller's rumble
    RoutineHost* routineHost = nullptr;    // where the service may run its waits; may be null
    int controllerId = -1;                 // -1: any controller
};

class Haptics {
  public:
    static constexpr std::size_t kKeptRequests = 64;

    static Haptics& Instance();

    void Play(const HapticRequest& request);
    // The most recent requests, oldest first (at most kKeptRequests).
    const std::deque<HapticRequest>& Recent() const { return _recent; }
    // Every request since start or the last Clear.
    std::size_t Count() const { return _count; }
    void Clear();
    // Receives every request; an empty function removes it.
    void SetListener(std::function<void(const HapticRequest&)> listener);

  private:
    Haptics() = default;

    std::deque<HapticRequest> _recent;
    std::size_t _count = 0;
    std::function<void(const HapticRequest&)> _listener;
};

}  // namespace bb
