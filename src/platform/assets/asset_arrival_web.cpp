// The page's assets past the loading screen's come in a package of their own, which the page
// (page.js) downloads after the game's start and unpacks into the file system; it says here
// how far it has got.
#include <emscripten/emscripten.h>

#include "platform/assets/asset_arrival.h"

namespace bb {
namespace {

// clang-format off
// 1 once unpacked; a page without the package (everything in the first one) has it all too.
EM_JS(int, bb_assets_arrived, (), {
    var p = Module["ballbloomAssets"];
    return !p || p.arrived ? 1 : 0;
});

EM_JS(double, bb_assets_arrived_share, (), {
    var p = Module["ballbloomAssets"];
    if (!p || p.arrived) return 1;
    return p.total > 0 ? Math.min(1, p.loaded / p.total) : 0;
});
// clang-format on

}  // namespace

bool AssetsArrived() {
    return bb_assets_arrived() != 0;
}

float AssetsArrivedShare() {
    return static_cast<float>(bb_assets_arrived_share());
}

}  // namespace bb
