#include "platform/audio/audio_device.h"

#include "platform/audio/null/null_audio_device.h"

namespace bb {
namespace {

std::unique_ptr<AudioDevice>& Slot() {
    static std::unique_ptr<AudioDevice> device = std::make_unique<NullAudioDevice>();
    return device;
}

}  // namespace

AudioDevice& Audio() {
    return *Slot();
}

void SetAudioDevice(std::unique_ptr<AudioDevice> device) {
    Slot() = device ? std::move(device) : std::make_unique<NullAudioDevice>();
}

}  // namespace bb
