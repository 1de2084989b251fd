#pragma once
// The sound generator's output format: Ogg Vorbis at a fixed quality, bit for bit the same on
// every run of one machine (a fixed stream serial, no comments that carry a date).
#include <cstdint>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace bb::soundgen {

// Vorbis quality, -0.1 (smallest) to 1 (best): the clips are short synthesised tones, clean
// well below the default 0.3.
inline constexpr float kVorbisQuality = 0.2f;

// The Ogg Vorbis file of `clip`; empty when the encoder refuses its format.
std::vector<std::uint8_t> EncodeOggVorbis(const AudioClip& clip, float quality = kVorbisQuality);

}  // namespace bb::soundgen
