/*
 * Converts text between standard and modified UTF-8 by decoding one code point at a time and
 * writing it in the other form. Both directions share Decode, whose flag selects the rules for the
 * input; pairs of surrogates are split in ToModifiedUtf8 and joined in FromModifiedUtf8. There is
 * no shared state, so the functions can run on several threads at once.
 */
#include "sdk/android/jni_text.h"

#include <cstdint>

namespace bb::jni {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Needs c below 0x10000, or the top bits would spoil the lead byte. U+20AC becomes E2 82 AC.
void Put3(std::string& out, char32_t c) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
}

// Standard UTF-8 of one code point (no surrogates expected).
void PutUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        Put3(out, c);
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// Decodes one sequence of 1 to 4 bytes at `i` (advancing it). With `modified`, C0 80 is
// accepted as U+0000 and surrogate code points are passed through for the caller to pair;
// otherwise both are invalid. Invalid bytes give U+FFFD and advance by one.
char32_t Decode(std::string_view s, std::size_t& i, bool modified) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int length = 0;
    char32_t c = 0;
    // The smallest code point that needs this length. It exposes overlong forms: C1 81 decodes to
    // 0x41, below 0x80, and is rejected.
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        length = 2, c = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3, c = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0 && !modified) {
        length = 4, c = b0 & 0x07, min = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    // A sequence cut off by the end of the text gives one U+FFFD per byte: a final E2 82 gives
    // two.
    if (i + length > s.size()) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if (!IsContinuation(b)) {
            // Moving on by one byte keeps the byte that broke the sequence: E2 41 42 gives U+FFFD,
            // A, B.
            ++i;
            return kReplacement;
        }
        c = (c << 6) | (b & 0x3F);
    }
    const bool modifiedNul = modified && length == 2 && c == 0;
    const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    if ((c < min && !modifiedNul) || c > 0x10FFFF || (surrogate && !modified)) {
        ++i;
        return kReplacement;
    }
    i += length;
    return c;
}

}  // namespace

std::string ToModifiedUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = Decode(utf8, i, false);
        if (c == 0) {
            out += "\xC0\x80";
        } else if (c >= 0x10000) {
            // U+1F600 leaves v = 0xF600, which splits into D83D and DE00, written as ED A0 BD ED
            // B8 80.
            const char32_t v = c - 0x10000;
            Put3(out, 0xD800 + (v >> 10));
            Put3(out, 0xDC00 + (v & 0x3FF));
        } else {
            PutUtf8(out, c);
        }
    }
    return out;
}

std::string FromModifiedUtf8(std::string_view modified) {
    std::string out;
    out.reserve(modified.size());
    for (std::size_t i = 0; i < modified.size();) {
        char32_t c = Decode(modified, i, true);
        if (c >= 0xD800 && c <= 0xDBFF) {
            // A separate position looks ahead, and i follows only when a low surrogate is found.
            // Otherwise the next character is decoded again on its own.
            std::size_t next = i;
            if (next < modified.size()) {
                const char32_t low = Decode(modified, next, true);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    // The reverse of the split: D83D and DE00 give 0x10000 + 0xF400 + 0x200 =
                    // 0x1F600.
                    c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                    i = next;
                } else {
                    c = kReplacement;
                }
            } else {
                c = kReplacement;
            }
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            c = kReplacement;  // a low surrogate without its high half
        }
        // C0 80 arrives here as 0 and is written as a zero byte, so the result's length must come
        // from size().
        PutUtf8(out, c);
    }
    return out;
}

}  // namespace bb::jni
