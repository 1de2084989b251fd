/*
 * Holds the one current audio device behind a function-local static, which starts as a null device
 * and is replaced by the setters, so Audio() has a device to return.
 */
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
    // Destroys the previous device, so references obtained from Audio() earlier become invalid.
    Slot() = device ? std::move(device) : std::make_unique<NullAudioDevice>();
}

void HandOverAudioDevice(std::unique_ptr<AudioDevice> device) {
    if (!device)
        return;
    const AudioDevice& old = Audio();
    // Copied while the old device still exists.
    device->SetMusicClip(old.MusicClip());
    device->SetMusicVolume(old.MusicVolume());
    device->SetMusicLooping(old.MusicLooping());
    if (old.MusicClip() && old.IsMusicPlaying())
        device->PlayMusic(0);
    Slot() = std::move(device);
}

}  // namespace bb
