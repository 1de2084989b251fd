#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/render/sdl/sdl_renderer.h"

using namespace bb;

namespace {

// SDL's renderer over its kept frame, on the dummy video driver (SDL's software renderer,
// which draws into textures as a GPU one does).
class SdlKeptFrameTest : public ::testing::Test {
  protected:
    static constexpr int kW = 160, kH = 120;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("kept", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
        ASSERT_TRUE(window);
        renderer = SdlRenderer::Create(window);
        ASSERT_TRUE(renderer);
    }
    void TearDown() override {
        renderer.reset();
        if (window)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // A blue screen with an opaque red square at (x, y) and a half-transparent green one over
    // part of it, so that a redraw must blend over the right pixels.
    static DrawList Scene(float x, float y) {
        DrawList list;
        list.clear = {0, 0, 1, 1};
        list.clip = {0, 0, float(kW), float(kH)};
        const auto square = [&](float x0, float y0, float size, Color c) {
            const Vec2 p[4] = {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
            const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            list.AddQuad(nullptr, p, uv, c);
        };
        square(x, y, 30, {1, 0, 0, 1});
        square(60, 40, 40, {0, 1, 0, 0.5f});
        return list;
    }

    SDL_Window* window = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
};

TEST_F(SdlKeptFrameTest, RedrawingOnlyTheChangedAreaShowsWhatAWholeRedrawShows) {
    const PixelRect whole{0, 0, kW, kH};
    // A new kept frame is drawn whole, whatever area is asked for.
    EXPECT_EQ(renderer->DrawRegions(Scene(50, 30), {{0, 0, 4, 4}}), kW * kH);
    // The red square moves by 10 pixels: its old and new bounds change.
    const PixelRect moved{50, 30, 90, 70};
    EXPECT_EQ(renderer->DrawRegions(Scene(60, 40), {moved}), moved.Area());
    const auto partial = renderer->Capture();
    ASSERT_TRUE(partial);
    EXPECT_EQ(renderer->DrawRegions(Scene(60, 40), {whole}), whole.Area());
    const auto full = renderer->Capture();
    ASSERT_TRUE(full);
    EXPECT_EQ(partial->Pixels(), full->Pixels());
    // The square's old corner, redrawn: blue again.
    const auto at = [&](int x, int y) {
        const std::uint8_t* p = &partial->Pixels()[(static_cast<std::size_t>(y) * kW + x) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(at(52, 32), (std::array<int, 3>{0, 0, 255}));
}

TEST_F(SdlKeptFrameTest, AnEmptyChangeOnlyShowsTheKeptFrameAndALostOneIsDrawnWhole) {
    renderer->DrawRegions(Scene(50, 30), {});
    const auto first = renderer->Capture();
    EXPECT_EQ(renderer->DrawRegions(Scene(50, 30), {}), 0);
    const auto again = renderer->Capture();
    ASSERT_TRUE(first && again);
    EXPECT_EQ(first->Pixels(), again->Pixels()) << "the kept frame went to the screen";
    renderer->ForgetKeptFrame();
    EXPECT_EQ(renderer->DrawRegions(Scene(50, 30), {}), kW * kH);
}

}  // namespace
