#pragma once
// The bridge's own logger: a two-letter tag and the message, written to the engine log only
// while Enabled is set (nothing in the game sets it). Lines the bridge must always show go to the
// engine log directly instead.
#include <fmt/format.h>

#include <string_view>

namespace bb {

class Log {
  public:
    static inline bool Enabled = false;
    static constexpr std::string_view LOG_HEADER = "TS";
    static constexpr std::string_view EDITOR_COLOR_GREEN = "#88ff00";

    static void D(std::string_view message);
    static void W(std::string_view message);
    static void E(std::string_view message);

    template <class... Args>
    static void D(fmt::format_string<Args...> f, Args&&... args) {
        if (Enabled)
            D(std::string_view(fmt::format(f, std::forward<Args>(args)...)));
    }
    template <class... Args>
    static void W(fmt::format_string<Args...> f, Args&&... args) {
        if (Enabled)
            W(std::string_view(fmt::format(f, std::forward<Args>(args)...)));
    }
    template <class... Args>
    static void E(fmt::format_string<Args...> f, Args&&... args) {
        if (Enabled)
            E(std::string_view(fmt::format(f, std::forward<Args>(args)...)));
    }
};

}  // namespace bb
