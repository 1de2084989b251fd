#pragma once
// A decoded sound clip: 16-bit signed PCM, interleaved when stereo. Clips are immutable once
// loaded and shared by every voice that plays them.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bb {

struct AudioClip {
    std::string name;
    int sampleRate = 22050;  // Hz
    int channels = 1;        // 1 or 2
    std::vector<std::int16_t> samples;

    std::size_t FrameCount() const { return channels > 0 ? samples.size() / channels : 0; }
    // Seconds of sound at pitch 1.
    double Length() const {
        return sampleRate > 0 ? static_cast<double>(FrameCount()) / sampleRate : 0.0;
    }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Decodes a RIFF/WAVE file of 8- or 16-bit PCM, mono or stereo. None (and one log line naming
// `name`) when the data is not such a file.
AudioClipPtr DecodeWav(std::span<const std::uint8_t> bytes, std::string name);
// Reads and decodes a WAV file; the clip is named after the file's stem. None plus one log line
// when the file is missing, unreadable or malformed.
AudioClipPtr LoadWav(const std::filesystem::path& path);
// The 16-bit PCM WAV file for `clip` (what the sound generator writes).
std::vector<std::uint8_t> EncodeWav(const AudioClip& clip);

}  // namespace bb
