/*
 * Turns simple values into Base64 text and back, for storage as strings. Numbers are laid out as
 * 4-byte little-endian words, and colours, vectors and rectangles as a row of floats in a fixed
 * field order. Writing goes through PutU32 or FloatsToText to the encoder; reading goes through
 * one checked Decode, and each reader falls back to its own default. The text carries no type tag,
 * so it must be read with the type that wrote it.
 */
#include "framework/core/data_converter.h"

#include <array>
#include <bit>
#include <optional>
#include <vector>

#include "framework/core/base64.h"
#include "platform/log/log.h"

namespace bb {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Shifting, not copying memory, makes the byte order the same on every machine: 0x01020304 is
// stored as 04 03 02 01.
void PutU32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}
void PutFloat(Bytes& out, float v) {
    // Keeps the exact bit pattern, so a float comes back unchanged; 1.0f is 0x3F800000 and becomes
    // "AACAPw==".
    PutU32(out, std::bit_cast<std::uint32_t>(v));
}

// Does no bounds check: the caller must make sure that at + 4 bytes exist, which the readers below
// do through the `need` they pass to Decode.
std::uint32_t GetU32(const Bytes& in, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        v |= static_cast<std::uint32_t>(in[at + i]) << (8 * i);
    }
    return v;
}
float GetFloat(const Bytes& in, std::size_t at) {
    return std::bit_cast<float>(GetU32(in, at));
}

// N fixes the stored size at 4 * N bytes, so the writer and reader of a type must use the same N
// and the same field order.
template <std::size_t N>
std::string FloatsToText(const std::array<float, N>& values) {
    Bytes bytes;
    bytes.reserve(N * 4);
    for (float v : values) {
        PutFloat(bytes, v);
    }
    return base64::Encode(bytes);
}

// The decoded bytes when there are at least `need`; null for empty text (silently) and for
// text that is malformed or short (with a log line).
std::optional<Bytes> Decode(std::string_view text, std::size_t need, std::string_view kind) {
    // Empty text counts as a value that was never stored, so it takes the default without a
    // warning.
    if (text.empty()) {
        return std::nullopt;
    }
    auto bytes = base64::Decode(text);
    // Only a minimum is enforced; surplus bytes are accepted and ignored by the fixed-size
    // readers.
    if (!bytes || bytes->size() < need) {
        log::Warning("DataConverter: unreadable {} value \"{}\", using the default", kind, text);
        return std::nullopt;
    }
    return bytes;
}

template <std::size_t N>
std::optional<std::array<float, N>> TextToFloats(std::string_view text, std::string_view kind) {
    auto bytes = Decode(text, N * 4, kind);
    if (!bytes) {
        return std::nullopt;
    }
    std::array<float, N> values{};
    for (std::size_t i = 0; i < N; ++i) {
        // Decode guaranteed N * 4 bytes, so the last read, at (N - 1) * 4, ends within them.
        values[i] = GetFloat(*bytes, i * 4);
    }
    return values;
}

}  // namespace

std::string DataConverter::GetString(bool value) {
    // A bool takes one byte, not a 4-byte word: true is "AQ==" and false is "AA==". ToInt32 would
    // reject either as too short.
    const std::uint8_t byte = value ? 1 : 0;
    return base64::Encode(std::span(&byte, 1));
}

std::string DataConverter::GetString(std::int32_t value) {
    Bytes bytes;
    // The cast keeps the two's complement bits, and ToInt32 casts them back, so negative values
    // survive. The value 1 becomes "AQAAAA==".
    PutU32(bytes, static_cast<std::uint32_t>(value));
    return base64::Encode(bytes);
}

std::string DataConverter::GetString(float value) {
    return FloatsToText<1>({value});
}

std::string DataConverter::GetString(std::string_view value) {
    // The view's length is used, not a terminator, so embedded zero bytes are kept. An empty
    // string encodes to empty text.
    return base64::Encode(
        std::span(reinterpret_cast<const std::uint8_t*>(value.data()), value.size()));
}

std::string DataConverter::GetString(Color v) {
    return FloatsToText<4>({v.r, v.g, v.b, v.a});
}
std::string DataConverter::GetString(Vec2 v) {
    return FloatsToText<2>({v.x, v.y});
}
std::string DataConverter::GetString(Vec3 v) {
    return FloatsToText<3>({v.x, v.y, v.z});
}
std::string DataConverter::GetString(Vec4 v) {
    return FloatsToText<4>({v.x, v.y, v.z, v.w});
}
std::string DataConverter::GetString(Rect v) {
    return FloatsToText<4>({v.x, v.y, v.width, v.height});
}

bool DataConverter::ToBoolean(std::string_view text) {
    auto bytes = Decode(text, 1, "Boolean");
    // Any nonzero first byte reads as true; unreadable text reads as false.
    return bytes && (*bytes)[0] != 0;
}

float DataConverter::ToSingle(std::string_view text) {
    auto values = TextToFloats<1>(text, "Float");
    return values ? (*values)[0] : 0.0f;
}

std::int32_t DataConverter::ToInt32(std::string_view text) {
    auto bytes = Decode(text, 4, "Integer");
    return bytes ? static_cast<std::int32_t>(GetU32(*bytes, 0)) : 0;
}

std::string DataConverter::ToString(std::string_view text) {
    // A need of 0 accepts any length, so only malformed Base64 is warned about. Empty text gives
    // an empty string, which matches what GetString writes for one.
    auto bytes = Decode(text, 0, "String");
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

Color DataConverter::ToColor(std::string_view text) {
    auto v = TextToFloats<4>(text, "Color");
    // The fallback is white, unlike the vectors and the rectangle, which fall back to their
    // value-initialised form.
    return v ? Color{(*v)[0], (*v)[1], (*v)[2], (*v)[3]} : Color::White();
}

Vec2 DataConverter::ToVector2(std::string_view text) {
    auto v = TextToFloats<2>(text, "Vector2");
    return v ? Vec2{(*v)[0], (*v)[1]} : Vec2{};
}

Vec3 DataConverter::ToVector3(std::string_view text) {
    auto v = TextToFloats<3>(text, "Vector3");
    return v ? Vec3{(*v)[0], (*v)[1], (*v)[2]} : Vec3{};
}

Vec4 DataConverter::ToVector4(std::string_view text) {
    auto v = TextToFloats<4>(text, "Vector4");
    return v ? Vec4{(*v)[0], (*v)[1], (*v)[2], (*v)[3]} : Vec4{};
}

Rect DataConverter::ToRect(std::string_view text) {
    // The order x, y, width, height must match GetString(Rect); swapping fields on one side would
    // misread stored values without any warning.
    auto v = TextToFloats<4>(text, "rect");
    return v ? Rect{(*v)[0], (*v)[1], (*v)[2], (*v)[3]} : Rect{};
}

}  // namespace bb
