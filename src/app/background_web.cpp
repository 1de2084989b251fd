#include "app/background.h"

namespace bb::app {

// The page has no threads: the device opens here (the browser starts its sound on the first
// tap) and the future is ready at once.
std::future<std::unique_ptr<OpenAlDevice>> OpenAudioDevice() {
    std::promise<std::unique_ptr<OpenAlDevice>> opened;
    opened.set_value(OpenAlDevice::Open());
    return opened.get_future();
}

bool HasWorkerThreads() {
    return false;
}

}  // namespace bb::app
