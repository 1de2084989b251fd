// The game's icon: four glossy balls on a red tile with a gold rim. Drawn once large and
// averaged down, so every size has the same shapes and clean edges.
#include <string>

#include "art.h"
#include "atlas.h"
#include "palette.h"

namespace artgen {

namespace {

constexpr int kMaster = 512;
constexpr int kSizes[] = {48, 64, 128, 256, 512};

Canvas Icon() {
    Canvas c(kMaster, kMaster);
    const float lo = 20, hi = kMaster - 20, radius = 104;
    // Drop shadow, then the tile: warm red at the top deepening to wine at the bottom.
    c.Fill(RoundedBox(lo, lo + 8, hi, hi + 6, radius), Solid(Hex(0x000000, 0.35f)), 1.0f, 12.0f);
    c.Fill(RoundedBox(lo, lo, hi, hi, radius),
           LinearStops({0, lo}, {0, hi},
                       {{0.0f, Lighten(kRed, 0.18f)}, {0.55f, kRed}, {1.0f, Darken(kRed, 0.45f)}}));
    Glow(c, kMaster * 0.5f, kMaster * 0.42f, kMaster * 0.42f, 0xFFB347, 0.45f, 40.0f);
    c.Stroke(RoundedBox(lo + 7, lo + 7, hi - 7, hi - 7, radius - 7), 10.0f,
             Linear({0, lo}, Lighten(kGold, 0.35f), {0, hi}, Darken(kGold, 0.25f)));

    // A two-by-two group of balls, nearly touching, as on the board.
    constexpr float kScale = 1.72f;
    const int ball = static_cast<int>(128 * kScale);
    const int step = 196;
    const int x0 = kMaster / 2 - step / 2 - ball / 2, y0 = kMaster / 2 - step / 2 - ball / 2 + 6;
    const int colours[4] = {1, 2, 3, 5};  // star, heart, diamond, square
    for (int i = 0; i < 4; ++i)
        c.Blit(BallArt(colours[i], kScale), x0 + (i % 2) * step, y0 + (i / 2) * step);
    return c;
}

}  // namespace

bool WriteIcons(const std::string& dir) {
    const Canvas master = Icon();
    bool ok = true;
    for (int size : kSizes) {
        const std::string path = dir + "/ballbloom_" + std::to_string(size) + ".png";
        ok = SavePng(size == kMaster ? master : master.Downscaled(size, size), path) && ok;
    }
    return ok;
}

bool WritePageIcon(const std::string& dir) {
    // The web page's loading screen (and its tab) show the icon before anything of the game has
    // arrived: a JPEG over that screen's red, whose corners the page rounds off, is a third of
    // the PNG's bytes on a slow network.
    constexpr int kSize = 256;
    constexpr unsigned kLoadingScreenRed = 0xB21D22;
    Canvas page(kSize, kSize);
    page.Fill(RoundedBox(-2, -2, kSize + 2, kSize + 2, 0), Solid(Hex(kLoadingScreenRed)));
    page.Blit(Icon().Downscaled(kSize, kSize), 0, 0);
    return SaveJpeg(page, dir + "/loading_icon.jpg", kBackgroundJpegQuality);
}

}  // namespace artgen
