/*
 * Drives the SoundMan singleton against a recording device and an in-memory clip table, and checks
 * what reaches the device and what reaches the preferences file. The fixture installs both before
 * a test body runs; most tests then call Init to read the stored switches and go on to play or
 * toggle something. Time has two parts, the main loop and the device's own playback clock, and
 * Advance moves them together. The music tests compare playback positions to tell a pause, a
 * resume and a restart apart.
 */
#include <gtest/gtest.h>

#include <map>

#include "framework/services/sound_man.h"
#include "platform/audio/audio_device.h"
#include "platform/loop/drivers.h"
#include "services_fixture.h"

using namespace bb;
using services_test::RecordingDevice;

namespace {

AudioClipPtr Clip(const std::string& name, double seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->samples.assign(static_cast<std::size_t>(seconds * clip->sampleRate), 100);
    return clip;
}

class SoundManTest : public services_test::ServicesTest {
  protected:
    // The base SetUp runs first so that preferences are already fresh when the service is used.
    // The raw device pointer is taken before ownership moves to SetAudioDevice and does not own
    // the object.
    void SetUp() override {
        ServicesTest::SetUp();
        auto owned = std::make_unique<RecordingDevice>();
        device = owned.get();
        SetAudioDevice(std::move(owned));
        clips = {{"sounds/fx_merge", Clip("fx_merge", 0.5)},
                 {"sounds/bgm", Clip("bgm", 4.0)},
                 {"sounds/other_bgm", Clip("other_bgm", 4.0)}};
        // The loader refers to this fixture while SoundMan is a singleton that outlives it, so
        // each SetUp has to install a new loader before the service is asked for a clip.
        sound().SetClipLoader([this](const std::string& address) {
            // Counted before the lookup, so failed searches show up in loads as well.
            ++loads[address];
            auto it = clips.find(address);
            return it == clips.end() ? nullptr : it->second;
        });
    }
    static SoundMan& sound() { return SoundMan::Instance(); }
    // The driver runs scheduled work and the device update moves the playback position. Running
    // just one of them would leave the other clock behind.
    void Advance(double seconds) {
        HeadlessDriver().RunSeconds(seconds);
        device->Update(seconds);
    }

    RecordingDevice* device = nullptr;
    std::map<std::string, AudioClipPtr> clips;
    std::map<std::string, int> loads;
};

}  // namespace

TEST_F(SoundManTest, FirstLaunchSwitchesBothOnAndStoresOne) {
    sound().Init();
    EXPECT_TRUE(sound().SoundEnabled());
    EXPECT_TRUE(sound().MusicEnabled());
    auto stored = Stored();
    // The default of -1 separates a key that was never written from one stored as 0.
    EXPECT_EQ(stored.GetInt(SoundMan::K_SOUND_ENABLE_FLAG, -1), 1);
    EXPECT_EQ(stored.GetInt(SoundMan::K_MUSIC_ENABLE_FLAG, -1), 1);
}

TEST_F(SoundManTest, StoredValuesOtherThanOneReadAsOff) {
    struct Case {
        int stored;
        bool on;
    };
    // Init is called again for each case because that is where the stored switch is read. Exactly
    // 1 means on; 2 and -1 read as off, so this is not a test for non-zero.
    for (const Case& c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        storage::Prefs::Instance().SetInt(SoundMan::K_SOUND_ENABLE_FLAG, c.stored);
        storage::Prefs::Instance().SetInt(SoundMan::K_MUSIC_ENABLE_FLAG, c.stored);
        sound().Init();
        EXPECT_EQ(sound().SoundEnabled(), c.on) << c.stored;
        EXPECT_EQ(sound().MusicEnabled(), c.on) << c.stored;
        // Reading does not rewrite a stored value.
        EXPECT_EQ(storage::Prefs::Instance().GetInt(SoundMan::K_SOUND_ENABLE_FLAG), c.stored);
    }
}

TEST_F(SoundManTest, SwitchesAreStoredAndFlushedAtOnce) {
    sound().SetSoundEnabled(false);
    sound().SetMusicEnabled(false);
    // The test does not flush, so finding 0 on disk proves that the setters wrote the file
    // themselves.
    EXPECT_EQ(Stored().GetInt(SoundMan::K_SOUND_ENABLE_FLAG, -1), 0);
    EXPECT_EQ(Stored().GetInt(SoundMan::K_MUSIC_ENABLE_FLAG, -1), 0);
}

