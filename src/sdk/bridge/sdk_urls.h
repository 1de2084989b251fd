#pragma once
// Addresses of the pages the bridge opens itself (backends without the native SDK open them in
// the system browser).
#include <string_view>

namespace bb::sdk_urls {

inline constexpr std::string_view kPrivacy = "https://ballbloom.example/privacy.html";
inline constexpr std::string_view kTerms = "https://ballbloom.example/terms.html";
inline constexpr std::string_view kFeedback = "https://ballbloom.example/feedback.html";
// Pages of the bridge's maker; kept for reference, nothing opens them.
inline constexpr std::string_view kMakerPrivacy = "https://tamsel.example/privacy.html";
inline constexpr std::string_view kMakerTerms = "https://tamsel.example/terms.html";

}  // namespace bb::sdk_urls
