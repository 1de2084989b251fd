#pragma once
// The parts of the web address check that need no URL library, shared by the desktop check
// (which lets libcurl confirm the host) and the browser's (which has no libcurl).
#include <string_view>

namespace bb::net {

// White space, control characters or DEL anywhere in the text.
bool HasUnsafeUrlCharacter(std::string_view url);

// "http://" or "https://" at the start, the scheme in any case.
bool HasWebScheme(std::string_view url);

// The address has a host between "://" and its port, path, query or fragment: a name of
// letters, digits, '-', '.', '_', '~', UTF-8 and %-escapes, or an IPv6 literal in brackets,
// optionally after user info ending in one '@' and followed by ":" and a port up to 65535.
// Expects HasWebScheme.
bool HasWebHost(std::string_view url);

// IsWebUrl without a URL library (the page's check): no unsafe character, an http(s) scheme
// and a host.
bool IsPlainWebUrl(std::string_view url);

}  // namespace bb::net
