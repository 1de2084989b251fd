#pragma once
// Start-up work that runs beside the first frames where the platform has threads, and in
// order on the main thread where it has none (the browser build).
#include <future>
#include <memory>

#include "platform/audio/openal/openal_device.h"

namespace bb::app {

// The sound device, opened on a worker or, in the page, once the first frame is shown (the
// game stays muted until it arrives).
std::future<std::unique_ptr<OpenAlDevice>> OpenAudioDevice();

// The loading screen's art (the asset store's built-in atlases) read on a worker while the
// window opens; in the browser a ready future (the first sprite lookup reads it). Nothing
// else may use the asset store until the future is ready.
std::future<void> ReadLoadingScreenArt();

// Whether file work (the asset store's loads) may go to a worker thread.
bool HasWorkerThreads();

}  // namespace bb::app
