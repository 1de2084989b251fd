/*
 * Opens the sound device on a new thread; dropping the future waits for it.
 */
#include "app/background.h"

namespace bb::app {

std::future<std::unique_ptr<OpenAlDevice>> OpenAudioDevice() {
    return std::async(std::launch::async, [] { return OpenAlDevice::Open(); });
}

bool HasWorkerThreads() {
    return true;
}

}  // namespace bb::app
