#pragma once
// Where the text face comes from: fontconfig on the desktop (font_search.cpp), the font
// packaged with the page in the browser (font_search_web.cpp).
#include <future>
#include <optional>

#include "platform/text/font.h"

namespace bb {

// FindTextFace's answer, computed where it does not hold up the first frame: a worker thread on
// the desktop; at once in the page, which has no threads and only checks one file.
std::future<std::optional<FontFace>> StartTextFaceSearch();

// The page's font: the game's glyphs cut from the CJK face at build time, preloaded here.
inline constexpr const char* kPackagedFontPath = "/fonts/ballbloom-text.ttf";

}  // namespace bb
