/*
 * Checks web addresses by hand, one view of the text at a time, without building a parsed URL.
 * IsPlainWebUrl chains the three public checks and stops at the first that fails. HasWebHost cuts
 * the text down in steps, from what follows "://" to the authority, then past any user info, then
 * into host and port. The file keeps no state.
 */
#include "platform/net/web_address.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace bb::net {
namespace {

// Bytes of UTF-8 count too: an international name is the browser's to encode.
bool IsHostNameCharacter(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c >= 0x80;
}

// Letters, digits and the like, and '%' escapes of two hex digits.
bool IsHostName(std::string_view host) {
    for (std::size_t i = 0; i < host.size(); ++i) {
        const auto c = static_cast<unsigned char>(host[i]);
        if (c == '%') {
            // Both digits must still be inside the host: in "a%4" the '%' is at 1 and 1 + 2
            // reaches the size 3, so it is refused before host[i + 2] is read.
            if (i + 2 >= host.size() || !std::isxdigit(static_cast<unsigned char>(host[i + 1])) ||
                !std::isxdigit(static_cast<unsigned char>(host[i + 2])))
                return false;
            i += 2;
        } else if (!IsHostNameCharacter(c)) {
            return false;
        }
    }
    return true;
}

bool IsIpv6Character(unsigned char c) {
    return std::isxdigit(c) || c == ':' || c == '.';
}

// True for empty text as well, which lets "host:" through with an empty port.
bool AllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

bool HasUnsafeUrlCharacter(std::string_view url) {
    return std::any_of(url.begin(), url.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

bool HasWebScheme(std::string_view url) {
    auto colon = url.find(':');
    if (colon == std::string_view::npos)
        return false;
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return (scheme == "http" || scheme == "https") && url.substr(colon).starts_with("://");
}

bool HasWebHost(std::string_view url) {
    const auto start = url.find("://");
    if (start == std::string_view::npos)
        return false;
    std::string_view authority = url.substr(start + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (const auto at = authority.find('@'); at != std::string_view::npos) {
        // More than one '@' leaves it unclear which part is the host.
        if (authority.find('@', at + 1) != std::string_view::npos)
            return false;
        authority = authority.substr(at + 1);
    }

    std::string_view host;
    std::string_view rest;
    if (authority.starts_with('[')) {
        const auto close = authority.find(']');
        if (close == std::string_view::npos)
            return false;
        const std::string_view inside = authority.substr(1, close - 1);
        // A colon is required, so "[12]" is refused although its characters are all allowed. Only
        // the character set is checked here, not the grouping.
        if (inside.find(':') == std::string_view::npos ||
            !std::all_of(inside.begin(), inside.end(), IsIpv6Character))
            return false;
        host = authority.substr(0, close + 1);
        rest = authority.substr(close + 1);
    } else {
        const auto colon = authority.find(':');
        host = authority.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view{} : authority.substr(colon);
        if (!IsHostName(host))
            return false;
    }
    if (host.empty())
        return false;
    if (rest.empty())
        return true;
    // A port: ':' and up to 65535 (an empty port means the scheme's own).
    const std::string_view port = rest.substr(1);
    // The order matters: at most five digits, and nothing but digits, means std::stoi can neither
    // throw nor overflow. "65536" passes the first tests and fails the last.
    return rest.front() == ':' && port.size() <= 5 && AllDigits(port) &&
           (port.empty() || std::stoi(std::string(port)) <= 65535);
}

bool IsPlainWebUrl(std::string_view url) {
    return !url.empty() && !HasUnsafeUrlCharacter(url) && HasWebScheme(url) && HasWebHost(url);
}

}  // namespace bb::net
