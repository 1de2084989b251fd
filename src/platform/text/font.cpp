/*
 * Chooses one font face for the process and hands out that face opened at the sizes asked for. The
 * face comes from a search, run either ahead of time through FindInBackground or on the spot by
 * the first Get that misses the cache, or it is set directly by UseFace. Opened fonts stay in a
 * map owned by Fonts, so a pointer from Get is valid until UseFace closes it.
 */
#include "platform/text/font.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <chrono>

#include "platform/log/log.h"
#include "platform/text/font_search.h"

namespace bb {
namespace {

constexpr const char* kPreferredFamily = "Noto Sans CJK SC";

}  // namespace

std::optional<FontFace> PickCjkFace(const std::vector<FontCandidate>& candidates) {
    auto preferred = std::find_if(candidates.begin(), candidates.end(), [](const auto& c) {
        return c.coversCjk && c.face.family == kPreferredFamily;
    });
    if (preferred != candidates.end()) {
        return preferred->face;
    }
    auto any = std::find_if(candidates.begin(), candidates.end(),
                            [](const auto& c) { return c.coversCjk; });
    return any != candidates.end() ? std::optional<FontFace>(any->face) : std::nullopt;
}

Fonts& Fonts::Instance() {
    static Fonts* fonts = new Fonts();  // never destroyed: TTF may already be shut down at exit
    return *fonts;
}

Fonts::~Fonts() {
    for (auto& [key, font] : _open) {
        TTF_CloseFont(font);
    }
}

void Fonts::FindInBackground() {
    if (_resolved || _search.valid())
        return;
    _search = StartTextFaceSearch();
}

bool Fonts::Ready() const {
    // A future that was never started or already consumed is not valid, and both cases count as
    // ready.
    return !_search.valid() ||
           _search.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void Fonts::Resolve() {
    if (_resolved) {
        return;
    }
    // Set before the outcome is known, so a search that finds nothing is not repeated by each
    // later Get.
    _resolved = true;
    _face = _search.valid() ? _search.get() : FindTextFace();
    if (_face) {
        log::Info("text: using font {} ({}, face {})", _face->family, _face->file, _face->index);
    }
}

void Fonts::UseFace(FontFace face) {
    if (_search.valid())
        _search.wait();  // fontconfig must be left alone before the face is replaced
    _search = {};
    for (auto& [key, font] : _open) {
        TTF_CloseFont(font);
    }
    _open.clear();
    _face = std::move(face);
    _resolved = true;
    _openFailedLogged = false;
}

TTF_Font* Fonts::Get(int pixelSize, bool bold) {
    // Clamped before the key is built, so 0 and -5 share the entry for size 1.
    pixelSize = std::clamp(pixelSize, 1, 512);
    const auto key = std::make_pair(pixelSize, bold);
    if (auto it = _open.find(key); it != _open.end()) {
        return it->second;
    }
    Resolve();
    if (!_face) {
        return nullptr;
    }
    if (!TTF_WasInit() && TTF_Init() != 0) {
        if (!_openFailedLogged) {
            log::Error("text: SDL_ttf did not start: {}", TTF_GetError());
            _openFailedLogged = true;
        }
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFontIndex(_face->file.c_str(), pixelSize, _face->index);
    // Failures are not cached: the next Get tries again, but the flag keeps the log to one line
    // until UseFace resets it.
    if (!font) {
        if (!_openFailedLogged) {
            log::Error("text: cannot open font {}: {}", _face->file, TTF_GetError());
            _openFailedLogged = true;
        }
        return nullptr;
    }
    if (bold) {
        TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    }
    _open.emplace(key, font);
    return font;
}

}  // namespace bb