TEST_F(SoundManTest, MusicPausesWhenTurnedOffAndRestartsFromItsStart) {
    sound().Init();
    sound().PlayMusic(SoundMan::GetBGMKey("bgm"));
    EXPECT_TRUE(device->IsMusicPlaying());
    EXPECT_TRUE(device->looping);
    EXPECT_FLOAT_EQ(device->MusicVolume(), 0.6f);
    Advance(1.5);
    sound().SetMusicEnabled(false);
    EXPECT_FALSE(device->IsMusicPlaying());
    Advance(1.0);
    EXPECT_NEAR(device->MusicPosition(), 1.5, 1e-6);  // paused, not stopped
    sound().SetMusicEnabled(true);
    EXPECT_TRUE(device->IsMusicPlaying());
    // Switching music back on starts the current clip over, at 0.0 and not at the 1.5 seconds
    // where it was paused. Returning from the background behaves differently and continues in
    // place.
    EXPECT_EQ(device->MusicPosition(), 0.0);
    EXPECT_EQ(device->MusicClip()->name, "bgm");
}

// The app going to the background pauses the music where it is; coming back resumes it.
// Music that was not playing stays silent, and a repeated notice changes nothing.
TEST_F(SoundManTest, AppPauseHoldsTheMusicAndResumeContinuesIt) {
    sound().Init();
    sound().PlayMusic(SoundMan::GetBGMKey("bgm"));
    Advance(1.0);
    sound().SetAppPaused(true);
    sound().SetAppPaused(true);
    EXPECT_FALSE(device->IsMusicPlaying());
    Advance(2.0);
    sound().SetAppPaused(false);
    EXPECT_TRUE(device->IsMusicPlaying());
    // One second was played before the pause; the two seconds spent in the background do not
    // count.
    EXPECT_NEAR(device->MusicPosition(), 1.0, 1e-6);
    sound().SetMusicEnabled(false);
    sound().SetAppPaused(true);
    sound().SetAppPaused(false);
    EXPECT_FALSE(device->IsMusicPlaying());
}

TEST_F(SoundManTest, TurningMusicOnWithoutACurrentClipResumesTheChannel) {
    sound().Init();
    sound().PlayMusic("sounds/bgm");
    Advance(1.0);
    sound().SetMusicEnabled(false);
    // Asked for while off, a missing clip becomes the current one; the channel keeps bgm.
    sound().PlayMusic("sounds/no_such_music");
    EXPECT_EQ(sound().CurrentMusic(), nullptr);
    // With no current clip there is nothing to restart, so the channel resumes what it was
    // holding. The position of 1.0 below shows that it was continued and not started again.
    sound().SetMusicEnabled(true);
    EXPECT_TRUE(device->IsMusicPlaying());
    EXPECT_EQ(device->MusicClip()->name, "bgm");
    EXPECT_NEAR(device->MusicPosition(), 1.0, 1e-6);
}

TEST_F(SoundManTest, SameMusicIsNotRestartedButAnotherReplacesIt) {
    sound().Init();
    sound().PlayMusic("sounds/bgm");
    Advance(1.0);
    // Asking for the clip that is already playing is a no-op, so callers may repeat the request
    // without cutting the music back to its start.
    sound().PlayMusic("sounds/bgm");
    EXPECT_NEAR(device->MusicPosition(), 1.0, 1e-6);
    sound().PlayMusic("sounds/other_bgm");
    EXPECT_EQ(device->MusicClip()->name, "other_bgm");
    EXPECT_EQ(device->MusicPosition(), 0.0);
}

TEST_F(SoundManTest, MusicChosenWhileOffStartsWhenTurnedOn) {
    storage::Prefs::Instance().SetInt(SoundMan::K_MUSIC_ENABLE_FLAG, 0);
    sound().Init();
    // While music is off the request is remembered but not started. Turning the switch on then
    // plays it without a second PlayMusic call.
    sound().PlayMusic("sounds/bgm");
    EXPECT_FALSE(sound().IsBGMStarted());
    EXPECT_FALSE(device->IsMusicPlaying());
    sound().SetMusicEnabled(true);
    EXPECT_TRUE(sound().IsBGMStarted());
    EXPECT_TRUE(device->IsMusicPlaying());
}

