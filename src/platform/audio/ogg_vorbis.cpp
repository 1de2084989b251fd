#include "platform/audio/ogg_vorbis.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/log/log.h"

namespace bb {
namespace {

// vorbisfile reads through callbacks; this serves it the clip's bytes from memory, as a stream
// that cannot seek: a cut file then still gives what came before the cut, where a seekable
// one is refused for its missing end.
struct MemoryReader {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;

    static std::size_t Read(void* out, std::size_t size, std::size_t count, void* self) {
        auto& r = *static_cast<MemoryReader*>(self);
        if (size == 0)
            return 0;
        const std::size_t n = std::min(count, (r.bytes.size() - r.at) / size);
        if (n == 0)
            return 0;  // also for no bytes at all, whose data pointer may be null
        std::memcpy(out, r.bytes.data() + r.at, n * size);
        r.at += n * size;
        return n;
    }
};

// Whether the bytes end with a whole Ogg page that closes the stream. A stream that cannot seek
// just ends where a cut file does; this tells the two apart.
bool EndsOnLastPage(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t kHeader = 27;  // capture pattern .. segment count
    for (std::size_t at = bytes.size() >= kHeader ? bytes.size() - kHeader + 1 : 0; at-- > 0;) {
        if (std::memcmp(bytes.data() + at, "OggS", 4) != 0)
            continue;
        const std::size_t segments = bytes[at + 26];
        if (at + kHeader + segments > bytes.size())
            return false;
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i)
            body += bytes[at + kHeader + i];
        const bool endOfStream = (bytes[at + 5] & 0x04) != 0;
        return endOfStream && at + kHeader + segments + body == bytes.size();
    }
    return false;
}

// ov_read writes 16-bit samples in the byte order asked for: the machine's own.
constexpr int kBigEndian = std::endian::native == std::endian::big ? 1 : 0;

AudioClipPtr Fail(const std::string& name, const char* why) {
    log::Warning("audio: cannot read sound clip \"{}\": {}", name, why);
    return nullptr;
}

}  // namespace

AudioClipPtr DecodeOggVorbis(std::span<const std::uint8_t> bytes, std::string name) {
    MemoryReader reader{bytes};
    const ov_callbacks callbacks{&MemoryReader::Read, nullptr, nullptr, nullptr};
    OggVorbis_File file;
    if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0)
        return Fail(name, "not an Ogg Vorbis stream");
    const vorbis_info* info = ov_info(&file, -1);
    if (!info || info->channels < 1 || info->channels > 2 || info->rate <= 0 ||
        info->rate > 192000) {
        ov_clear(&file);
        return Fail(name, "only mono or stereo Vorbis up to 192 kHz is supported");
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = static_cast<int>(info->rate);
    clip->channels = info->channels;
    char buffer[8192];
    int section = 0;
    bool broken = false;
    for (;;) {
        const long got = ov_read(&file, buffer, sizeof buffer, kBigEndian, 2, 1, &section);
        if (got == 0)
            break;
        if (got == OV_HOLE)
            continue;  // a gap in the stream; what follows still decodes
        if (got < 0) {
            broken = true;  // what decoded before the damage stays
            break;
        }
        const std::size_t at = clip->samples.size();
        clip->samples.resize(at + static_cast<std::size_t>(got) / 2);
        std::memcpy(clip->samples.data() + at, buffer, static_cast<std::size_t>(got) / 2 * 2);
    }
    ov_clear(&file);
    clip->samples.resize(clip->samples.size() / clip->channels * clip->channels);
    if (clip->samples.empty())
        return Fail(clip->name, "no samples");
    if (broken || !EndsOnLastPage(bytes))
        log::Warning("audio: sound clip \"{}\" is cut short; playing its first {} samples",
                     clip->name, clip->samples.size());
    return clip;
}

}  // namespace bb
