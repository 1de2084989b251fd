#pragma once
// Sound clips stored as Ogg Vorbis (the packaged sounds): a tenth of their PCM size, decoded
// once at load into the 16-bit samples every voice plays.
#include <cstdint>
#include <span>
#include <string>

#include "platform/audio/audio_clip.h"

namespace bb {

// Decodes a whole Ogg Vorbis stream of one or two channels. None (and one log line naming
// `name`) when the bytes are not such a stream or break off before a single sample.
AudioClipPtr DecodeOggVorbis(std::span<const std::uint8_t> bytes, std::string name);

}  // namespace bb
