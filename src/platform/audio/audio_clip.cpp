/*
 * Converts between WAV file bytes and clips of signed 16-bit samples. Decoding walks the RIFF
 * chunks, takes the layout from the format chunk and returns at the first data chunk; a failure
 * goes through Fail, which logs the reason and yields null. Encoding writes a fixed 44-byte header
 * followed by the samples.
 */
#include "platform/audio/audio_clip.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/log/log.h"

namespace bb {
namespace {

// Assembles the value byte by byte, so neither the alignment of `p` nor the machine's byte order
// matters: 44 AC 00 00 in hex gives 44100. The top byte is widened first because shifting it as an
// int could reach the sign bit. The caller must have checked that four bytes are there.
std::uint32_t ReadU32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t ReadU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Writes little-endian fields into a buffer sized up front.
class ByteWriter {
public:
    // The writes do not check bounds, so `size` must cover everything written afterwards.
    explicit ByteWriter(std::size_t size) : _bytes(size) {}
    void U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) _bytes[_at++] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    void U16(std::uint16_t v) {
        _bytes[_at++] = static_cast<std::uint8_t>(v);
        _bytes[_at++] = static_cast<std::uint8_t>(v >> 8);
    }
    void Tag(const char* tag) {
        for (int i = 0; i < 4; ++i) _bytes[_at++] = static_cast<std::uint8_t>(tag[i]);
    }
    // Leaves the writer without its buffer, so this has to be the last call.
    std::vector<std::uint8_t> Take() { return std::move(_bytes); }

private:
    std::vector<std::uint8_t> _bytes;
    std::size_t _at = 0;
};

AudioClipPtr Fail(const std::string& name, const char* why) {
    log::Warning("audio: cannot read sound clip \"{}\": {}", name, why);
    return nullptr;
}

}  // namespace

AudioClipPtr DecodeWav(std::span<const std::uint8_t> bytes, std::string name) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return Fail(name, "not a RIFF/WAVE file");
    }
    int channels = 0, rate = 0, bits = 0;
    bool haveFormat = false;
    std::size_t pos = 12;
    // A chunk header takes 8 bytes; fewer left over at the end are ignored.
    while (pos + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + pos;
        const std::uint32_t size = ReadU32(chunk + 4);
        const std::size_t body = pos + 8;
        // Compared by subtraction, so a huge size cannot overflow a sum; the loop condition
        // ensures that `body` is not past the end.
        if (size > bytes.size() - body) {
            return Fail(name, "truncated chunk");
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) {
                return Fail(name, "short format chunk");
            }
            const std::uint16_t format = ReadU16(chunk + 8);
            channels = ReadU16(chunk + 10);
            // A rate too large for an int turns negative and is refused by the range test below.
            rate = static_cast<int>(ReadU32(chunk + 12));
            bits = ReadU16(chunk + 22);
            if (format != 1 || (bits != 8 && bits != 16) || channels < 1 || channels > 2 ||
                rate <= 0 || rate > 192000) {
                return Fail(name, "only 8/16-bit PCM, mono or stereo, is supported");
            }
            // The data branch divides by a frame size derived from these fields, so it relies on
            // them having passed the test above.
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                return Fail(name, "data before format");
            }
            auto clip = std::make_shared<AudioClip>();
            clip->name = std::move(name);
            clip->sampleRate = rate;
            clip->channels = channels;
            const std::uint8_t* data = chunk + 8;
            const std::size_t frameBytes = static_cast<std::size_t>(channels) * (bits / 8);
            // Whole frames only: 10 bytes of 16-bit stereo make 2 frames of 4 bytes, so 4 samples,
            // and the last 2 bytes are dropped. An empty data chunk gives a clip without samples.
            const std::size_t count = (size / frameBytes) * channels;
            clip->samples.resize(count);
            for (std::size_t i = 0; i < count; ++i) {
                // 8-bit samples are unsigned with silence at 128, so they are centred and then
                // scaled: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
                clip->samples[i] = bits == 16 ? static_cast<std::int16_t>(ReadU16(data + 2 * i))
                                              : static_cast<std::int16_t>((data[i] - 128) << 8);
            }
            return clip;
        }
        // A chunk of 5 bytes at position 12 puts the next one at 26, after one pad byte.
        pos = body + size + (size & 1);  // chunks are padded to even sizes
    }
    return Fail(name, "no data chunk");
}

AudioClipPtr LoadWav(const std::filesystem::path& path) {
    const std::string name = path.stem().string();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Fail(name, "file missing or unreadable");
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (in.bad()) {
        return Fail(name, "read error");
    }
    return DecodeWav(bytes, name);
}

std::vector<std::uint8_t> EncodeWav(const AudioClip& clip) {
    const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    // 12 bytes of RIFF header, 24 of format chunk and 8 of data chunk header make the 44.
    ByteWriter out(44 + dataBytes);
    out.Tag("RIFF");
    // The RIFF size leaves out its own tag and size field, hence 8 less than the whole file.
    out.U32(36 + dataBytes);
    out.Tag("WAVE");
    out.Tag("fmt ");
    out.U32(16);
    out.U16(1);
    out.U16(static_cast<std::uint16_t>(clip.channels));
    out.U32(static_cast<std::uint32_t>(clip.sampleRate));
    // Bytes per second, then bytes per frame: 22050 Hz mono gives 44100 and 2.
    out.U32(static_cast<std::uint32_t>(clip.sampleRate * clip.channels * 2));
    out.U16(static_cast<std::uint16_t>(clip.channels * 2));
    out.U16(16);
    out.Tag("data");
    out.U32(dataBytes);
    for (std::int16_t s : clip.samples) {
        out.U16(static_cast<std::uint16_t>(s));
    }
    return out.Take();
}

}  // namespace bb
