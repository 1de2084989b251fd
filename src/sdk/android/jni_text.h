#pragma once
// Text across the JNI boundary. The VM's string functions take and give "modified UTF-8":
// characters outside the Basic Multilingual Plane as two three-byte surrogates, and U+0000 as
// the two bytes C0 80. The game keeps standard UTF-8. Invalid input never throws: each bad
// byte becomes U+FFFD.
#include <string>
#include <string_view>

namespace bb::jni {

std::string ToModifiedUtf8(std::string_view utf8);
std::string FromModifiedUtf8(std::string_view modified);

}  // namespace bb::jni
