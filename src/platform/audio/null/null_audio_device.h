#pragma once
// An audio device with no output. It keeps the state a real device would report (voices end
// after their delay plus length, the music position moves while playing) so that code above it
// behaves the same with and without sound.
#include <map>

#include "platform/audio/audio_device.h"

namespace bb {

class NullAudioDevice final : public AudioDevice {
  public:
    VoiceId PlayVoice(const AudioClipPtr& clip, float pitch, float gain,
                      double delaySeconds) override;
    void StopVoice(VoiceId voice) override;
    bool IsVoiceActive(VoiceId voice) const override;
    int ActiveVoiceCount() const override { return static_cast<int>(_voices.size()); }

    void SetMusicClip(const AudioClipPtr& clip) override;
    const AudioClipPtr& MusicClip() const override { return _music; }
    void SetMusicLooping(bool looping) override { _looping = looping; }
    bool MusicLooping() const override { return _looping; }
    void SetMusicVolume(float volume) override { _volume = volume; }
    float MusicVolume() const override { return _volume; }
    void PlayMusic(double delaySeconds) override;
    void PauseMusic() override;
    void ResumeMusic() override;
    void StopMusic() override;
    bool IsMusicPlaying() const override {
        return _state == State::Playing || _state == State::Delayed;
    }
    double MusicPosition() const override { return _position; }

    void Update(double seconds) override;
    bool IsAudible() const override { return false; }

  private:
    enum class State { Stopped, Delayed, Playing, Paused };

    std::map<VoiceId, double> _voices;  // id -> seconds left (delay included)
    VoiceId _nextVoice = 1;
    AudioClipPtr _music;
    bool _looping = false;
    float _volume = 1.0f;
    State _state = State::Stopped;
    double _delayLeft = 0;
    double _position = 0;
};

}  // namespace bb
