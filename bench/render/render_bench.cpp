// A busy game frame at the design resolution: 200 ball sprites on a board and 20 rich-text
// labels, drawn by the software renderer (headless, screenshots) and by SDL_Renderer.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/render/canvas.h"
#include "platform/render/damage.h"
#include "platform/render/scene_drawer.h"
#include "platform/render/sdl/sdl_renderer.h"
#include "platform/render/soft/soft_renderer.h"
#include "platform/scene/graphic.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/scene/text.h"

using namespace bb;

namespace {

std::shared_ptr<Sprite> BallSprite() {
    auto bitmap = std::make_shared<Bitmap>(96, 96);
    auto& px = bitmap->MutablePixels();
    for (int y = 0; y < 96; ++y) {
        for (int x = 0; x < 96; ++x) {
            // 47.5 is the middle of pixels 0 to 95, so dx runs from about -0.99 to 0.99 and the
            // disc just fits the bitmap.
            const float dx = (x - 47.5f) / 48, dy = (y - 47.5f) / 48;
            const float r = std::sqrt(dx * dx + dy * dy);
            std::uint8_t* p = &px[(y * 96 + x) * 4];
            // Brightness falls from about 252 at the centre to about 102 at the rim (1 - 0.6 = 0.4
            // of 255). The 0.3 floor takes effect only beyond r = 1.17, in corners that are
            // transparent anyway.
            const auto shade = static_cast<std::uint8_t>(255 * std::max(0.3f, 1 - r * 0.6f));
            p[0] = p[1] = p[2] = shade;
            // Alpha is either full or zero, with no soft edge, so the corners outside the disc are
            // transparent.
            p[3] = r < 1 ? 255 : 0;
        }
    }
    bitmap->Touch();
    return MakeSprite("ball", bitmap);
}

// The scene is built once per process and shared by every benchmark.
void BuildScene() {
    static bool built = false;
    if (built)
        return;
    built = true;
    auto root = Node::Create("canvas");
    Screen::Instance().SetSpace(WorldSpace::DesignCentred);
    Screen::Instance().SetSize(1080, 1920);
    Screen::Instance().AttachCanvasRoot(root.get());
    auto background = Node::Create("bg", root.get());
    background->SetAnchors({0, 0}, {1, 1});
    background->SetSizeDelta({0, 0});
    background->AddComponent<Image>()->SetColor(Color::FromRgb(0x1B1440));
    const auto ball = BallSprite();
    for (int i = 0; i < 200; ++i) {
        auto node = Node::Create("ball", root.get());
        // Ten columns 102 apart run from -459 to 459, centred on 0. The twenty rows are only 51
        // apart while a ball is 102 high, so neighbouring rows overlap by half and many pixels are
        // drawn more than once.
        node->SetAnchoredPosition({-459.0f + (i % 10) * 102, -500.0f + (i / 10) * 102 * 0.5f});
        node->SetSizeDelta({102, 102});
        auto* image = node->AddComponent<Image>();
        image->SetSprite(ball);
        // The sum is made on the packed number, so channels carry into each other: at step 3 blue
        // is 48 + 3 * 79 = 285, which passes 255 and adds one to green. The aim is eight different
        // tints, not an even ramp.
        image->SetColor(Color::FromRgb(0x303030u + 0x1F2F4Fu * (i % 8)));
    }
    for (int i = 0; i < 20; ++i) {
        auto node = Node::Create("label", root.get());
        node->SetAnchoredPosition({0, 400.0f + i * 24});
        node->SetSizeDelta({900, 60});
        auto* text = node->AddComponent<Text>();
        text->SetFontSize(36);
        // The number runs from 1000 to 1703, so no two labels have the same text and the raster of
        // one cannot stand in for another.
        text->SetText("得分 <color=#F4D405>" + std::to_string(1000 + i * 37) +
                      "</color> 红包 <size=44><#FB7E3D>0.30</color></size>元");
    }
}

void BM_BuildDrawList(benchmark::State& state) {
    BuildScene();
    SceneDrawer drawer;
    DrawList list;
    drawer.Build(list);  // labels rasterised once, as in a steady game
    for (auto _ : state) {
        drawer.Build(list);
        benchmark::DoNotOptimize(list.batches.data());
    }
    state.counters["triangles"] = static_cast<double>(list.TriangleCount());
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMillisecond);

// What a window does before it draws a frame in which one ball moved: build the list and
// find the changed area.
void BM_DamageOneMove(benchmark::State& state) {
    BuildScene();
    Node* ball = nullptr;
    // The background is the first child, so the search goes by name and stops at the first of the
    // 200 balls. It relies on BuildScene's canvas being the first root of the scene.
    for (const auto& child : Scene::Instance().Roots().front()->Children()) {
        if (child->Name() == "ball") {
            ball = child.get();
            break;
        }
    }
    SceneDrawer drawer;
    DrawList list;
    DamageTracker damage;
    drawer.Build(list);
    // The tracker sees the whole scene once before timing, so the updates in the loop compare
    // against a known frame.
    damage.Update(list, 1080, 1920);
    const Vec2 at = ball->AnchoredPosition();
    int n = 0;
    for (auto _ : state) {
        // The offset alternates between 0 and 1: pass 0 leaves the ball where it was, pass 1 moves
        // it by one unit, pass 2 moves it back. A constant offset would leave nothing changed from
        // one pass to the next.
        ball->SetAnchoredPosition({at.x, at.y + static_cast<float>(n++ % 2)});
        drawer.Build(list);
        benchmark::DoNotOptimize(damage.Update(list, 1080, 1920));
    }
    state.counters["items"] = static_cast<double>(list.items.size());
}
BENCHMARK(BM_DamageOneMove)->Unit(benchmark::kMicrosecond);

void BM_SoftRenderFrame(benchmark::State& state) {
    BuildScene();
    SceneDrawer drawer;
    DrawList list;
    SoftRenderer renderer(1080, 1920);
    drawer.Build(list);
    for (auto _ : state) {
        // The list is rebuilt inside the loop, so the figure is for building plus drawing.
        drawer.Build(list);
        renderer.Draw(list);
        benchmark::DoNotOptimize(renderer.Pixels().data());
    }
}
BENCHMARK(BM_SoftRenderFrame)->Unit(benchmark::kMillisecond);

// The same frame on one thread, as a window redraws a changed area: the cost per pixel.
void BM_SoftRenderFrameOneThread(benchmark::State& state) {
    BuildScene();
    SceneDrawer drawer;
    DrawList list;
    SoftRenderer renderer(1080, 1920);
    renderer.SetMaxThreads(1);
    drawer.Build(list);
    for (auto _ : state) {
        // Only drawing is timed, from a list built once. A comparison with BM_SoftRenderFrame must
        // allow for the build that one includes, besides the threads.
        renderer.Draw(list);
        benchmark::DoNotOptimize(renderer.Pixels().data());
    }
}
BENCHMARK(BM_SoftRenderFrameOneThread)->Unit(benchmark::kMillisecond);

void BM_SdlRenderFrame(benchmark::State& state) {
    BuildScene();
    // The last argument 0 keeps a driver already set in the environment. This has to come before
    // the video subsystem starts, since SDL picks its driver then.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no SDL video");
        return;
    }
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 1080, 1920, SDL_WINDOW_HIDDEN);
    auto renderer = window ? SdlRenderer::Create(window) : nullptr;
    if (!renderer) {
        state.SkipWithError("no SDL renderer");
        return;
    }
    SceneDrawer drawer;
    DrawList list;
    drawer.Build(list);
    for (auto _ : state) {
        drawer.Build(list);
        renderer->Draw(list);
        renderer->Present();
    }
    // The renderer draws into this window, so it is released before the window is destroyed.
    renderer.reset();
    SDL_DestroyWindow(window);
}
BENCHMARK(BM_SdlRenderFrame)->Unit(benchmark::kMillisecond);

