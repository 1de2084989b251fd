#include "app/background.h"

#include <emscripten/emscripten.h>

namespace bb::app {
namespace {

using DeviceOpening = std::promise<std::unique_ptr<OpenAlDevice>>;

void OpenNow(void* opening) {
    auto* promise = static_cast<DeviceOpening*>(opening);
    promise->set_value(OpenAlDevice::Open());
    delete promise;
}

// Animation frame callbacks run in the order they were asked for: this one comes before the
// game's first frame, the one it asks for after it.
void OpenAfterFirstFrame(void* opening) {
    emscripten_async_call(&OpenNow, opening, -1);
}

}  // namespace

// The page has no threads. Web Audio's start (an AudioContext: about 40 ms in a fresh browser)
// waits until the loading screen's first frame is on the canvas; the game is muted until the
// device arrives, as the browser keeps it until the first tap anyway.
std::future<std::unique_ptr<OpenAlDevice>> OpenAudioDevice() {
    auto* opening = new DeviceOpening;
    auto device = opening->get_future();
    emscripten_async_call(&OpenAfterFirstFrame, opening, -1);
    return device;
}

// Nothing to overlap with here: the first sprite looked up reads the art, at the scale of the
// canvas as it turned out.
std::future<void> ReadLoadingScreenArt() {
    std::promise<void> read;
    read.set_value();
    return read.get_future();
}

bool HasWorkerThreads() {
    return false;
}

}  // namespace bb::app
