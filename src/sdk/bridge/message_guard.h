#pragma once
// Limits on callback messages from the native side, checked before any parsing: the real SDK
// sends small, shallow JSON, so anything far outside that is dropped rather than parsed,
// printed or walked recursively.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace bb {

inline constexpr std::size_t kMaxMessageBytes = 1024 * 1024;
inline constexpr int kMaxMessageDepth = 64;  // nesting of objects and arrays

// Why the text is refused, or none when it is within the limits. Does not validate the JSON.
std::optional<std::string> CheckMessageShape(std::string_view text);

// At most `limit` bytes of `text` for a log line (cut at a character boundary, "..." appended).
std::string ShortForLog(std::string_view text, std::size_t limit = 512);

}  // namespace bb
