#include "platform/text/font.h"

#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <chrono>

#include "platform/log/log.h"

#if defined(__SANITIZE_ADDRESS__)
// fontconfig keeps a process-lifetime table of object names in a way LeakSanitizer cannot
// follow (the first pattern built leaks 288 bytes in every process, even after FcFini). Weak,
// so a binary that needs its own suppressions can still define them.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif

namespace bb {
namespace {

constexpr FcChar32 kCjkProbe = 0x4E2D;  // 中
constexpr const char* kPreferredFamily = "Noto Sans CJK SC";

std::string StringOf(FcPattern* pattern, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) == FcResultMatch && value) {
        return reinterpret_cast<const char*>(value);
    }
    return {};
}

std::optional<FontCandidate> CandidateOf(FcPattern* pattern) {
    FontCandidate c;
    c.face.file = StringOf(pattern, FC_FILE);
    if (c.face.file.empty()) {
        return std::nullopt;
    }
    c.face.family = StringOf(pattern, FC_FAMILY);
    int index = 0;
    FcPatternGetInteger(pattern, FC_INDEX, 0, &index);
    c.face.index = index;
    FcCharSet* charset = nullptr;
    c.coversCjk = FcPatternGetCharSet(pattern, FC_CHARSET, 0, &charset) == FcResultMatch &&
                  charset && FcCharSetHasChar(charset, kCjkProbe);
    return c;
}

// fontconfig's faces for `query`, best first.
std::vector<FontCandidate> Candidates(const char* query) {
    std::vector<FontCandidate> out;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(query));
    if (!pattern) {
        return out;
    }
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcFontSet* set = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result)) {
        for (int i = 0; i < set->nfont; ++i) {
            if (auto c = CandidateOf(set->fonts[i])) {
                out.push_back(std::move(*c));
            }
        }
        FcFontSetDestroy(set);
    }
    FcPatternDestroy(pattern);
    return out;
}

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

std::optional<FontFace> FindTextFace() {
    if (!FcInit()) {
        log::Error("text: fontconfig did not start; no text can be drawn");
        return std::nullopt;
    }
    const std::string query = std::string(kPreferredFamily) + ":lang=zh-cn:weight=regular";
    if (auto face = PickCjkFace(Candidates(query.c_str()))) {
        return face;
    }
    log::Error(
        "text: no installed font has Chinese glyphs, so Chinese text cannot be shown; install "
        "the Debian package fonts-wqy-microhei (apt-get install fonts-wqy-microhei)");
    const auto any = Candidates("sans-serif");
    return any.empty() ? std::nullopt : std::optional<FontFace>(any.front().face);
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
    _search = std::async(std::launch::async, [] { return FindTextFace(); });
}

bool Fonts::Ready() const {
    return !_search.valid() ||
           _search.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void Fonts::Resolve() {
    if (_resolved) {
        return;
    }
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
