/*
 * Screens a text in one pass without parsing it, counting brackets outside strings, and shortens
 * texts for log lines.
 */
#include "sdk/bridge/message_guard.h"

#include <fmt/format.h>

namespace bb {

std::optional<std::string> CheckMessageShape(std::string_view text) {
    if (text.size() > kMaxMessageBytes) {
        return fmt::format("message of {} bytes exceeds {} bytes", text.size(), kMaxMessageBytes);
    }
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            // An escape covers just the next character: in "a\"{" the inner quote does not end the
            // string, so the brace is not counted.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // 64 open levels pass; the 65th opening bracket is refused.
            if (++depth > kMaxMessageDepth) {
                return fmt::format("message nested deeper than {} levels", kMaxMessageDepth);
            }
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return std::nullopt;
}

std::string ShortForLog(std::string_view text, std::size_t limit) {
    if (text.size() <= limit)
        return std::string(text);
    // text[cut] is the first byte left out. With limit 4 and two three-byte characters, byte 4 is
    // a continuation, so cut drops to 3 and one whole character stays.
    std::size_t cut = limit;
    // Back up over UTF-8 continuation bytes so a Chinese character is never split.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(text.substr(0, cut)) + "...";
}

}  // namespace bb
