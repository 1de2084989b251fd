/*
 * Tests the OpenAL device by the sound it produces, with no sound card involved. A loopback device
 * renders its mix into a buffer, and the tests measure loudness and main frequency there. Render
 * joins the two halves of a step, first pulling samples and then advancing the device's
 * bookkeeping by the same time, so what is heard and what the device reports stay together. The
 * cases cover pitch, delay, volume, pausing and looping.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/openal/openal_device.h"
#include "test_clips.h"

using namespace bb;

namespace {

// Device and clips share this rate, so one cycle of the 441 Hz test tone is exactly 50 samples.
constexpr int kRate = 22050;

class Loopback : public ::testing::Test {
  protected:
    void SetUp() override {
        device = OpenAlDevice::OpenLoopback(kRate, 1);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // device without checking it.
        ASSERT_TRUE(device) << "OpenAL Soft loopback device unavailable";
    }
    // Renders `seconds` of mono output.
    std::vector<float> Render(double seconds) {
        // The cast rounds down: 0.25 s gives 5512 samples, not 5512.5.
        std::vector<float> out(static_cast<std::size_t>(seconds * kRate));
        device->RenderSamples(out);
        device->Update(seconds);
        return out;
    }
    std::unique_ptr<OpenAlDevice> device;
};

}  // namespace

TEST_F(Loopback, VoicePitchScalesTheHeardFrequency) {
    struct Case {
        float pitch;
        double hz;
    };
    const auto clip = audio_test::SineClip(441, 1.0, kRate);
    for (const Case& c : {Case{1.0f, 441}, Case{1.5f, 661.5}, Case{2.0f, 882}}) {
        const VoiceId id = device->PlayVoice(clip, c.pitch, 1.0f, 0);
        ASSERT_NE(id, 0u);
        const auto out = Render(0.25);
        EXPECT_NEAR(audio_test::DominantHz(out, 1, kRate), c.hz, c.hz * 0.01) << c.pitch;
        // Without this the voice, a full second long, would still sound in the next case and blur
        // its measured frequency.
        device->StopVoice(id);
    }
}

TEST_F(Loopback, HigherPitchEndsSooner) {
    const auto clip = audio_test::SineClip(441, 0.4, kRate);
    const VoiceId normal = device->PlayVoice(clip, 1.0f, 1.0f, 0);
    const VoiceId fast = device->PlayVoice(clip, 2.0f, 1.0f, 0);
    // At pitch 2 the 0.4 s clip lasts 0.2 s and is over after this step. The normal one ends at
    // 0.4 s, within the second step, which reaches 0.45 s.
    Render(0.25);
    EXPECT_TRUE(device->IsVoiceActive(normal));
    EXPECT_FALSE(device->IsVoiceActive(fast));
    Render(0.2);
    EXPECT_FALSE(device->IsVoiceActive(normal));
    EXPECT_EQ(device->ActiveVoiceCount(), 0);
}

TEST_F(Loopback, DelayedVoiceIsSilentUntilItsDelay) {
    const auto clip = audio_test::SineClip(441, 0.3, kRate);
    device->PlayVoice(clip, 1.0f, 1.0f, 0.1);
    const auto out = Render(0.3);
    const auto at = [](double s) { return static_cast<std::size_t>(s * kRate); };
    // The windows stop just short of the 0.1 s delay and begin just after it, so the exact sample
    // on which the tone starts doesn't matter.
    EXPECT_LT(audio_test::Rms(out, 0, at(0.095)), 1e-4);
    EXPECT_GT(audio_test::Rms(out, at(0.11), at(0.3)), 0.05);
}

TEST_F(Loopback, MusicPlaysAtItsVolumeRelativeToAFullVoice) {
    const auto clip = audio_test::SineClip(441, 0.5, kRate);
    const VoiceId voice = device->PlayVoice(clip, 1.0f, 1.0f, 0);
    // A full-volume voice is measured first as the reference. The ratio below then depends only on
    // the music volume, not on the absolute level of the output.
    const double full = audio_test::Rms(Render(0.2), 0, 0.2 * kRate);
    device->StopVoice(voice);
    ASSERT_GT(full, 0.05);

    device->SetMusicClip(clip);
    device->SetMusicLooping(true);
    device->SetMusicVolume(0.6f);
    device->PlayMusic(0);
    const double music = audio_test::Rms(Render(0.2), 0, 0.2 * kRate);
    EXPECT_NEAR(music / full, 0.6, 0.02);
}

TEST_F(Loopback, PausedMusicIsSilentAndResumesWhereItStopped) {
    device->SetMusicClip(audio_test::SineClip(441, 0.5, kRate));
    device->SetMusicLooping(true);
    device->SetMusicVolume(0.6f);
    device->PlayMusic(0);
    Render(0.2);
    device->PauseMusic();
    EXPECT_FALSE(device->IsMusicPlaying());
    const double pausedAt = device->MusicPosition();
    EXPECT_NEAR(pausedAt, 0.2, 0.03);
    // This step also lets 0.2 s pass during the pause, so the next check shows that the position
    // really stands still.
    EXPECT_LT(audio_test::Rms(Render(0.2), 0, 0.2 * kRate), 1e-5);
    EXPECT_NEAR(device->MusicPosition(), pausedAt, 1e-6);
    device->ResumeMusic();
    EXPECT_TRUE(device->IsMusicPlaying());
    EXPECT_GT(audio_test::Rms(Render(0.1), 0, 0.1 * kRate), 0.05);
}

TEST_F(Loopback, LoopingMusicOutlastsItsClip) {
    device->SetMusicClip(audio_test::SineClip(441, 0.2, kRate));
    device->SetMusicLooping(true);
    device->PlayMusic(0);
    const auto out = Render(0.5);
    // The window from 0.4 s to 0.5 s lies after two full passes of the 0.2 s clip, so sound there
    // can only come from looping.
    EXPECT_GT(audio_test::Rms(out, 0.4 * kRate, 0.5 * kRate), 0.05);
    EXPECT_TRUE(device->IsMusicPlaying());
}

TEST_F(Loopback, DelayedMusicStartsAfterItsDelay) {
    device->SetMusicClip(audio_test::SineClip(441, 1.0, kRate));
    device->PlayMusic(0.1);
    EXPECT_TRUE(device->IsMusicPlaying());
    EXPECT_LT(audio_test::Rms(Render(0.05), 0, 0.05 * kRate), 1e-5);
    // The steps add up to 0.11 s here, just past the 0.1 s delay. Music starts on a step boundary,
    // so the sound is measured in the next step.
    Render(0.06);  // the delay runs out in this step's bookkeeping
    EXPECT_GT(audio_test::Rms(Render(0.1), 0, 0.1 * kRate), 0.05);
}