TEST_F(SoundManTest, MissingMusicLeavesTheChannelSilent) {
    sound().Init();
    sound().PlayMusic("sounds/bgm");
    // With music on, a clip that cannot be found stops the previous one too, so bgm does not carry
    // on under the failed request.
    sound().PlayMusic("sounds/no_such_music");
    EXPECT_FALSE(device->IsMusicPlaying());
    EXPECT_FALSE(sound().IsBGMStarted());
}

TEST_F(SoundManTest, EffectsWithDelayAndPitchReachTheDevice) {
    sound().Init();
    for (int k = 0; k < 3; ++k) {
        // Gives delays of 0, 0.06 and 0.12 seconds with pitches of 1.0, 1.1 and 1.2.
        sound().Play(sound().SFX.Merge, k * 0.06f, 1.0f + 0.1f * k);
    }
    ASSERT_EQ(device->played.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(device->played[k].clip, "fx_merge");
        // Delays are passed as float and recorded as double, so they are compared with a
        // tolerance.
        EXPECT_NEAR(device->played[k].delay, k * 0.06, 1e-6);
        EXPECT_FLOAT_EQ(device->played[k].pitch, 1.0f + 0.1f * k);
    }
    EXPECT_EQ(loads["sounds/fx_merge"], 1);  // cached after the first
}

TEST_F(SoundManTest, VoicesAreReleasedAfterDelayPlusLength) {
    sound().Init();
    sound().Play(sound().SFX.Merge, 0.25f);  // 0.25 s delay + 0.5 s clip
    // The release is due at 0.75 seconds: nothing has been stopped at 0.7, and one voice has been
    // at 0.8. The device clock is left alone on purpose, which shows that the release is timed by
    // the main loop.
    HeadlessDriver().RunSeconds(0.7);
    EXPECT_TRUE(device->stopped.empty());
    HeadlessDriver().RunSeconds(0.1);
    EXPECT_EQ(device->stopped.size(), 1u);
}

TEST_F(SoundManTest, EffectsOffLoadsAndPlaysNothing) {
    sound().SetSoundEnabled(false);
    sound().Play(sound().SFX.Merge);
    EXPECT_TRUE(device->played.empty());
    // The switch is checked before the clip is looked up, so a muted effect costs no load and
    // leaves no cache entry.
    EXPECT_TRUE(loads.empty());
    EXPECT_TRUE(sound().SoundLib().empty());
}

TEST_F(SoundManTest, AMissIsCachedAndNotSearchedAgain) {
    sound().Init();
    sound().Play(sound().SFX.UIButtonClick);
    sound().Play(sound().SFX.UIButtonClick);
    EXPECT_EQ(loads[sound().SFX.UIButtonClick], 1);
    // A miss is kept as an entry with a null clip, which differs from having no entry. The
    // assertion guards the at() call below, which throws for an absent key.
    ASSERT_EQ(sound().SoundLib().count(sound().SFX.UIButtonClick), 1u);
    EXPECT_EQ(sound().SoundLib().at(sound().SFX.UIButtonClick), nullptr);
    EXPECT_TRUE(device->played.empty());
}

TEST_F(SoundManTest, EffectAddressesAreUnderTheSoundsKey) {
    // Addresses are spelled out as literals so that a change to the prefix or to a clip name shows
    // up here.
    const SFXPath& sfx = sound().SFX;
    EXPECT_EQ(sfx.StartFX, "sounds/fx_start");
    EXPECT_EQ(sfx.FXCool, "sounds/fx_cool");
    EXPECT_EQ(sfx.FXGreat, "sounds/fx_great");
    EXPECT_EQ(sfx.FXExcellent, "sounds/fx_excellent");
    EXPECT_EQ(sfx.FXFireworks, "sounds/fx_fireworks");
    EXPECT_EQ(sfx.Merge, "sounds/fx_merge");
    EXPECT_EQ(sfx.UIButtonClick, "sounds/ui_button_click");
    EXPECT_EQ(sfx.UIWindowClose, "sounds/ui_window_close");
    EXPECT_EQ(SoundMan::GetBGMKey("bgm"), "sounds/bgm");
}
