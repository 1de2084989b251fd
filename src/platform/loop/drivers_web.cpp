#include <emscripten/emscripten.h>

#include <memory>
#include <utility>

#include "platform/log/log.h"
#include "platform/loop/clock.h"
#include "platform/loop/drivers.h"

// The last 600 frames' cost in milliseconds (tick, update, drawing calls; the GPU's own work
// is not in it), for the page's figures: Module.ballbloomFrameMs.
// clang-format off
EM_JS(void, bb_record_frame_ms, (double ms), {
    var costs = Module["ballbloomFrameMs"] || (Module["ballbloomFrameMs"] = []);
    costs.push(ms);
    if (costs.length > 600) costs.shift();
});
// clang-format on

namespace bb {
namespace {

struct BrowserLoop {
    RealtimeDriver* driver;
    std::function<void(std::int64_t)> onEnd;
    double lastFrameMs = 0;
};

// The page can run one main loop; it lives until its tick says stop.
std::unique_ptr<BrowserLoop> gLoop;

void OnAnimationFrame(void*) {
    if (!gLoop)
        return;
    const double start = emscripten_get_now();
    // Displays faster than the game's frame rate (120 Hz, say) skip animation frames, as the
    // desktop sleeps out its budget; a little early is still on time.
    const double budgetMs = 1000.0 / Clock::Instance().TargetFrameRate();
    if (gLoop->lastFrameMs > 0 && start - gLoop->lastFrameMs < budgetMs * 0.7)
        return;
    gLoop->lastFrameMs = start;
    const bool going = gLoop->driver->Frame();
    bb_record_frame_ms(emscripten_get_now() - start);
    if (going)
        return;
    emscripten_cancel_main_loop();
    auto ended = std::move(gLoop);
    if (ended->onEnd)
        ended->onEnd(ended->driver->FramesRun());
}

}  // namespace

void StartRealtimeLoop(RealtimeDriver& driver, std::function<void(std::int64_t frames)> onEnd) {
    if (gLoop) {
        log::Error("loop: the page already runs a frame loop; a second one is not started");
        if (onEnd)
            onEnd(0);
        return;
    }
    gLoop = std::make_unique<BrowserLoop>(BrowserLoop{&driver, std::move(onEnd)});
    // 0 frames per second: one call per animation frame, which the browser paces to the
    // display and holds back while the page is hidden. No simulated infinite loop: the caller
    // returns, and what the tick uses must live on the heap.
    emscripten_set_main_loop_arg(&OnAnimationFrame, nullptr, 0, 0);
}

}  // namespace bb
