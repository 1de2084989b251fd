/*
 * Checks the WAV code in both directions: clips built in memory are encoded and decoded, and
 * hand-made byte buffers go straight to the decoder. Good input must give back the same samples,
 * while bad input must give an empty pointer and a single log entry. A log::Capture in scope
 * counts those entries.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/audio/audio_clip.h"
#include "platform/log/log.h"
#include "test_clips.h"

using namespace bb;

TEST(Wav, EncodeThenDecodeKeepsEverySample) {
    auto clip = audio_test::SineClip(300, 0.05, 22050);
    const auto bytes = EncodeWav(*clip);
    // The header takes 44 bytes: 12 for RIFF/WAVE, 24 for the fmt chunk and 8 for the data chunk's
    // header. 0.05 s at 22050 Hz is 1102.5 frames, cut to 1102, so the whole is 2248 bytes.
    ASSERT_EQ(bytes.size(), 44 + clip->samples.size() * 2);
    auto back = DecodeWav(bytes, "x");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, "x");
    EXPECT_EQ(back->sampleRate, 22050);
    EXPECT_EQ(back->channels, 1);
    EXPECT_EQ(back->samples, clip->samples);
    EXPECT_NEAR(back->Length(), 0.05, 1e-4);
}

TEST(Wav, SkipsUnknownChunksAndReadsEightBit) {
    std::vector<std::uint8_t> bytes = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E',
                                       // a LIST chunk of odd size 3, padded to 4
                                       'L', 'I', 'S', 'T', 3, 0, 0, 0, 1, 2, 3, 0, 'f', 'm', 't',
                                       ' ', 16, 0, 0, 0, 1, 0, 2, 0, 0x44, 0xAC, 0, 0, 0x88, 0x58,
                                       0x01, 0, 2, 0, 8, 0, 'd', 'a', 't', 'a', 4, 0, 0, 0, 128,
                                       255, 0, 128};
    auto clip = DecodeWav(bytes, "eight");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels, 2);
    EXPECT_EQ(clip->sampleRate, 44100);
    // Eight-bit WAV samples are unsigned with silence at 128, so each becomes (byte - 128) << 8:
    // 128 gives 0, 255 gives 32512 and 0 gives -32768.
    EXPECT_EQ(clip->samples, (std::vector<std::int16_t>{0, 127 << 8, -128 << 8, 0}));
}

TEST(Wav, MalformedDataGivesNoClipAndOneLine) {
    auto good = EncodeWav(*audio_test::SineClip(300, 0.01));
    auto truncated = good;
    // Keeps the header and 6 bytes of samples, fewer than the data chunk's size field promises.
    truncated.resize(50);
    auto float32 = good;
    float32[20] = 3;  // format tag: IEEE float
    auto wide = good;
    wide[34] = 24;  // 24-bit samples
    // Stops right after the fmt chunk (12 + 24 bytes), before the data chunk begins.
    auto noData = std::vector<std::uint8_t>(good.begin(), good.begin() + 36);
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
        {"empty", {}},
        {"not riff", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
        {"truncated", truncated},
        {"float", float32},
        {"24-bit", wide},
        {"no data", noData},
    };
    for (const auto& [label, bytes] : cases) {
        log::Capture capture;
        EXPECT_FALSE(DecodeWav(bytes, label)) << label;
        EXPECT_EQ(capture.Count(), 1u) << label;
        EXPECT_TRUE(capture.Contains(label)) << label;
    }
}

TEST(Wav, MissingFileGivesNoClipAndOneLine) {
    log::Capture capture;
    EXPECT_FALSE(LoadWav("/nonexistent/dir/fx_gone.wav"));
    EXPECT_EQ(capture.Count(), 1u);
    EXPECT_TRUE(capture.Contains("fx_gone"));
}

TEST(Wav, LoadNamesClipAfterFile) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("bb_wav_" + std::to_string(::getpid())) / "fx_pop.wav";
    std::filesystem::create_directories(path.parent_path());
    const auto bytes = EncodeWav(*audio_test::SineClip(500, 0.02));
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // LoadWav opens the file.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    auto clip = LoadWav(path);
    std::filesystem::remove_all(path.parent_path());
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "fx_pop");
}
