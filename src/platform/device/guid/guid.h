#pragma once
// Random (version 4) GUIDs from the system's entropy source, independent of the game's seeded
// generator, so two installs never share one even when tests seed the game.
#include <string>

namespace bb::device {

// 36 characters: lower-case hex digits in groups of 8, 4, 4, 4 and 12 joined by '-'.
std::string NewGuid();

// True for text of exactly that shape (any version, lower case only).
bool IsGuidText(const std::string& text);

}  // namespace bb::device
