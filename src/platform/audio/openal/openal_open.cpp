// Opening OpenAL Soft on the desktop: the default output device, or the offline loopback device
// the tests render through.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "platform/audio/openal/openal_device.h"
#include "platform/device/environment/own_environment.h"
#include "platform/log/log.h"

namespace bb {

void OpenAlDevice::QuietLibraryLog() {
    // Level 0 silences the library. A level already in the environment wins, and programs the game
    // starts do not inherit this one.
    environment::SetForThisProcess("ALSOFT_LOGLEVEL", "0");
}

std::unique_ptr<OpenAlDevice> OpenAlDevice::Open() {
    return OpenDefault("audio: no sound output device, the game runs muted",
                       "audio: the sound output device did not start, the game runs muted");
}

std::unique_ptr<OpenAlDevice> OpenAlDevice::OpenLoopback(int sampleRate, int channels) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        log::Warning("audio: OpenAL has no loopback device");
        return nullptr;
    }
    // The loopback calls belong to an extension, so they are fetched by name at run time; a null
    // result falls into the same failure branch as a device that does not open.
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    ALCdevice* device = openLoopback ? openLoopback(nullptr) : nullptr;
    if (!device) {
        log::Warning("audio: the OpenAL loopback device did not open");
        return nullptr;
    }
    // Key and value pairs, ended by the single 0. Any channel count but 1 gives stereo. HRTF and
    // the limiter are off, so neither alters the mix that is rendered.
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                            channels == 1 ? ALC_MONO_SOFT : ALC_STEREO_SOFT,
                            ALC_FORMAT_TYPE_SOFT,
                            ALC_FLOAT_SOFT,
                            ALC_FREQUENCY,
                            sampleRate,
                            ALC_HRTF_SOFT,
                            ALC_FALSE,
                            ALC_OUTPUT_LIMITER_SOFT,
                            ALC_FALSE,
                            0};
    ALCcontext* context = alcCreateContext(device, attrs);
    if (!context || !alcMakeContextCurrent(context)) {
        // The context has to go before its device: alcCloseDevice fails while the device still has
        // one.
        if (context) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        log::Warning("audio: the OpenAL loopback device refused its format");
        return nullptr;
    }
    return std::unique_ptr<OpenAlDevice>(new OpenAlDevice(device, context, true));
}

void OpenAlDevice::RenderSamples(std::span<float> out) {
    // Looked up on the first call only, then kept for every later one.
    static auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(static_cast<ALCdevice*>(_device), "alcRenderSamplesSOFT"));
    if (!_loopback || !render) {
        return;
    }
    // The query answers with a format constant, not a count, so it is mapped to samples per frame.
    // With 960 floats in `out`, stereo renders 480 frames and mono 960.
    ALCint channels = 2;
    alcGetIntegerv(static_cast<ALCdevice*>(_device), ALC_FORMAT_CHANNELS_SOFT, 1, &channels);
    const int perFrame = channels == ALC_MONO_SOFT ? 1 : 2;
    render(static_cast<ALCdevice*>(_device), out.data(),
           static_cast<ALCsizei>(out.size() / perFrame));
}

// OpenAL Soft plays as soon as the device is open.
bool OpenAlDevice::OutputRunning() {
    // Nothing holds the output back here, so no sound has to be skipped or made to wait.
    return true;
}

}  // namespace bb
