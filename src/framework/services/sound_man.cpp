/*
 * Plays effects and looping music through the audio device, gated by two switches kept in the
 * preferences. An address goes through Lookup, which loads a clip on first use and remembers the
 * outcome. An effect then becomes a voice with a queued release time, and a frame hook stops the
 * voices that are due. Music shares one channel, and _curMusic remembers the wanted clip even
 * while music is off, so that turning it on can start it. Init should run before playback so the
 * stored switches apply.
 */
#include "framework/services/sound_man.h"

#include <algorithm>

#include "platform/audio/audio_device.h"
#include "platform/loop/clock.h"
#include "platform/loop/frame_loop.h"
#include "platform/storage/prefs.h"

namespace bb {
namespace {

// Missing key: `set(true)`; otherwise the switch is (stored value == 1).
template <class Set>
bool ReadSwitch(const char* key, bool& field, Set set) {
    // The setter passed in writes the same member that `field` refers to, so the return value is
    // right on both paths. For music, a missing key therefore also runs the channel logic in
    // SetMusicEnabled, while a stored value changes only the member.
    auto& prefs = storage::Prefs::Instance();
    if (!prefs.HasKey(key)) {
        set(true);
    } else {
        field = prefs.GetInt(key) == 1;
    }
    return field;
}

void StoreSwitch(const char* key, bool value) {
    auto& prefs = storage::Prefs::Instance();
    prefs.SetInt(key, value ? 1 : 0);
    prefs.Flush();
}

}  // namespace

SoundMan::SoundMan() {
    _soundLib.reserve(20);
    _musicLib.reserve(20);
}

void SoundMan::Init() {
    PreloadSounds();
    GetSoundEnabled();
    GetMusicEnabled();
}

bool SoundMan::GetSoundEnabled() {
    return ReadSwitch(K_SOUND_ENABLE_FLAG, _enableSound, [this](bool v) { SetSoundEnabled(v); });
}

bool SoundMan::GetMusicEnabled() {
    return ReadSwitch(K_MUSIC_ENABLE_FLAG, _enableMusic, [this](bool v) { SetMusicEnabled(v); });
}

void SoundMan::SetSoundEnabled(bool value) {
    _enableSound = value;
    StoreSwitch(K_SOUND_ENABLE_FLAG, value);
}

void SoundMan::SetMusicEnabled(bool value) {
    _enableMusic = value;
    StoreSwitch(K_MUSIC_ENABLE_FLAG, value);
    AudioDevice& audio = Audio();
    if (audio.IsMusicPlaying() == value) {
        return;
    }
    if (!value) {
        audio.PauseMusic();
    } else if (_curMusic) {
        // Starting over, not resuming, matters because PlayMusic may have changed the current clip
        // while music was off. The channel would still hold the earlier clip.
        PlayMusic(_curMusic, 0);
    } else {
        audio.ResumeMusic();
    }
}

AudioClipPtr SoundMan::LoadClip(const std::string& address) {
    return _loader ? _loader(address) : nullptr;
}

AudioClipPtr SoundMan::Lookup(ClipLib& lib, const std::string& key) {
    auto it = lib.find(key);
    if (it == lib.end()) {
        // A null result is stored as well, so a failed address is not tried again. The loader must
        // therefore be set before the first lookup of an address.
        it = lib.emplace(key, LoadClip(key)).first;
    }
    return it->second;
}

void SoundMan::LoadSound(const std::string& key) {
    Lookup(_soundLib, key);
}
void SoundMan::LoadMusic(const std::string& key) {
    Lookup(_musicLib, key);
}

void SoundMan::LoadSounds(const std::vector<std::string>& keys) {
    for (const auto& key : keys) {
        LoadSound(key);
    }
}

void SoundMan::LoadMusics(const std::vector<std::string>& keys) {
    for (const auto& key : keys) {
        LoadMusic(key);
    }
}

AudioClipPtr SoundMan::GetSound(const std::string& key) {
    return Lookup(_soundLib, key);
}
AudioClipPtr SoundMan::GetMusic(const std::string& key) {
    return Lookup(_musicLib, key);
}

void SoundMan::Play(const std::string& key, float delay, float pitch) {
    ++_playRequests;
    if (!_enableSound) {
        return;
    }
    const AudioClipPtr clip = GetSound(key);
    if (!clip) {
        return;
    }
    const VoiceId voice = Audio().PlayVoice(clip, pitch, 1.0f, delay > 0 ? delay : 0.0);
    // Voice 0 means that nothing was started, so there is nothing to release.
    if (voice == 0) {
        return;
    }
    // The release counts game time, as the game's other delayed work does.
    _releases.push_back({voice, Clock::Instance().Time() + delay + clip->Length()});
    // One hook serves all voices and is registered on the first effect that sounds. With game time
    // 10, delay 0.5 and a 2 second clip, the voice is released at 12.5.
    if (_releaseHook == 0) {
        _releaseHook =
            FrameLoop::Instance().AddPhaseHook(Phase::Update, [this] { ReleaseDueVoices(); });
    }
}

void SoundMan::ReleaseDueVoices() {
    const double now = Clock::Instance().Time();
    // Voices still waiting move to the front in their old order and due ones to the tail. At time
    // 5, release times 4, 6, 5 become 6, 4, 5, and the last two are stopped and erased.
    auto due = std::stable_partition(_releases.begin(), _releases.end(),
                                     [now](const PendingRelease& r) { return r.at > now; });
    for (auto it = due; it != _releases.end(); ++it) {
        Audio().StopVoice(it->voice);
    }
    _releases.erase(due, _releases.end());
}

void SoundMan::PlayMusic(const std::string& key, float delay) {
    const AudioClipPtr clip = GetMusic(key);
    AudioDevice& audio = Audio();
    const AudioClipPtr& playing = audio.MusicClip();
    // Clips are compared by name, not by pointer. A paused channel does not count as playing, so
    // the same clip then starts again.
    if (playing && clip && audio.IsMusicPlaying() && playing->name == clip->name) {
        return;
    }
    _curMusic = clip;
    if (_enableMusic) {
        PlayMusic(clip, delay);
    }
}

void SoundMan::PlayMusic(const AudioClipPtr& clip, float delay) {
    _curMusic = clip;
    AudioDevice& audio = Audio();
    audio.SetMusicClip(clip);
    audio.SetMusicLooping(true);
    audio.SetMusicVolume(kMusicVolume);
    audio.PlayMusic(delay > 0 ? delay : 0.0);
}

void SoundMan::SetAppPaused(bool paused) {
    AudioDevice& audio = Audio();
    if (paused) {
        if (!_musicPausedByApp && audio.IsMusicPlaying()) {
            audio.PauseMusic();
            _musicPausedByApp = true;
        }
    } else if (_musicPausedByApp) {
        // The flag is set only when this method did the pausing, so music that was already silent
        // stays silent on return. It is cleared even if music was switched off meanwhile, which
        // leaves nothing to resume later.
        _musicPausedByApp = false;
        if (_enableMusic)
            audio.ResumeMusic();
    }
}

void SoundMan::StopMusic() {
    Audio().StopMusic();
}

bool SoundMan::IsBGMStarted() const {
    return Audio().MusicClip() != nullptr;
}

}  // namespace bb
