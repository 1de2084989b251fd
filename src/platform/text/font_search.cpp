// Finding the text face on the desktop: fontconfig's answer for Chinese text.
#include <fontconfig/fontconfig.h>

#include <future>

#include "platform/log/log.h"
#include "platform/text/font.h"
#include "platform/text/font_search.h"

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

std::future<std::optional<FontFace>> StartTextFaceSearch() {
    return std::async(std::launch::async, [] { return FindTextFace(); });
}

}  // namespace bb
