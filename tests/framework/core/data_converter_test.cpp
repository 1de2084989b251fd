/*
 * Turns values into text and back, checking both directions. The base64 codec is compared with
 * fixed strings first, because DataConverter's text is base64 over a value's raw little-endian
 * bytes. Known encodings then fix the byte layout, and round trips show that reading inverts
 * writing for each kind. The last two tests separate two fallbacks to a default: empty text is
 * silent, while text that does not decode or has the wrong byte count also writes one log line.
 */
#include "framework/core/data_converter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/core/base64.h"
#include "platform/log/log.h"

namespace bb {
namespace {

TEST(Base64, MatchesTheStandardAlphabetAndPadding) {
    struct Case {
        const char* plain;
        const char* encoded;
    };
    const Case cases[] = {{"", ""},
                          {"f", "Zg=="},
                          {"fo", "Zm8="},
                          {"foo", "Zm9v"},
                          {"foob", "Zm9vYg=="},
                          {"fooba", "Zm9vYmE="},
                          {"foobar", "Zm9vYmFy"},
                          {"\xff\xfe", "//4="}};
    // The last case needs unsigned bytes: 0xFF 0xFE splits into the six-bit groups 63, 63 and 56
    // (padded with zero bits), which gives "//4" and one "=".
    for (const auto& c : cases) {
        std::string_view plain(c.plain);
        std::span bytes(reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size());
        EXPECT_EQ(base64::Encode(bytes), c.encoded);
        auto decoded = base64::Decode(c.encoded);
        // Must stop the test on failure, since the next line dereferences the optional.
        ASSERT_TRUE(decoded.has_value()) << c.encoded;
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()), plain);
    }
    // Decoding is strict: a length that is not a multiple of four, a lone character before
    // padding, a symbol outside the alphabet, data after padding and a space all give no value.
    for (const char* bad : {"Zg", "Zg=", "Z===", "Zm9v!A==", "Zm=v", "Zg==Zg==", "Zm9 "}) {
        EXPECT_FALSE(base64::Decode(bad).has_value()) << bad;
    }
}

TEST(DataConverter, KnownEncodingsAreLittleEndianBytes) {
    EXPECT_EQ(DataConverter::GetString(true), "AQ==");
    EXPECT_EQ(DataConverter::GetString(false), "AA==");
    EXPECT_EQ(DataConverter::GetString(1), "AQAAAA==");
    // Four 0xFF bytes are 32 set bits: five groups of 63 print as "/", and the two left over
    // become 110000, or 48, which is "w".
    EXPECT_EQ(DataConverter::GetString(-1), "/////w==");
    EXPECT_EQ(DataConverter::GetString(1.0f), "AACAPw==");  // 0x3F800000
    EXPECT_EQ(DataConverter::GetString("btn"), "YnRu");
    EXPECT_EQ(DataConverter::GetString(Vec2{1.0f, 0.0f}), "AACAPwAAAAA=");
    EXPECT_EQ(DataConverter::ToInt32("AQAAAA=="), 1);
    // The bytes are 00 01 00 00, so a big-endian read would give 65536 here instead of 256.
    EXPECT_EQ(DataConverter::ToInt32("AAEAAA=="), 256);
    EXPECT_EQ(DataConverter::ToSingle("AACAPw=="), 1.0f);
}

TEST(DataConverter, RoundTripsEveryKind) {
    for (bool b : {true, false}) {
        EXPECT_EQ(DataConverter::ToBoolean(DataConverter::GetString(b)), b);
    }
    for (std::int32_t i : {0, 1, -1, 123456789, std::numeric_limits<std::int32_t>::min()}) {
        EXPECT_EQ(DataConverter::ToInt32(DataConverter::GetString(i)), i);
    }
    // Exact comparison is fine because the bits themselves travel, with no decimal formatting to
    // round them.
    for (float f : {0.0f, -0.5f, 3.1415926f, 1e-30f, std::numeric_limits<float>::max()}) {
        EXPECT_EQ(DataConverter::ToSingle(DataConverter::GetString(f)), f);
    }
    for (const char* s : {"", "a", "text_title", "提现 0.30元"}) {
        EXPECT_EQ(DataConverter::ToString(DataConverter::GetString(s)), s);
    }
    const Color color{0.25f, 0.5f, 0.75f, 0.1f};
    EXPECT_EQ(DataConverter::ToColor(DataConverter::GetString(color)), color);
    EXPECT_EQ(DataConverter::ToVector2(DataConverter::GetString(Vec2{1.5f, -2})), (Vec2{1.5f, -2}));
    EXPECT_EQ(DataConverter::ToVector3(DataConverter::GetString(Vec3{1, 2, 3})), (Vec3{1, 2, 3}));
    EXPECT_EQ(DataConverter::ToVector4(DataConverter::GetString(Vec4{1, 2, 3, 4})),
              (Vec4{1, 2, 3, 4}));
    EXPECT_EQ(DataConverter::ToRect(DataConverter::GetString(Rect{1, 2, 30, 40})),
              (Rect{1, 2, 30, 40}));
    // NaN is unequal even to itself, so it needs isnan instead of EXPECT_EQ.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(std::isnan(DataConverter::ToSingle(DataConverter::GetString(nan))));
}

TEST(DataConverter, EmptyTextReadsAsDefaultsSilently) {
    log::Capture capture;
    EXPECT_FALSE(DataConverter::ToBoolean(""));
    EXPECT_EQ(DataConverter::ToInt32(""), 0);
    EXPECT_EQ(DataConverter::ToSingle(""), 0.0f);
    EXPECT_EQ(DataConverter::ToString(""), "");
    // Color is the exception among these defaults: it falls back to white, not to zeroed
    // components.
    EXPECT_EQ(DataConverter::ToColor(""), Color::White());
    EXPECT_EQ(DataConverter::ToVector2(""), Vec2{});
    EXPECT_EQ(DataConverter::ToVector3(""), Vec3{});
    EXPECT_EQ(DataConverter::ToVector4(""), Vec4{});
    EXPECT_EQ(DataConverter::ToRect(""), Rect{});
    EXPECT_EQ(capture.Count(), 0u);
}

TEST(DataConverter, BrokenTextReadsAsDefaultWithOneLogLine) {
    log::Capture capture;
    EXPECT_EQ(DataConverter::ToColor("not base64!"), Color::White());
    EXPECT_EQ(capture.Count(), 1u);
    capture.Clear();
    EXPECT_EQ(DataConverter::ToInt32("AQ=="), 0);  // one byte where four are needed
    EXPECT_EQ(capture.Count(), 1u);
    capture.Clear();
    // This text is valid base64, but it holds two floats (8 bytes) where Vec3 needs 12, so the
    // length check alone rejects it.
    EXPECT_EQ(DataConverter::ToVector3(DataConverter::GetString(Vec2{1, 2})), Vec3{});
    EXPECT_EQ(capture.Count(), 1u);
}

}  // namespace
}  // namespace bb
