#pragma once
// Web addresses: the check every network entry applies, and opening a page in the system
// browser. Only http and https addresses pass; everything else is refused with one log line.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace bb::net {

// True for an absolute http:// or https:// address with a host and no white space or control
// characters (the scheme is matched case-insensitively).
bool IsWebUrl(std::string_view url);

// Opens `url` in the system browser: the opener program (xdg-open) is started directly with the
// address as its only argument, never through a shell, and not waited for. False (one log line)
// for an address that is not a web address or when the program could not be started.
bool OpenUrl(std::string_view url);

// Opens a page packaged with the game (an existing regular file) in the system browser, as
// file:// of its absolute path. False (one log line) for a missing file or a path with control
// characters, or when the program could not be started. `notOpened`, when given, is called
// then, and also later when the opener program ends in failure (no browser to hand the page
// to); always on the main thread, the later call in a frame's update phase.
bool OpenLocalPage(const std::filesystem::path& file, std::function<void()> notOpened = {});

// Replaces the opener program (an executable looked up on PATH, or a path); tests point it at a
// recorder, headless runs may point it at "true". An empty name restores xdg-open.
void SetUrlOpenerProgram(std::string program);

}  // namespace bb::net
