#pragma once
// Named-reference data values: the value's bytes, little-endian, as standard Base64 text.
// Bool 1 byte; int32 4; float 4 (IEEE-754 single); string its UTF-8 bytes; Color r,g,b,a,
// Vec2/3/4 and Rect (x, y, width, height) as consecutive singles. Empty text reads as the
// kind's default (Color: white, the rest zero/false/""). Text that does not decode, or decodes
// to too few bytes, reads as the default too, with one log line.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/math/vec.h"

namespace bb {

class DataConverter {
  public:
    static std::string GetString(bool value);
    static std::string GetString(std::int32_t value);
    static std::string GetString(float value);
    static std::string GetString(std::string_view value);
    static std::string GetString(const char* value) { return GetString(std::string_view(value)); }
    static std::string GetString(const std::string& value) {
        return GetString(std::string_view(value));
    }
    static std::string GetString(Color value);
    static std::string GetString(Vec2 value);
    static std::string GetString(Vec3 value);
    static std::string GetString(Vec4 value);
    static std::string GetString(Rect value);

    static bool ToBoolean(std::string_view text);
    static float ToSingle(std::string_view text);
    static std::int32_t ToInt32(std::string_view text);
    static std::string ToString(std::string_view text);
    static Color ToColor(std::string_view text);
    static Vec2 ToVector2(std::string_view text);
    static Vec3 ToVector3(std::string_view text);
    static Vec4 ToVector4(std::string_view text);
    static Rect ToRect(std::string_view text);
};

}  // namespace bb
