#pragma once
// Environment variables the game sets for the libraries inside its own process only: the
// programs it starts (the browser, through xdg-open) get the environment it was started with.
#include <string>
#include <vector>

namespace bb::environment {

// Sets `name` to `value` unless the user has set it; true when this call set it. Only before
// any thread starts: setting a variable while another thread reads the environment is a race.
bool SetForThisProcess(const std::string& name, const std::string& value);

// The process's environment as "NAME=value" entries, without the variables SetForThisProcess
// set; what a started program gets.
std::vector<std::string> ForStartedPrograms();

// X's input method reads the locale's whole Compose table (several thousand sequences) while
// SDL starts its video on X11, about half of that start. Nothing a player meets takes text,
// and the development panel's one text field takes an amount, so the game's own process runs
// with an empty table (XCOMPOSEFILE=/dev/null) unless the user has named one; keys still type
// their characters, only Compose and dead-key sequences do not combine. Before any thread.
void LeaveOutComposeTable();

}  // namespace bb::environment
