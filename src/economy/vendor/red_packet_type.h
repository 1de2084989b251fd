#pragma once
// Kinds of red packet offers. Stored as 32-bit signed integers.
#include <cstdint>

namespace bb {

enum class RedPacketType : std::int32_t {
    Unknown = 0,
    Combine = 1,  // the ordinary offer after a finished level
    Float = 4,
    Crab = 6,
    New = 7,
    HuanChong = 99,
};

// The member name ("Combine"); a value without a member gives its decimal digits.
const char* RedPacketTypeName(RedPacketType type);

}  // namespace bb
