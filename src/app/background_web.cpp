#include "app/background.h"

namespace bb::app {

// The page has no threads: the device opens here (the browser starts its sound on the first
// tap) and the future is ready at once.
std::future<std::unique_ptr<OpenAlDevice>> OpenAudioDevice() {
    std::promise<std::unique_ptr<OpenAlDevice>> opened;
    opened.set_value(OpenAlDevice::Open());
    return opened.get_future();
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
