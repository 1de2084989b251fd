#pragma once
// The audio output: independent one-shot voices and one looping music channel. Backends:
// audio/openal (OpenAL Soft, also an offline loopback for tests) and audio/null (no output,
// but the same observable state, so the game behaves identically when muted).
#include <cstdint>
#include <memory>

#include "platform/audio/audio_clip.h"

namespace bb {

// Zero means no voice.
using VoiceId = std::uint32_t;

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;

    // Starts a one-shot voice of `clip` at `pitch` (1 = as recorded; also scales speed) and
    // `gain`. With delaySeconds > 0 the voice is silent for that long (device time) first.
    // Returns 0 when the voice could not be made.
    virtual VoiceId PlayVoice(const AudioClipPtr& clip, float pitch, float gain,
                              double delaySeconds) = 0;
    // Stops and frees the voice; a stale or zero id is ignored.
    virtual void StopVoice(VoiceId voice) = 0;
    // True while the voice exists and has not finished (its delay counts as playing).
    virtual bool IsVoiceActive(VoiceId voice) const = 0;
    // Number of voices not yet finished.
    virtual int ActiveVoiceCount() const = 0;

    // The music channel. SetMusicClip stops the channel and rewinds it.
    virtual void SetMusicClip(const AudioClipPtr& clip) = 0;
    virtual const AudioClipPtr& MusicClip() const = 0;
    virtual void SetMusicLooping(bool looping) = 0;
    virtual bool MusicLooping() const = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual float MusicVolume() const = 0;
    // Plays the clip from its start, after delaySeconds (> 0) of device time or at once.
    virtual void PlayMusic(double delaySeconds) = 0;
    // Keeps the position; ResumeMusic continues from it.
    virtual void PauseMusic() = 0;
    virtual void ResumeMusic() = 0;
    // Stops and rewinds.
    virtual void StopMusic() = 0;
    // True while playing or waiting for a delayed start; false when paused or stopped.
    virtual bool IsMusicPlaying() const = 0;
    // Seconds into the music clip (at pitch 1).
    virtual double MusicPosition() const = 0;

    // Advances the device's bookkeeping by `seconds` of real time: starts delayed music and
    // frees finished voices. Called once per frame.
    virtual void Update(double seconds) = 0;
    // False when sound reaches no speaker (null backend).
    virtual bool IsAudible() const = 0;
};

// The process-wide device. Until SetAudioDevice is called this is a null device.
AudioDevice& Audio();
// Replaces the process-wide device (app start-up, tests).
void SetAudioDevice(std::unique_ptr<AudioDevice> device);
// Replaces the device while the game runs (a device opened on a worker thread arrives): the
// music channel carries over (clip, looping, volume; playing music starts again on the new
// device); voices of the old device end. A null device is ignored.
void HandOverAudioDevice(std::unique_ptr<AudioDevice> device);

}  // namespace bb