void BM_RasteriseLabels(benchmark::State& state) {
    BuildScene();
    std::vector<Text*> labels;
    for (const auto& child : Scene::Instance().Roots().front()->Children()) {
        if (auto* t = child->GetComponent<Text>())
            labels.push_back(t);
    }
    for (auto _ : state) {
        for (Text* t : labels) {
            // The size repeats the 900 x 60 that BuildScene gives its labels; change both
            // together. Calling RasterizeText directly does the full text work on every pass, with
            // no SceneDrawer in between.
            auto raster = RasterizeText(RequestFor(*t, {900, 60}, 1));
            benchmark::DoNotOptimize(raster.bitmap.get());
        }
    }
    state.counters["labels"] = static_cast<double>(labels.size());
}
BENCHMARK(BM_RasteriseLabels)->Unit(benchmark::kMillisecond);

}  // namespace

// The board's entry in a 540 × 960 window: 100 balls of 50 pixels, each at its own fraction
// of a pixel, drawn over an opaque frame, as every frame of their fall draws them.
void BM_SoftRenderFallingBalls(benchmark::State& state) {
    const auto ball = BallSprite();
    DrawList list;
    list.clear = {0.1f, 0.1f, 0.2f, 1};
    // Texture corners are listed in the same order as the corners in pos below, so each pair
    // belongs together.
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 100; ++i) {
        // Balls of 50 pixels sit 51 apart. Only y gets a fraction: i = 1 starts at 294.37, i = 6
        // at 296.22, and i = 7 is back on a whole pixel.
        const float x = 14.0f + (i % 10) * 51, y = 294.0f + (i / 10) * 51 + (i % 7) * 0.37f;
        const Vec2 pos[4] = {{x, y}, {x + 50, y}, {x + 50, y + 50}, {x, y + 50}};
        list.AddQuad(ball->bitmap, pos, uv, Color::FromRgb(0x303030u + 0x1F2F4Fu * (i % 8)));
    }
    SoftRenderer renderer(540, 960);
    renderer.SetMaxThreads(1);
    // One full draw fills the frame first, so the timed passes repaint a region of a finished
    // picture.
    renderer.Draw(list);
    for (auto _ : state) {
        // The balls reach from 14 to 523 across and from 294 to about 805.2 down. The region has
        // to go on covering them if the layout above changes.
        renderer.DrawRegions(list, {{9, 289, 532, 812}});
        benchmark::DoNotOptimize(renderer.Pixels().data());
    }
}
BENCHMARK(BM_SoftRenderFallingBalls)->Unit(benchmark::kMillisecond);
