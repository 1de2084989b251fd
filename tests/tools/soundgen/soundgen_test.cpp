/*
 * Checks the clips that SynthesiseAll returns: their names, format, length and loudness, their
 * agreement with the committed WAV files, and the loop point of the music. Each test synthesises
 * the clips anew, so the tests share nothing but the path to the assets and can run in any order.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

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

TEST(SoundGen, CommittedClipsAreTheGeneratorsOutput) {
    for (const auto& clip : soundgen::SynthesiseAll()) {
        const auto committed = LoadWav(kSounds / (clip.name + ".wav"));
        ASSERT_TRUE(committed) << clip.name << ": run bb_soundgen";
        // The lengths must agree first, because the loop below indexes both buffers up to the
        // generator's length.
        ASSERT_EQ(committed->samples.size(), clip.samples.size()) << clip.name;
        int worst = 0;
        for (std::size_t i = 0; i < clip.samples.size(); ++i) {
            worst = std::max(worst, std::abs(committed->samples[i] - clip.samples[i]));
        }
        // Each sample may be off by 2: a committed 1002 against a generated 1000 passes, 1003
        // fails. The worst sample decides, so small differences do not add up.
        EXPECT_LE(worst, 2) << clip.name << " differs from bb_soundgen's output";
    }
}

TEST(SoundGen, MusicLoopsWithoutASeam) {
    for (const auto& clip : soundgen::SynthesiseAll()) {
        if (clip.name != "bgm")
            continue;
        // The jump from the last sample back to the first is no bigger than the signal's own
        // largest step, so looping it does not click.
        int largestStep = 0;
        for (std::size_t i = 1; i < clip.samples.size(); ++i) {
            largestStep = std::max(largestStep, std::abs(clip.samples[i] - clip.samples[i - 1]));
        }
        EXPECT_LE(std::abs(clip.samples.front() - clip.samples.back()), largestStep);
        // Leaving at the first bgm means the failure below is reached only when no clip has that
        // name.
        return;
    }
    FAIL() << "no bgm";
}
