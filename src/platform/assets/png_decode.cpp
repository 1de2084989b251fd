#include "platform/assets/png_decode.h"

#include <libdeflate.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace bb {
namespace {

constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
// Larger pictures are left to the general reader, which has its own limits.
constexpr std::uint32_t kMaxSide = 16384;

std::uint32_t BigEndian(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) |
           std::uint32_t{b[3]};
}

struct Header {
    std::uint32_t width = 0, height = 0;
    int channels = 0;  // 4 (RGBA) or 3 (RGB)
};

// The chunks of the file: the header and the image stream joined. False for anything this
// reader does not take.
bool ReadChunks(std::string_view file, Header& header, std::string& stream) {
    if (file.substr(0, kSignature.size()) != kSignature)
        return false;
    std::size_t at = kSignature.size();
    bool first = true;
    while (true) {
        if (file.size() - at < 12)
            return false;  // no IEND
        const std::uint32_t length = BigEndian(file.data() + at);
        if (length > file.size() - at - 12)
            return false;
        const std::string_view type = file.substr(at + 4, 4);
        const std::string_view data = file.substr(at + 8, length);
        const std::uint32_t crc = BigEndian(file.data() + at + 8 + length);
        if (libdeflate_crc32(0, file.data() + at + 4, length + 4) != crc)
            return false;
        at += 12 + std::size_t{length};
        if (first != (type == "IHDR"))
            return false;
        first = false;
        if (type == "IHDR") {
            if (length != 13)
                return false;
            header.width = BigEndian(data.data());
            header.height = BigEndian(data.data() + 4);
            const int depth = static_cast<unsigned char>(data[8]);
            const int colour = static_cast<unsigned char>(data[9]);
            header.channels = colour == 6 ? 4 : colour == 2 ? 3 : 0;
            // Compression, filter method and interlacing: only 0, 0 and 0.
            if (depth != 8 || header.channels == 0 || data[10] != 0 || data[11] != 0 ||
                data[12] != 0 || header.width == 0 || header.height == 0 ||
                header.width > kMaxSide || header.height > kMaxSide)
                return false;
        } else if (type == "IDAT") {
            stream.append(data);
        } else if (type == "IEND") {
            return !stream.empty();
        } else if (type == "tRNS" || (type[0] & 0x20) == 0) {
            // A colour key, or a critical chunk this reader does not know (a palette is only a
            // suggestion for these colour types and is passed over).
            if (type != "PLTE")
                return false;
        }
    }
}

int Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return a;
    return pb <= pc ? b : c;
}

// One row's bytes from its filtered bytes `in` and the row above, already undone (`prior`,
// zeros for the first row), `bpp` bytes a pixel.
void UnfilterRowScalar(int filter, const std::uint8_t* in, const std::uint8_t* prior,
                       std::uint8_t* out, std::size_t n, int bpp) {
    for (std::size_t i = 0; i < n; ++i) {
        const int left = i >= static_cast<std::size_t>(bpp) ? out[i - bpp] : 0;
        const int upLeft = i >= static_cast<std::size_t>(bpp) ? prior[i - bpp] : 0;
        const int up = prior[i];
        const int predicted = filter == 1   ? left
                              : filter == 2 ? up
                              : filter == 3 ? (left + up) >> 1
                              : filter == 4 ? Paeth(left, up, upLeft)
                                            : 0;
        out[i] = static_cast<std::uint8_t>(in[i] + predicted);
    }
}

#if defined(__SSE2__)
// Four-byte pixels a pixel at a time in 16-bit lanes, the same arithmetic as the plain loop.
__m128i Load4(const std::uint8_t* p) {
    std::int32_t v;
    std::memcpy(&v, p, 4);
    return _mm_cvtsi32_si128(v);
}

void Store4(std::uint8_t* p, __m128i v) {
    const std::int32_t x = _mm_cvtsi128_si32(v);
    std::memcpy(p, &x, 4);
}

__m128i Abs16(__m128i v) {
    return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v));
}

__m128i Select(__m128i mask, __m128i yes, __m128i no) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

