// Draws the game's art into the asset folders (and the web page's loading-screen icon beside the
// page). Deterministic: the same sources and font package give the same files, so the output is
// committed and regenerated only when the art changes.
//   artgen [ASSET_DIR [PAGE_DIR]]   (default: the source tree's assets/ and packaging/web/)
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "art.h"
#include "text_art.h"

int main(int argc, char** argv) {
    const std::filesystem::path root = argc > 1 ? argv[1] : BB_SOURCE_DIR "/assets";
    const std::filesystem::path pageDir = argc > 2 ? argv[2] : BB_SOURCE_DIR "/packaging/web";
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "artgen: SDL_ttf: %s\n", TTF_GetError());
        return 1;
    }
    const std::string font = artgen::FindCjkFont();
    if (font.empty()) {
        std::fprintf(stderr,
                     "artgen: no CJK font found; install the Debian package fonts-wqy-microhei\n");
        return 1;
    }
    const auto dir = [&](const char* sub) {
        std::filesystem::create_directories(root / sub);
        return (root / sub).string();
    };
    const bool ok =
        artgen::WriteBalls(dir("game/atlas")) && artgen::WriteUiCommon(dir("ui/atlas")) &&
        artgen::WriteHud(dir("ui/atlas")) && artgen::WriteLoading(dir("builtin/loading"), font) &&
        artgen::WriteMainView(dir("game/atlas"), font) &&
        artgen::WriteBoardFx(dir("game/atlas"), font) && artgen::WritePopupFx(dir("ui/atlas")) &&
        artgen::WriteIcons(dir("icon")) && artgen::WriteLuckyDraw(dir("ui/atlas"), font) &&
        std::filesystem::is_directory(pageDir) && artgen::WritePageIcon(pageDir.string());
    TTF_Quit();
    return ok ? 0 : 1;
}
