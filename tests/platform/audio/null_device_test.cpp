/*
 * Checks the timing of the silent audio device and the replacement of the global device. No sound
 * is made: time passes for voices and music only through Update, so the tests step it by exact
 * amounts and compare positions and end times. The last test works on the shared device behind
 * Audio() and checks which state survives a hand-over.
 */
#include <gtest/gtest.h>

#include "platform/audio/audio_device.h"
#include "platform/audio/null/null_audio_device.h"
#include "test_clips.h"

using namespace bb;

TEST(NullAudio, IsTheDefaultDevice) {
    EXPECT_FALSE(Audio().IsAudible());
}

// The delay is not scaled by the pitch. In the last case a one-second clip at pitch 2 with a 0.5 s
// delay lasts 0.5 + 1/2 = 1.0 s.
TEST(NullAudio, VoiceLastsItsDelayPlusLengthOverPitch) {
    struct Case {
        float pitch;
        double delay;
        double expectedSeconds;
    };
    const auto clip = audio_test::SineClip(440, 1.0);
    for (const Case& c :
         {Case{1, 0, 1.0}, Case{2, 0, 0.5}, Case{1, 0.25, 1.25}, Case{2, 0.5, 1.0}}) {
        NullAudioDevice device;
        const VoiceId id = device.PlayVoice(clip, c.pitch, 1, c.delay);
        // The two updates stop 0.01 s before and 0.01 s after the expected end, so a voice ending
        // too early or too late is caught.
        device.Update(c.expectedSeconds - 0.01);
        EXPECT_TRUE(device.IsVoiceActive(id)) << c.pitch << " " << c.delay;
        device.Update(0.02);
        EXPECT_FALSE(device.IsVoiceActive(id)) << c.pitch << " " << c.delay;
    }
}

TEST(NullAudio, MusicPositionHoldsWhilePausedAndRewindsOnPlay) {
    NullAudioDevice device;
    device.SetMusicClip(audio_test::SineClip(440, 2.0));
    device.SetMusicLooping(true);
    device.PlayMusic(0);
    device.Update(1.5);
    device.PauseMusic();
    EXPECT_FALSE(device.IsMusicPlaying());
    device.Update(1.0);
    EXPECT_NEAR(device.MusicPosition(), 1.5, 1e-9);
    device.ResumeMusic();
    device.Update(1.0);
    // 1.5 s before the pause plus 1.0 s after it makes 2.5 s, which wraps to 0.5 in a 2 s clip.
    // The second spent paused adds nothing.
    EXPECT_NEAR(device.MusicPosition(), 0.5, 1e-9);  // looped
    device.PlayMusic(0);
    EXPECT_EQ(device.MusicPosition(), 0);
}

TEST(NullAudio, DelayedMusicCountsAsPlaying) {
    NullAudioDevice device;
    device.SetMusicClip(audio_test::SineClip(440, 2.0));
    device.PlayMusic(0.5);
    EXPECT_TRUE(device.IsMusicPlaying());
    // Of the 0.75 s, the first 0.5 s are delay, which leaves 0.25 s played.
    device.Update(0.75);
    EXPECT_NEAR(device.MusicPosition(), 0.25, 1e-9);
}

TEST(AudioHandOver, TheMusicChannelCarriesOverToTheNewDevice) {
    const auto music = audio_test::SineClip(220, 2.0);
    struct Case {
        bool playing;
        bool looping;
    };
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}}) {
        // Starts each case from a new device, so that no music settings are left over from the
        // case before.
        SetAudioDevice(std::make_unique<NullAudioDevice>());
        Audio().SetMusicClip(music);
        Audio().SetMusicVolume(0.4f);
        Audio().SetMusicLooping(c.looping);
        if (c.playing)
            Audio().PlayMusic(0);
        const VoiceId voice = Audio().PlayVoice(music, 1, 1, 0);
        HandOverAudioDevice(std::make_unique<NullAudioDevice>());
        EXPECT_EQ(Audio().MusicClip(), music);
        EXPECT_FLOAT_EQ(Audio().MusicVolume(), 0.4f);
        EXPECT_EQ(Audio().MusicLooping(), c.looping);
        EXPECT_EQ(Audio().IsMusicPlaying(), c.playing);
        EXPECT_FALSE(Audio().IsVoiceActive(voice));  // voices ended with the old device
    }
    // No device arrived: the one in use stays.
    HandOverAudioDevice(nullptr);
    EXPECT_EQ(Audio().MusicClip(), music);
    SetAudioDevice(nullptr);
}
