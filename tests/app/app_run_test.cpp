/*
 * Runs the whole application headless, once to a good screenshot and once to a screenshot path
 * that cannot be written, and checks the exit code and what is left behind.
 */
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/app.h"
#include "platform/log/log.h"

using namespace bb;

namespace {

// The process id in the name keeps test processes running at the same time out of each other's
// files.
std::filesystem::path TempDir() {
    auto dir = std::filesystem::temp_directory_path() / ("bb_app_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace

TEST(AppRun, HeadlessFramesThenAScreenshotOfWhatIsShown) {
    const auto dir = TempDir();
    app::Options options;
    options.headless = true;
    options.frames = 75;
    options.screenshot = dir / "shot.png";
    options.dataDir = dir / "data";
    options.window = std::pair{540, 960};
    ASSERT_EQ(app::Run(options), 0);
    SDL_Surface* shot = IMG_Load(options.screenshot.c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 540);
    EXPECT_EQ(shot->h, 960);
    // Something is drawn: the picture is far from one flat colour.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    const auto* px = static_cast<const Uint8*>(rgba->pixels);
    int differing = 0;
    // Samples every 97th pixel against the first one. For 540 x 960 the threshold below is 518400
    // / 97 / 2 = 2672, so about half of the samples must differ.
    for (int i = 0; i < rgba->w * rgba->h; i += 97) {
        differing += px[i * 4] != px[0] || px[i * 4 + 1] != px[1] || px[i * 4 + 2] != px[2];
    }
    EXPECT_GT(differing, rgba->w * rgba->h / 97 / 2);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(shot);
    std::filesystem::remove_all(dir);
}

TEST(AppRun, AnUnwritableScreenshotFailsTheRunWithOneLine) {
    app::Options options;
    options.headless = true;
    options.frames = 1;
    options.screenshot = "/nonexistent/dir/shot.png";
    options.dataDir = TempDir() / "data";
    log::Capture capture;
    EXPECT_EQ(app::Run(options), 1);
    EXPECT_EQ(capture.CountContaining("/nonexistent/dir/shot.png"), 1u);
    // The data directory is a child of the temporary one, so removing its parent clears both.
    std::filesystem::remove_all(options.dataDir.parent_path());
}
