#include "game/flow/levels/builtin_resource.h"

#include <cstdlib>
#include <string>

namespace bb {

std::filesystem::path AssetRoot() {
    if (const char* dir = std::getenv("BB_ASSET_DIR"); dir != nullptr && *dir != '\0') {
        return dir;
    }
    return std::filesystem::path(BB_SOURCE_DIR) / "assets";
}

std::filesystem::path BuiltinResourceFile(std::string_view address) {
    if (address.empty() || address.find("..") != std::string_view::npos || address.front() == '/') {
        return {};
    }
    constexpr std::string_view kLevelTables = "Config/Loop/";
    if (address.substr(0, kLevelTables.size()) == kLevelTables) {
        return AssetRoot() / "levels" /
               (std::string(address.substr(kLevelTables.size())) + ".json");
    }
    return AssetRoot() / "builtin" / (std::string(address) + ".json");
}

}  // namespace bb
