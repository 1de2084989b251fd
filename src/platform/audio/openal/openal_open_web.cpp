// Opening emscripten's OpenAL (Web Audio) in the page. Browsers keep a page's audio suspended
// until the player touches it, so the first pointer, touch or key event resumes it. Until then
// sound effects are skipped and the music waits to start, and nothing is logged.
#include <AL/al.h>
#include <AL/alc.h>
#include <emscripten/emscripten.h>

#include "platform/audio/openal/openal_device.h"
#include "platform/log/log.h"

namespace bb {
namespace {

// Chromium grants audio on pointerup/touchend for touch (not touchstart), on pointerdown and
// mousedown for a mouse, on keydown for keys. Listening on the window in the capture phase sees
// them before the game's canvas handlers can stop them. The listeners go once audio runs.
// clang-format off
EM_JS(void, bb_audio_resume_on_gesture, (), {
    var events = ["pointerdown", "pointerup", "mousedown", "touchend", "keydown", "click"];
    var contexts = function() {
        var out = [];
        if (typeof AL !== "undefined" && AL.contexts) {
            for (var id in AL.contexts) {
                var c = AL.contexts[id];
                if (c && c.audioCtx) out.push(c.audioCtx);
            }
        }
        return out;
    };
    var stop = function() {
        events.forEach(function(e) { window.removeEventListener(e, resume, true); });
    };
    var resume = function() {
        var waiting = contexts().filter(function(a) { return a.state === "suspended"; });
        if (waiting.length === 0) {
            stop();
            return;
        }
        waiting.forEach(function(a) {
            // A resume refused outside a gesture the browser accepts is retried on the next one.
            a.resume().then(function() {
                if (contexts().every(function(b) { return b.state === "running"; })) stop();
            }, function() {});
        });
    };
    events.forEach(function(e) { window.addEventListener(e, resume, true); });
});

EM_JS(int, bb_audio_running, (), {
    var c = typeof AL !== "undefined" && AL.currentCtx;
    return c && c.audioCtx && c.audioCtx.state === "running" ? 1 : 0;
});
// clang-format on

}  // namespace

// The page's OpenAL writes nowhere the player reads.
void OpenAlDevice::QuietLibraryLog() {}

std::unique_ptr<OpenAlDevice> OpenAlDevice::Open() {
    auto device = OpenDefault("audio: the browser has no Web Audio, the game runs muted",
                              "audio: Web Audio did not start, the game runs muted");
    if (device)
        bb_audio_resume_on_gesture();
    return device;
}

// Web Audio has no offline rendering through OpenAL.
std::unique_ptr<OpenAlDevice> OpenAlDevice::OpenLoopback(int, int) {
    log::Warning("audio: OpenAL has no loopback device");
    return nullptr;
}

void OpenAlDevice::RenderSamples(std::span<float>) {}

bool OpenAlDevice::OutputRunning() {
    return bb_audio_running() != 0;
}

}  // namespace bb
