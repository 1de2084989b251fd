#pragma once
// Null-or-empty tests for texts that may be absent (a null C string counts as absent).
#include <optional>
#include <string>
#include <string_view>

namespace bb::StringExtension {

inline bool IsNullOrEmpty(const char* str) {
    return str == nullptr || *str == '\0';
}
inline bool IsNullOrEmpty(std::string_view str) {
    return str.empty();
}
inline bool IsNullOrEmpty(const std::string& str) {
    return str.empty();
}
inline bool IsNullOrEmpty(const std::optional<std::string>& str) {
    return !str || str->empty();
}

template <class S>
bool IsNotNullOrEmpty(const S& str) {
    return !IsNullOrEmpty(str);
}

}  // namespace bb::StringExtension
