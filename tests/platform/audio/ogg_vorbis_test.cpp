/*
 * Runs DecodeOggVorbis on packaged files and on damaged copies of them. A whole stream must give a
 * clip with audible samples and no log line, bytes without usable headers give no clip, and a
 * stream cut within its audio gives the samples ahead of the cut. Each log::Capture is created
 * just before the decode under test, so its count covers that decode alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/audio/ogg_vorbis.h"
#include "platform/log/log.h"

using namespace bb;

namespace {

// A file that cannot be opened comes back as an empty vector, not as an exception, so check the
// size before indexing.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A packaged clip: a real stream of the encoder the game ships with.
const std::filesystem::path kMerge = BB_SOURCE_DIR "/assets/sounds/fx_merge.ogg";
// The longest one: most of it is audio, not the stream's headers.
const std::filesystem::path kMusic = BB_SOURCE_DIR "/assets/sounds/bgm.ogg";

}  // namespace

TEST(OggVorbis, DecodesAPackagedClip) {
    const auto bytes = ReadBytes(kMerge);
    ASSERT_FALSE(bytes.empty()) << kMerge;
    log::Capture capture;
    auto clip = DecodeOggVorbis(bytes, "fx_merge");
    ASSERT_TRUE(clip);
    EXPECT_EQ(capture.Count(), 0u) << "a whole stream is no complaint";
    EXPECT_EQ(clip->name, "fx_merge");
    EXPECT_EQ(clip->sampleRate, 22050);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_GT(clip->Length(), 0.05);
    int peak = 0;
    for (auto s : clip->samples)
        peak = std::max(peak, std::abs(int(s)));
    EXPECT_GT(peak, 4000) << "decoded to near silence";
}

TEST(OggVorbis, MalformedStreamsGiveNoClipAndOneLine) {
    const auto good = ReadBytes(kMerge);
    // Keeps the fixed offsets used below, up to byte 79, inside the buffer.
    ASSERT_GT(good.size(), 200u);
    auto wrongMagic = good;
    wrongMagic[0] = 'X';
    auto brokenHeader = good;
    // Starting at 28 leaves the magic at offset 0 intact, so this case differs from the wrong
    // magic one.
    for (std::size_t i = 28; i < 80; ++i)
        brokenHeader[i] ^= 0x5A;  // the identification header's fields
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
        {"empty", {}},
        {"a wav", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
        {"wrong magic", wrongMagic},
        {"broken header", brokenHeader},
        {"headers cut", std::vector<std::uint8_t>(good.begin(), good.begin() + 60)},
    };
    for (const auto& [label, bytes] : cases) {
        log::Capture capture;
        EXPECT_FALSE(DecodeOggVorbis(bytes, label)) << label;
        EXPECT_EQ(capture.Count(), 1u) << label;
        EXPECT_TRUE(capture.Contains(label)) << label;
    }
}

TEST(OggVorbis, ACutStreamKeepsWhatDecodedBeforeTheCut) {
    const auto good = ReadBytes(kMusic);
    auto whole = DecodeOggVorbis(good, "whole");
    ASSERT_TRUE(whole);
    const std::vector<std::uint8_t> cut(good.begin(), good.begin() + good.size() * 3 / 4);
    log::Capture capture;
    auto part = DecodeOggVorbis(cut, "cut");
    ASSERT_TRUE(part);
    EXPECT_EQ(capture.Count(), 1u) << "the cut is reported";
    // Must stop the test on failure: std::equal below reads as many samples from whole as part
    // holds.
    ASSERT_LT(part->samples.size(), whole->samples.size());
    EXPECT_GT(part->samples.size(), 0u);
    EXPECT_TRUE(std::equal(part->samples.begin(), part->samples.end(), whole->samples.begin()));
}
