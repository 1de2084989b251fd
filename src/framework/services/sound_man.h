#pragma once
// The game's sound effects and background music. Clips come from the preloaded "sounds" map
// through a loader (set by start-up to the resource manager's address lookup) and are cached
// by address, misses included. Effects are independent one-shot voices; music is one looping
// channel at volume 0.6. Two stored switches, effects and music, default to on.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/core/singleton.h"
#include "platform/audio/audio_clip.h"

namespace bb {

// Effect addresses: "sounds/" + the clip name.
struct SFXPath {
    static std::string GetPath(std::string_view name) { return "sounds/" + std::string(name); }

    const std::string StartFX = GetPath("fx_start");
    const std::string FXCool = GetPath("fx_cool");
    const std::string FXGreat = GetPath("fx_great");
    const std::string FXExcellent = GetPath("fx_excellent");
    const std::string FXFireworks = GetPath("fx_fireworks");
    const std::string Merge = GetPath("fx_merge");
    const std::string UIButtonClick = GetPath("ui_button_click");
    const std::string UIWindowClose = GetPath("ui_window_close");
};

class SoundMan : public GSingleton<SoundMan> {
  public:
    static constexpr const char* K_SOUND_PATYH = "sounds";
    static constexpr const char* K_SOUND_ENABLE_FLAG = "sound_enable_flag";
    static constexpr const char* K_MUSIC_ENABLE_FLAG = "music_enable_flag";
    static constexpr float kMusicVolume = 0.6f;

    using ClipLoader = std::function<AudioClipPtr(const std::string& address)>;
    using ClipLib = std::unordered_map<std::string, AudioClipPtr>;

    const SFXPath SFX;

    // Where clips come from. Without a loader every address is a miss.
    void SetClipLoader(ClipLoader loader) { _loader = std::move(loader); }

    // Reads the effect switch, then the music switch.
    void Init();
    // Missing key: switches on and stores 1; otherwise on exactly when the stored value is 1.
    bool GetSoundEnabled();
    bool GetMusicEnabled();
    // Keep the switch and store 1 or 0, flushed at once.
    void SetSoundEnabled(bool value);
    // Also pauses the music when turned off; when turned on, restarts the current music from
    // its start (or resumes the channel when there is none). Nothing more when the channel's
    // playing state already equals `value`.
    void SetMusicEnabled(bool value);
    bool SoundEnabled() const { return _enableSound; }
    bool MusicEnabled() const { return _enableMusic; }

    const ClipLib& SoundLib() const { return _soundLib; }
    const ClipLib& MusicLib() const { return _musicLib; }

    AudioClipPtr LoadClip(const std::string& address);
    void LoadSound(const std::string& key);
    void LoadMusic(const std::string& key);
    void LoadSounds(const std::vector<std::string>& keys);
    void LoadMusics(const std::vector<std::string>& keys);
    void PreloadSounds() { LoadSounds({}); }
    // The cached clip; a miss loads and caches it (a failed load is cached as none).
    AudioClipPtr GetSound(const std::string& key);
    AudioClipPtr GetMusic(const std::string& key);

    // A one-shot voice, after `delay` seconds when > 0; released delay + clip length seconds of
    // game time later. Nothing when effects are off or the clip is missing.
    void Play(const std::string& key, float delay = 0, float pitch = 1);
    // Calls of Play so far, whether they sounded or not (switch off, clip missing): tells a
    // button whether its handler gave it a sound of its own.
    std::uint64_t PlayRequests() const { return _playRequests; }
    // The same music already playing is not restarted. With music off only the current clip
    // changes; turning music on later starts it.
    void PlayMusic(const std::string& key, float delay = 0);
    void PlayMusic(const AudioClipPtr& clip, float delay = 0);
    // Stops the channel; the current clip stays.
    void StopMusic();
    // The app went to the background (true) or came back: the music pauses while it is away
    // and resumes where it was, if it was playing when the app left.
    void SetAppPaused(bool paused);
    static std::string GetBGMKey(std::string_view name) { return SFXPath::GetPath(name); }
    // True once the music channel has a clip.
    bool IsBGMStarted() const;
    const AudioClipPtr& CurrentMusic() const { return _curMusic; }

  private:
    friend class GSingleton<SoundMan>;
    SoundMan();

    struct PendingRelease {
        unsigned voice;
        double at;  // game time, seconds
    };

    AudioClipPtr Lookup(ClipLib& lib, const std::string& key);
    void ReleaseDueVoices();

    ClipLib _soundLib;
    ClipLib _musicLib;
    bool _enableSound = true;
    bool _enableMusic = true;
    AudioClipPtr _curMusic;
    ClipLoader _loader;
    std::vector<PendingRelease> _releases;
    int _releaseHook = 0;
    std::uint64_t _playRequests = 0;
    bool _musicPausedByApp = false;
};

}  // namespace bb
