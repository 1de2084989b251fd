/*
 * Gives each voice its own OpenAL source and the music one source that lives as long as the
 * device. Clip samples are uploaded into cached buffers that all sources playing the clip share.
 * Voices and the music channel own their clips while the cache holds weak references, so a buffer
 * becomes removable only once its clip has no owner left. Update has to run regularly: it frees
 * finished voices, counts down a delayed music start and then drops unused buffers.
 */
#include "platform/audio/openal/openal_device.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cmath>
#include <vector>

#include "platform/log/log.h"

namespace bb {
namespace {

ALenum FormatOf(const AudioClip& clip) {
    return clip.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

// AL_PLAYING, AL_PAUSED, AL_STOPPED or AL_INITIAL; AL_STOPPED when the query fails.
ALint SourceState(ALuint source) {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

// A paused source still counts, since it has not finished; initial and stopped ones do not.
bool SourceActive(ALuint source) {
    const ALint state = SourceState(source);
    return state == AL_PLAYING || state == AL_PAUSED;
}

}  // namespace

// Takes ownership of both handles. The context must already be current, because the source calls
// below act on the current context; the open functions make it so first.
OpenAlDevice::OpenAlDevice(void* device, void* context, bool loopback)
    : _device(device), _context(context), _loopback(loopback) {
    alGenSources(1, &_musicSource);
    alSourcei(_musicSource, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(_musicSource, AL_POSITION, 0, 0, 0);
    alSourcei(_musicSource, AL_LOOPING, AL_FALSE);
    alSourcef(_musicSource, AL_GAIN, _musicVolume);
}

std::unique_ptr<OpenAlDevice> OpenAlDevice::OpenDefault(const char* noDeviceWarning,
                                                        const char* noStartWarning) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        log::Warning("{}", noDeviceWarning);
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    // On failure the context is destroyed before the device it belongs to is closed.
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        log::Warning("{}", noStartWarning);
        return nullptr;
    }
    return std::unique_ptr<OpenAlDevice>(new OpenAlDevice(device, context, false));
}

OpenAlDevice::~OpenAlDevice() {
    // Sources go before buffers, because OpenAL refuses to delete a buffer that a source still
    // uses. The context is then released as current before it is destroyed, and the device closes
    // last.
    for (auto& [id, voice] : _voices) {
        FreeVoice(voice);
    }
    _voices.clear();
    alSourceStop(_musicSource);
    alDeleteSources(1, &_musicSource);
    for (auto& [key, cached] : _buffers) {
        alDeleteBuffers(1, &cached.buffer);
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(_context));
    alcCloseDevice(static_cast<ALCdevice*>(_device));
}

// Returns the clip's cached buffer or uploads one; 0 means the upload failed. Failures are not
// cached, so the next request tries again.
unsigned OpenAlDevice::BufferFor(const AudioClipPtr& clip) {
    auto it = _buffers.find(clip.get());
    if (it != _buffers.end() && !it->second.clip.expired()) {
        return it->second.buffer;
    }
    // The key is a bare address, which a new clip may reuse after the old one was freed. An
    // expired weak pointer shows that the entry belongs to the old clip, so its samples must not
    // be played for the new one.
    if (it != _buffers.end()) {
        alDeleteBuffers(1, &it->second.buffer);
        _buffers.erase(it);
    }
    ALuint buffer = 0;
    // Reading the error clears it, so the check below sees just the errors of this upload.
    alGetError();
    alGenBuffers(1, &buffer);
    alBufferData(buffer, FormatOf(*clip), clip->samples.data(),
                 static_cast<ALsizei>(clip->samples.size() * sizeof(std::int16_t)),
                 clip->sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        log::Warning("audio: sound clip \"{}\" could not be uploaded", clip->name);
        return 0;
    }
    _buffers[clip.get()] = {clip, buffer};
    return buffer;
}

VoiceId OpenAlDevice::PlayVoice(const AudioClipPtr& clip, float pitch, float gain,
                                double delaySeconds) {
    // Written as !(pitch > 0) so that NaN is rejected too.
    if (!clip || clip->samples.empty() || !(pitch > 0) || !OutputRunning()) {
        return 0;
    }
    const ALuint buffer = BufferFor(clip);
    if (!buffer) {
        return 0;
    }
    Voice voice;
    voice.clip = clip;
    alGetError();
    alGenSources(1, &voice.source);
    // The number of sources is limited, so running out is an ordinary case: the sound is skipped
    // and the warning is logged once per device.
    if (alGetError() != AL_NO_ERROR) {
        if (!_sourceLimitLogged) {
            log::Warning("audio: out of OpenAL sources, some sounds are skipped");
            _sourceLimitLogged = true;
        }
        return 0;
    }
    alSourcei(voice.source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(voice.source, AL_POSITION, 0, 0, 0);
    alSourcef(voice.source, AL_PITCH, pitch);
    alSourcef(voice.source, AL_GAIN, gain);
    if (delaySeconds > 0) {
        // The lead-in plays at the voice's pitch too, so it holds delay * rate * pitch frames.
        const auto frames =
            static_cast<std::size_t>(std::lround(delaySeconds * clip->sampleRate * pitch));
        // For a 0.5 s delay at 44100 Hz and pitch 2, frames is 44100, which lasts 0.5 s at double
        // speed; a stereo clip then needs 88200 samples.
        std::vector<std::int16_t> silence(frames * clip->channels, 0);
        alGenBuffers(1, &voice.leadIn);
        alBufferData(voice.leadIn, FormatOf(*clip), silence.data(),
                     static_cast<ALsizei>(silence.size() * sizeof(std::int16_t)), clip->sampleRate);
        // Buffers queued on one source must share a format, which is why the lead-in takes the
        // clip's channels and sample rate.
        const ALuint queue[] = {voice.leadIn, buffer};
        alSourceQueueBuffers(voice.source, 2, queue);
    } else {
        alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(buffer));
    }
    alSourcePlay(voice.source);
    const VoiceId id = _nextVoice++;
    _voices.emplace(id, std::move(voice));
    return id;
}

// The source is deleted first because it still holds the lead-in buffer. The clip's own buffer
// stays in the cache; resetting the voice gives up its hold on the clip, which may let
// DropUnusedBuffers remove that buffer later.
void OpenAlDevice::FreeVoice(Voice& voice) {
    alSourceStop(voice.source);
    alDeleteSources(1, &voice.source);
    if (voice.leadIn) {
        alDeleteBuffers(1, &voice.leadIn);
    }
    voice = {};
}

void OpenAlDevice::StopVoice(VoiceId id) {
    auto it = _voices.find(id);
    if (it == _voices.end()) {
        return;
    }
    FreeVoice(it->second);
    _voices.erase(it);
}

bool OpenAlDevice::IsVoiceActive(VoiceId id) const {
    auto it = _voices.find(id);
    return it != _voices.end() && SourceActive(it->second.source);
}

int OpenAlDevice::ActiveVoiceCount() const {
    int count = 0;
    for (const auto& [id, voice] : _voices) {
        count += SourceActive(voice.source) ? 1 : 0;
    }
    return count;
}

// The source is stopped first because its buffer cannot be changed while it plays. With a null or
// empty clip, or after a failed upload, it is left without a buffer. Looping and volume are kept.
void OpenAlDevice::SetMusicClip(const AudioClipPtr& clip) {
    alSourceStop(_musicSource);
    alSourcei(_musicSource, AL_BUFFER, 0);
    _musicDelayLeft = 0;
    _musicDelayPaused = false;
    _music = clip;
    if (clip && !clip->samples.empty()) {
        if (const ALuint buffer = BufferFor(clip)) {
            alSourcei(_musicSource, AL_BUFFER, static_cast<ALint>(buffer));
        }
    }
    // The old clip may have lost its last owner in the assignment above, and its buffer is already
    // detached, so it can be deleted here.
    DropUnusedBuffers();
}

void OpenAlDevice::SetMusicLooping(bool looping) {
    alSourcei(_musicSource, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
}

// The source itself holds the looping flag, so there is no member to keep in step with it.
bool OpenAlDevice::MusicLooping() const {
    ALint looping = AL_FALSE;
    alGetSourcei(_musicSource, AL_LOOPING, &looping);
    return looping == AL_TRUE;
}

void OpenAlDevice::SetMusicVolume(float volume) {
    _musicVolume = volume;
    alSourcef(_musicSource, AL_GAIN, volume);
}

void OpenAlDevice::PlayMusic(double delaySeconds) {
    if (!_music) {
        return;
    }
    // Rewinding puts the source in its initial state, so the position reads 0 during a delay and a
    // paused clip starts over.
    alSourceRewind(_musicSource);
    _musicDelayPaused = false;
    if (delaySeconds > 0) {
        _musicDelayLeft = delaySeconds;
    } else {
        _musicDelayLeft = 0;
        alSourcePlay(_musicSource);
    }
}

void OpenAlDevice::PauseMusic() {
    // During a delay the source is not playing yet, so pausing means freezing the countdown in
    // Update.
    if (_musicDelayLeft > 0) {
        _musicDelayPaused = true;
        return;
    }
    if (SourceState(_musicSource) == AL_PLAYING) {
        alSourcePause(_musicSource);
    }
}

void OpenAlDevice::ResumeMusic() {
    if (_musicDelayLeft > 0) {
        _musicDelayPaused = false;
        return;
    }
    if (SourceState(_musicSource) == AL_PAUSED) {
        alSourcePlay(_musicSource);
    }
}

void OpenAlDevice::StopMusic() {
    _musicDelayLeft = 0;
    _musicDelayPaused = false;
    alSourceStop(_musicSource);
    alSourceRewind(_musicSource);
}

bool OpenAlDevice::IsMusicPlaying() const {
    if (_musicDelayLeft > 0) {
        return !_musicDelayPaused;
    }
    return SourceState(_musicSource) == AL_PLAYING;
}

double OpenAlDevice::MusicPosition() const {
    ALfloat seconds = 0;
    alGetSourcef(_musicSource, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void OpenAlDevice::Update(double seconds) {
    for (auto it = _voices.begin(); it != _voices.end();) {
        if (SourceActive(it->second.source)) {
            ++it;
        } else {
            FreeVoice(it->second);
            it = _voices.erase(it);
        }
    }
    // A delayed music start falls on the Update that uses up the delay, so its precision is one
    // update step, unlike the lead-in of a voice.
    if (_musicDelayLeft > 0 && !_musicDelayPaused) {
        _musicDelayLeft -= seconds;
        if (_musicDelayLeft <= 0) {
            _musicDelayLeft = 0;
            alSourcePlay(_musicSource);
        }
    }
    // Runs after the voices are freed, since a finished voice may have been the last owner of its
    // clip.
    DropUnusedBuffers();
}

void OpenAlDevice::DropUnusedBuffers() {
    for (auto it = _buffers.begin(); it != _buffers.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.buffer);
            it = _buffers.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace bb
