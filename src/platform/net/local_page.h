#pragma once
// Pages packaged with the game, opened where they cannot reach the files beside them (the
// browser build opens them as one in-memory document).
#include <filesystem>
#include <string>

namespace bb::net {

// `html` with each <link rel="stylesheet" href="NAME"> whose NAME is a plain file name of a
// regular file in `dir` replaced by a <style> element holding that file. Other links stay.
std::string InlineLocalStylesheets(const std::string& html, const std::filesystem::path& dir);

}  // namespace bb::net
