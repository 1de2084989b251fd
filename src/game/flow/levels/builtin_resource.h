#pragma once
// Where built-in resources (the level tables) live on disk. The one place that maps an address
// to a file, so the resources can move behind the asset store without touching callers.
#include <filesystem>
#include <string_view>

namespace bb {

// "Config/Loop/<name>" -> <root>/levels/<name>.json; any other address ->
// <root>/builtin/<address>.json. Empty for an address that climbs out of the root ("..").
std::filesystem::path BuiltinResourceFile(std::string_view address);

}  // namespace bb
