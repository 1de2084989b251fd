#pragma once
// OpenAL Soft output. Voices are sources relative to the listener (no distance or panning);
// a delayed voice plays a silent lead-in buffer first, so its start is sample-exact. The music
// channel is one looping source.
#include <map>
#include <memory>
#include <span>

#include "platform/audio/audio_device.h"

namespace bb {

class OpenAlDevice final : public AudioDevice {
  public:
    // The default output device. None (and one log line) when there is no usable device.
    static std::unique_ptr<OpenAlDevice> Open();
    // Keeps OpenAL Soft's own error lines, which would repeat ours, out of the log unless the
    // user chose a level. It sets an environment variable: call it before any thread starts
    // (a device opens on a worker, while others read the environment).
    static void QuietLibraryLog();
    // An offline device: nothing plays until RenderSamples asks for it (tests). None when the
    // loopback extension is missing.
    static std::unique_ptr<OpenAlDevice> OpenLoopback(int sampleRate, int channels);
    ~OpenAlDevice() override;
    OpenAlDevice(const OpenAlDevice&) = delete;
    OpenAlDevice& operator=(const OpenAlDevice&) = delete;

    // Loopback only: renders out.size() / channels frames of float samples, interleaved.
    void RenderSamples(std::span<float> out);

    VoiceId PlayVoice(const AudioClipPtr& clip, float pitch, float gain,
                      double delaySeconds) override;
    void StopVoice(VoiceId voice) override;
    bool IsVoiceActive(VoiceId voice) const override;
    int ActiveVoiceCount() const override;

    void SetMusicClip(const AudioClipPtr& clip) override;
    const AudioClipPtr& MusicClip() const override { return _music; }
    void SetMusicLooping(bool looping) override;
    bool MusicLooping() const override;
    void SetMusicVolume(float volume) override;
    float MusicVolume() const override { return _musicVolume; }
    void PlayMusic(double delaySeconds) override;
    void PauseMusic() override;
    void ResumeMusic() override;
    void StopMusic() override;
    bool IsMusicPlaying() const override;
    double MusicPosition() const override;

    void Update(double seconds) override;
    bool IsAudible() const override { return true; }

  private:
    struct Voice {
        unsigned source = 0;
        unsigned leadIn = 0;  // silent buffer queued before the clip; 0 when not delayed
        AudioClipPtr clip;
    };
    struct CachedBuffer {
        std::weak_ptr<const AudioClip> clip;
        unsigned buffer = 0;
    };

    // Handles are ALCdevice* / ALCcontext*, kept opaque so this header needs no AL headers.
    OpenAlDevice(void* device, void* context, bool loopback);
    // The default output device with its context made current; none and the matching warning
    // when there is no device or it does not start.
    static std::unique_ptr<OpenAlDevice> OpenDefault(const char* noDeviceWarning,
                                                     const char* noStartWarning);
    unsigned BufferFor(const AudioClipPtr& clip);
    void FreeVoice(Voice& voice);
    void DropUnusedBuffers();
    // False while the output is held back (a page before the player's first touch): a sound
    // started then would only wait and play late, together with all the others.
    static bool OutputRunning();

    void* _device;
    void* _context;
    bool _loopback;
    std::map<VoiceId, Voice> _voices;
    VoiceId _nextVoice = 1;
    std::map<const AudioClip*, CachedBuffer> _buffers;
    unsigned _musicSource = 0;
    AudioClipPtr _music;
    float _musicVolume = 1.0f;
    double _musicDelayLeft = 0;  // > 0 while a delayed start is pending
    bool _musicDelayPaused = false;
    bool _sourceLimitLogged = false;
};

}  // namespace bb
