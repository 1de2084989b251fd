#pragma once
// What the developers' game and the players' game do differently. Each executable links one
// definition of these: edition_development.cpp (the debug panel, every automation command, the
// Android SDK on a desktop VM) or player/edition_player.cpp (none of that: a cash-reward game
// must not ship its cheats).
#include <memory>

namespace bb {
class GameWindow;
}
namespace bb::automation {
class ScriptDriver;
}

namespace bb::app {

enum class Edition { Development, Player };

struct Options;

Edition ThisEdition();

// First of all, once the SDK backend is chosen and before any asset is looked for.
void BeginEdition();
// Once the game's start-up object exists: the debug panel, shown at once when asked for.
void InstallDebugTools(const Options& options);
// Connects the debug panel to a window; the handle detaches it. Empty where there is no panel.
std::shared_ptr<void> AttachDebugTools(GameWindow& window);
// The automation commands beyond the driver's own, and the refusal of those that are not in
// this edition.
void AddEditionCommands(automation::ScriptDriver& driver);

}  // namespace bb::app
