/*
 * Starts the audio open and the atlas load on separate threads; destroying either returned future
 * blocks until its job ends.
 */
#include "app/background.h"

#include "platform/assets/asset_store.h"

namespace bb::app {

std::future<std::unique_ptr<OpenAlDevice>> OpenAudioDevice() {
    return std::async(std::launch::async, [] { return OpenAlDevice::Open(); });
}

std::future<void> ReadLoadingScreenArt() {
    return std::async(std::launch::async, [] { AssetStore::Instance().LoadBuiltinAtlases(); });
}

bool HasWorkerThreads() {
    return true;
}

}  // namespace bb::app
