/*
 * Gives service tests isolated preferences and an audio backend they can inspect. SetUp empties
 * the data directory, points storage at it and reloads the shared preferences, so values saved by
 * one test do not reach the next. RecordingDevice stands in front of a NullAudioDevice, noting
 * voice calls and the looping flag before forwarding them, so playback state still behaves as the
 * inner device defines it.
 */
#pragma once
// A fresh data directory per test, and an audio device that records what it was asked.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "platform/audio/null/null_audio_device.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"

namespace bb::services_test {

struct VoiceCall {
    std::string clip;
    float pitch;
    double delay;
};

class RecordingDevice final : public AudioDevice {
  public:
    std::vector<VoiceCall> played;
    std::vector<VoiceId> stopped;

    VoiceId PlayVoice(const AudioClipPtr& clip, float pitch, float gain, double delay) override {
        // A null clip is recorded under an empty name, so the call is still counted. Gain is
        // forwarded but not recorded.
        played.push_back({clip ? clip->name : "", pitch, delay});
        return inner.PlayVoice(clip, pitch, gain, delay);
    }
    void StopVoice(VoiceId v) override {
        stopped.push_back(v);
        inner.StopVoice(v);
    }
    bool IsVoiceActive(VoiceId v) const override { return inner.IsVoiceActive(v); }
    int ActiveVoiceCount() const override { return inner.ActiveVoiceCount(); }
    void SetMusicClip(const AudioClipPtr& c) override { inner.SetMusicClip(c); }
    const AudioClipPtr& MusicClip() const override { return inner.MusicClip(); }
    bool MusicLooping() const override { return inner.MusicLooping(); }
    void SetMusicLooping(bool l) override {
        looping = l;
        inner.SetMusicLooping(l);
    }
    void SetMusicVolume(float v) override { inner.SetMusicVolume(v); }
    float MusicVolume() const override { return inner.MusicVolume(); }
    void PlayMusic(double d) override { inner.PlayMusic(d); }
    void PauseMusic() override { inner.PauseMusic(); }
    void ResumeMusic() override { inner.ResumeMusic(); }
    void StopMusic() override { inner.StopMusic(); }
    bool IsMusicPlaying() const override { return inner.IsMusicPlaying(); }
    double MusicPosition() const override { return inner.MusicPosition(); }
    void Update(double s) override { inner.Update(s); }
    // Answered here and not by the inner device.
    bool IsAudible() const override { return false; }

    bool looping = false;
    NullAudioDevice inner;
};

class ServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart. Tests within one process
        // share the path, which is why it is wiped before use as well as afterwards.
        dir =
            std::filesystem::temp_directory_path() / ("bb_services_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        storage::SetDataDir(dir);
        // Must follow SetDataDir: the shared preferences outlive a test, and reloading is what
        // drops the previous values in favour of the new, empty directory.
        storage::Prefs::Reload();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The preferences as a fresh process would read them from disk.
    storage::Prefs Stored() const { return storage::Prefs(dir / "prefs.json"); }

    std::filesystem::path dir;
};

}  // namespace bb::services_test
