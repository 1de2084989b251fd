#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "platform/audio/ogg_vorbis.h"
#include "platform/storage/files.h"
#include "tools/soundgen/ogg_encode.h"
#include "tools/soundgen/synth.h"

using namespace bb;

namespace {

const std::filesystem::path kSounds = BB_SOURCE_DIR "/assets/sounds";

}  // namespace

TEST(SoundGen, MakesEveryClipTheGameAsksFor) {
    std::set<std::string> names;
    for (const auto& clip : soundgen::SynthesiseAll()) {
        names.insert(clip.name);
        EXPECT_EQ(clip.sampleRate, 22050) << clip.name;
        EXPECT_EQ(clip.channels, 1) << clip.name;
        EXPECT_GT(clip.Length(), 0.05) << clip.name;
        EXPECT_LT(clip.Length(), 10.0) << clip.name;
        int peak = 0;
        for (auto s : clip.samples)
            peak = std::max(peak, std::abs(int(s)));
        EXPECT_GT(peak, 8000) << clip.name << " is nearly silent";
        EXPECT_LT(peak, 32000) << clip.name << " clips";
    }
    // Comparing sets fails for an unexpected clip as well as for a missing one, and leaves the
    // order of synthesis free.
    EXPECT_EQ(names, (std::set<std::string>{"ui_button_click", "ui_window_close", "fx_start",
                                            "fx_merge", "fx_cool", "fx_great", "fx_excellent",
                                            "fx_fireworks", "bgm"}));
}

// How far a decoded clip is from what was synthesised: the error's power against the
// signal's, in decibels (higher is closer).
double SignalToNoise(const AudioClip& decoded, const AudioClip& original) {
    double signal = 0, noise = 0;
    for (std::size_t i = 0; i < original.samples.size(); ++i) {
        const double s = original.samples[i], d = decoded.samples[i] - s;
        signal += s * s;
        noise += d * d;
    }
    return 10 * std::log10(signal / std::max(noise, 1.0));
}

TEST(SoundGen, CommittedClipsAreTheGeneratorsOutput) {
    for (const auto& clip : soundgen::SynthesiseAll()) {
        const auto path = kSounds / (clip.name + ".ogg");
        const auto bytes = storage::ReadFile(path);
        ASSERT_TRUE(bytes) << path << ": run bb_soundgen";
        const auto committed = DecodeOggVorbis(
            {reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()}, clip.name);
        ASSERT_TRUE(committed) << clip.name;
        EXPECT_EQ(committed->sampleRate, clip.sampleRate) << clip.name;
        ASSERT_EQ(committed->samples.size(), clip.samples.size()) << clip.name;
        // A lossy copy of this clip, not of an older one: an edit of the synthesiser moves
        // notes and envelopes far past the encoder's own error.
        EXPECT_GT(SignalToNoise(*committed, clip), 12.0) << clip.name << ": run bb_soundgen";
    }
}

TEST(SoundGen, EncodingKeepsTheClipsShapeAndShrinksIt) {
    std::size_t pcm = 0, encoded = 0;
    for (const auto& clip : soundgen::SynthesiseAll()) {
        const auto bytes = soundgen::EncodeOggVorbis(clip);
        ASSERT_FALSE(bytes.empty()) << clip.name;
        EXPECT_EQ(soundgen::EncodeOggVorbis(clip), bytes) << clip.name << " is not deterministic";
        const auto back = DecodeOggVorbis(bytes, clip.name);
        ASSERT_TRUE(back) << clip.name;
        EXPECT_EQ(back->channels, clip.channels) << clip.name;
        ASSERT_EQ(back->samples.size(), clip.samples.size()) << clip.name;
        pcm += clip.samples.size() * 2;
        encoded += bytes.size();
    }
    EXPECT_LT(encoded * 5, pcm) << "the sounds should be a fraction of their PCM size";
}

TEST(SoundGen, RefusesAFormatVorbisCannotCarry) {
    AudioClip clip;
    clip.channels = 3;
    clip.samples.assign(300, 0);
    EXPECT_TRUE(soundgen::EncodeOggVorbis(clip).empty());
}

TEST(SoundGen, MusicLoopsWithoutASeam) {
    // What the player hears loop: the decoded committed music.
    const auto bytes = storage::ReadFile(kSounds / "bgm.ogg");
    ASSERT_TRUE(bytes);
    const auto clip = DecodeOggVorbis(
        {reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()}, "bgm");
    ASSERT_TRUE(clip);
    // The jump from the last sample back to the first is no bigger than the signal's own
    // largest step, so looping it does not click.
    int largestStep = 0;
    for (std::size_t i = 1; i < clip->samples.size(); ++i) {
        largestStep = std::max(largestStep, std::abs(clip->samples[i] - clip->samples[i - 1]));
    }
    EXPECT_LE(std::abs(clip->samples.front() - clip->samples.back()), largestStep);
}
