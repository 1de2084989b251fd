// The players' game: no debug panel (F1 is an ordinary key), no command that changes the
// reward layer, and assets only where the game is installed.
#include "app/edition.h"

#include "app/automation/script_driver.h"
#include "platform/install/asset_root.h"

namespace bb::app {

Edition ThisEdition() {
    return Edition::Player;
}

void BeginEdition() {
    // An installed game never reads a developer's clone, even one at the path it was built in.
    install::LeaveOutSourceTree();
}

void InstallDebugTools(const Options&) {}

std::shared_ptr<void> AttachDebugTools(GameWindow&) {
    return nullptr;
}

void AddEditionCommands(automation::ScriptDriver& driver) {
    // These feed the reward layer answers, settings or offers of the tester's choosing.
    for (const char* name : {"sdk", "stub", "network", "options", "option"})
        driver.Refuse(name, "not in the player's game");
}

}  // namespace bb::app
