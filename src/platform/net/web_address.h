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
// letters, digits, '-', '.', '_' and '~', or an IPv6 literal in brackets, optionally after
// user info ending in '@' and followed by ":" and a decimal port. Expects HasWebScheme.
bool HasWebHost(std::string_view url);

}  // namespace bb::net
