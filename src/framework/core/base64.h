#pragma once
// Standard Base64 (RFC 4648 alphabet, '=' padding).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bb::base64 {

std::string Encode(std::span<const std::uint8_t> bytes);
// Null for text that is not canonical padded Base64 (wrong length, foreign characters).
std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);

}  // namespace bb::base64
