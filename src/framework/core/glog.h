#pragma once
// The framework logger: writes at information level in debug builds (BB_DEBUG) only; in a
// release build every call is a no-op. The colour code is accepted for callers' convenience and
// not used.
#include <string_view>

namespace bb {

struct GDebug {
#ifdef BB_DEBUG
    static constexpr bool IsDebug = true;
#else
    static constexpr bool IsDebug = false;
#endif
};

class GLog {
  public:
    static constexpr std::string_view COLOR_GREEN = "#88ff00";
    static constexpr std::string_view COLOR_ORANGE = "orange";
    static constexpr std::string_view COLOR_RED = "red";
    static constexpr std::string_view COLOR_WHITE = "white";

    static void M(std::string_view content, std::string_view colorCode = {});
    static void D(std::string_view content, std::string_view colorCode = {});
    static void W(std::string_view content, std::string_view colorCode = {});
    static void E(std::string_view content, std::string_view colorCode = {});
};

}  // namespace bb
