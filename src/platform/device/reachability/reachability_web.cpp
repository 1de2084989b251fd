// The page's answer: a browser lists no network interfaces, but it knows whether it is online
// (navigator.onLine) and how the page's last request ended (the HTTP client records it).
#include <emscripten/emscripten.h>

#include "platform/device/reachability/reachability.h"

namespace bb::reachability {
namespace {

// clang-format off
EM_JS(int, bb_browser_online, (), {
    if (!Module.ballbloomOnlineWatched && typeof window !== "undefined") {
        // Back online, a failure before says nothing any more.
        Module.ballbloomOnlineWatched = true;
        window.addEventListener("online", function() { Module.ballbloomLastRequestOk = undefined; });
    }
    if (typeof navigator !== "undefined" && navigator.onLine === false) return 0;
    return Module.ballbloomLastRequestOk === false ? 0 : 1;
});
// clang-format on

}  // namespace

std::vector<Interface> SystemInterfaces() {
    return {};
}

bool DeviceReachable() {
    return bb_browser_online() != 0;
}

}  // namespace bb::reachability