void UnfilterRgbaRow(int filter, const std::uint8_t* in, const std::uint8_t* prior,
                     std::uint8_t* out, std::size_t n) {
    const __m128i zero = _mm_setzero_si128();
    __m128i a = zero, c = zero;  // the pixel to the left and above-left, widened
    for (std::size_t i = 0; i + 4 <= n; i += 4) {
        const __m128i x = Load4(in + i);
        const __m128i b = _mm_unpacklo_epi8(Load4(prior + i), zero);
        __m128i predicted;
        if (filter == 1) {
            predicted = a;
        } else if (filter == 3) {
            predicted = _mm_srli_epi16(_mm_add_epi16(a, b), 1);
        } else {
            const __m128i pa = Abs16(_mm_sub_epi16(b, c));  // |p - a|
            const __m128i pb = Abs16(_mm_sub_epi16(a, c));  // |p - b|
            const __m128i pc = Abs16(_mm_sub_epi16(_mm_add_epi16(a, b), _mm_add_epi16(c, c)));
            const __m128i smallest = _mm_min_epi16(pc, _mm_min_epi16(pa, pb));
            predicted = Select(_mm_cmpeq_epi16(smallest, pa), a,
                               Select(_mm_cmpeq_epi16(smallest, pb), b, c));
        }
        const __m128i result = _mm_add_epi8(x, _mm_packus_epi16(predicted, zero));
        Store4(out + i, result);
        a = _mm_unpacklo_epi8(result, zero);
        c = b;
    }
}
#endif

void UnfilterRow(int filter, const std::uint8_t* in, const std::uint8_t* prior, std::uint8_t* out,
                 std::size_t n, int bpp) {
    if (filter == 0) {
        std::memcpy(out, in, n);
    } else if (filter == 2) {
        for (std::size_t i = 0; i < n; ++i)
            out[i] = static_cast<std::uint8_t>(in[i] + prior[i]);
    } else {
#if defined(__SSE2__)
        if (bpp == 4) {
            UnfilterRgbaRow(filter, in, prior, out, n);
            return;
        }
#endif
        UnfilterRowScalar(filter, in, prior, out, n, bpp);
    }
}

}  // namespace

std::shared_ptr<Bitmap> DecodePlainPng(std::string_view file) {
    Header header;
    std::string stream;
    if (!ReadChunks(file, header, stream))
        return nullptr;
    const std::size_t rowBytes = std::size_t{header.width} * header.channels;
    const std::size_t expected = (rowBytes + 1) * header.height;
    std::vector<std::uint8_t> rows(expected);
    libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
    if (inflater == nullptr)
        return nullptr;
    std::size_t produced = 0;
    const libdeflate_result result = libdeflate_zlib_decompress(
        inflater, stream.data(), stream.size(), rows.data(), rows.size(), &produced);
    libdeflate_free_decompressor(inflater);
    if (result != LIBDEFLATE_SUCCESS || produced != expected)
        return nullptr;
    auto bitmap =
        std::make_shared<Bitmap>(static_cast<int>(header.width), static_cast<int>(header.height));
    std::uint8_t* pixels = bitmap->MutablePixels().data();
    // RGBA rows are undone straight into the picture; RGB ones into `line`, then widened.
    std::vector<std::uint8_t> zeros(rowBytes), line(header.channels == 3 ? 2 * rowBytes : 0);
    const std::uint8_t* prior = zeros.data();
    for (std::uint32_t y = 0; y < header.height; ++y) {
        const std::uint8_t* in = rows.data() + y * (rowBytes + 1);
        if (in[0] > 4)
            return nullptr;
        std::uint8_t* out = pixels + std::size_t{y} * header.width * 4;
        if (header.channels == 4) {
            UnfilterRow(in[0], in + 1, prior, out, rowBytes, 4);
            prior = out;
            continue;
        }
        // Two RGB lines take turns: the one above is still needed while this one is undone.
        std::uint8_t* rgb = line.data() + (y % 2) * rowBytes;
        UnfilterRow(in[0], in + 1, prior, rgb, rowBytes, 3);
        prior = rgb;
        for (std::uint32_t x = 0; x < header.width; ++x, out += 4) {
            out[0] = rgb[3 * x];
            out[1] = rgb[3 * x + 1];
            out[2] = rgb[3 * x + 2];
            out[3] = 255;
        }
    }
    bitmap->Touch();
    return bitmap;
}

}  // namespace bb
