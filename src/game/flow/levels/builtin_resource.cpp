/*
 * Turns an address into a path by text alone; the disk is not consulted, so a returned path may
 * name no file.
 */
#include "game/flow/levels/builtin_resource.h"

#include <string>

#include "platform/install/asset_root.h"

namespace bb {

std::filesystem::path BuiltinResourceFile(std::string_view address) {
    // The empty path is the refusal, which LocalLevelConfig::Load reports as not found.
    if (address.empty() || address.find("..") != std::string_view::npos || address.front() == '/') {
        return {};
    }
    constexpr std::string_view kLevelTables = "Config/Loop/";
    if (address.substr(0, kLevelTables.size()) == kLevelTables) {
        return install::AssetRoot() / "levels" /
               (std::string(address.substr(kLevelTables.size())) + ".json");
    }
    return install::AssetRoot() / "builtin" / (std::string(address) + ".json");
}

}  // namespace bb
