/*
 * Simulates playback with arithmetic alone: each voice is a countdown in seconds, and the music is
 * a small state machine with a position. Time moves in Update and nowhere else; the other calls
 * set up or change the state that it advances. A voice therefore stays active until the Update
 * that uses up its last seconds.
 */
#include "platform/audio/null/null_audio_device.h"

#include <algorithm>
#include <cmath>

namespace bb {

VoiceId NullAudioDevice::PlayVoice(const AudioClipPtr& clip, float pitch, float gain,
                                   double delaySeconds) {
    if (!clip || pitch <= 0) {
        return 0;
    }
    const VoiceId id = _nextVoice++;
    // Pitch shortens the clip but not the delay: a 2 s clip at pitch 2 with a 0.5 s delay lasts
    // 0.5 + 2 / 2 = 1.5 s.
    _voices[id] = std::max(0.0, delaySeconds) + clip->Length() / pitch;
    return id;
}

void NullAudioDevice::StopVoice(VoiceId voice) {
    _voices.erase(voice);
}

bool NullAudioDevice::IsVoiceActive(VoiceId voice) const {
    return _voices.count(voice) > 0;
}

void NullAudioDevice::SetMusicClip(const AudioClipPtr& clip) {
    _music = clip;
    _state = State::Stopped;
    _position = 0;
}

void NullAudioDevice::PlayMusic(double delaySeconds) {
    if (!_music) {
        return;
    }
    _position = 0;
    _delayLeft = delaySeconds;
    _state = delaySeconds > 0 ? State::Delayed : State::Playing;
}

void NullAudioDevice::PauseMusic() {
    if (IsMusicPlaying()) {
        _state = State::Paused;
    }
}

void NullAudioDevice::ResumeMusic() {
    if (_state == State::Paused) {
        // Paused does not record what was interrupted; the delay left over tells it.
        _state = _delayLeft > 0 ? State::Delayed : State::Playing;
    }
}

void NullAudioDevice::StopMusic() {
    _state = State::Stopped;
    _position = 0;
    _delayLeft = 0;
}

void NullAudioDevice::Update(double seconds) {
    for (auto it = _voices.begin(); it != _voices.end();) {
        it->second -= seconds;
        it = it->second <= 0 ? _voices.erase(it) : std::next(it);
    }
    double left = seconds;
    if (_state == State::Delayed) {
        // Time beyond the delay goes to the music in the same step: with 0.1 s of delay left and a
        // 0.25 s step, the position moves by 0.15 s.
        const double used = std::min(left, _delayLeft);
        _delayLeft -= used;
        left -= used;
        if (_delayLeft <= 0) {
            _state = State::Playing;
        }
    }
    if (_state == State::Playing && _music) {
        const double length = _music->Length();
        _position += left;
        if (_position >= length) {
            if (_looping && length > 0) {
                _position = std::fmod(_position, length);
            } else {
                _state = State::Stopped;
                _position = 0;
            }
        }
    }
}

}  // namespace bb
