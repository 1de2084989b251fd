#pragma once
// The script driver's view of the running game: the level lifecycle's read access.
#include <memory>

#include "app/automation/game_probe.h"

namespace bb::automation {

// Reads GameController::Instance() at every query, so it may be made before the game starts.
std::shared_ptr<const GameProbe> MakeControllerProbe();

}  // namespace bb::automation
