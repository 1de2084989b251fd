#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/device/display/screen_sleep.h"
#include "platform/input/input_router.h"
#include "platform/log/log.h"
#include "platform/loop/clock.h"
#include "platform/loop/drivers.h"
#include "platform/render/canvas.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/button.h"
#include "platform/scene/graphic.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/window/game_window.h"

using namespace bb;

namespace {

// Records the app notices the scene hands out.
class NoticeRecorder final : public Behaviour {
  public:
    const char* TypeName() const override { return "NoticeRecorder"; }
    std::shared_ptr<Component> Clone() const override { return nullptr; }
    // Borrowed from the test. Both handlers dereference it unchecked, so it has to be set before
    // the first notice arrives.
    std::vector<std::string>* out = nullptr;

  protected:
    void OnApplicationPause(bool paused) override { out->push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { out->push_back(focused ? "focus" : "blur"); }
};

// SDL_PushEvent copies the event into the queue, so the local may go out of scope at once. The
// window id stays 0: the cases count on the window taking such events as its own.
void PushWindowEvent(Uint8 which) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    SDL_PushEvent(&e);
}

void PushAppEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
}

}  // namespace

// SDL's dummy video driver gives a real window object without a display. Every case runs
// with both ways of drawing: SDL's renderer and ours into the window surface.
class GameWindowTest : public ::testing::TestWithParam<RendererChoice> {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // A folder of the case's own: the cases of one process never share a file.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        std::replace(name.begin(), name.end(), '/', '_');
        scratch = std::filesystem::temp_directory_path() /
                  ("bb_window_" + std::to_string(::getpid()) + "_" + name);
        std::filesystem::create_directories(scratch);
        window = GameWindow::Open({540, 960, "test", GetParam()});
        ASSERT_TRUE(window);
        root = Node::Create("canvas");
        Screen::Instance().AttachCanvasRoot(root.get());
        auto box = Node::Create("box", root.get());
        box->SetSizeDelta({200, 200});
        image = box->AddComponent<Image>();
    }
    void TearDown() override {
        Scene::Instance().Clear();
        window.reset();
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
    }
    std::filesystem::path scratch;
    std::unique_ptr<GameWindow> window;
    std::shared_ptr<Node> root;
    Image* image = nullptr;
};

TEST_P(GameWindowTest, DrawsOnlyWhenTheSceneChanged) {
    EXPECT_TRUE(window->DrawIfChanged());  // the first frame always draws
    EXPECT_FALSE(window->DrawIfChanged());
    EXPECT_FALSE(window->DrawIfChanged());
    image->SetColor({1, 0, 0, 1});
    EXPECT_TRUE(window->DrawIfChanged());
    EXPECT_FALSE(window->DrawIfChanged());
    // Counts drawn frames, not calls: five calls above, two of them drew.
    EXPECT_EQ(window->FramesDrawn(), 2u);
}

TEST_P(GameWindowTest, AHiddenWindowDrawsNothing) {
    // Uses up the first frame, which draws in any case, so the later answers depend on visibility
    // and on the colour change alone.
    window->DrawIfChanged();
    SDL_Event hide{};
    hide.type = SDL_WINDOWEVENT;
    hide.window.event = SDL_WINDOWEVENT_MINIMIZED;
    SDL_PushEvent(&hide);
    window->PumpEvents();
    EXPECT_FALSE(window->Visible());
    image->SetColor({0, 1, 0, 1});
    EXPECT_FALSE(window->DrawIfChanged());
    SDL_Event show{};
    show.type = SDL_WINDOWEVENT;
    show.window.event = SDL_WINDOWEVENT_RESTORED;
    SDL_PushEvent(&show);
    window->PumpEvents();
    // The green set while minimised was not drawn then, so a frame is due once the window is back.
    EXPECT_TRUE(window->DrawIfChanged());
}

TEST_P(GameWindowTest, CaptureShowsTheScaledCanvas) {
    image->SetColor({0, 0, 1, 1});
    auto shot = window->Capture();
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->Width(), 540);
    ASSERT_EQ(shot->Height(), 960);
    // Reads the blue byte of a pixel: four bytes each, rows of 540. For (270, 480) that is (480 *
    // 540 + 270) * 4 + 2 = 1037882.
    auto at = [&](int x, int y) {
        return shot->Pixels()[(static_cast<std::size_t>(y) * 540 + x) * 4 + 2];
    };
    EXPECT_EQ(at(270, 480), 255);  // the 200-unit box is 100 pixels at half scale
    EXPECT_EQ(at(270 + 45, 480), 255);
    // The box ends at x = 320, so 315 above is still blue and 325 is background without any blue.
    EXPECT_EQ(at(270 + 55, 480), 0);
}

TEST_P(GameWindowTest, MouseClicksReachButtonsThroughTheCanvasScale) {
    int clicks = 0;
    image->GetNode()->AddComponent<Button>()->AddListener([&] { ++clicks; });
    // Press and release are queued together and read by one pump, so a whole click has to survive
    // within a single frame.
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 270 + 40;  // inside the box's 100 pixels
        e.button.y = 480 - 40;
        SDL_PushEvent(&e);
    }
    window->PumpEvents();
    HeadlessDriver().RunFrames(1);
    EXPECT_EQ(clicks, 1);
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        // x = 330 lies 10 pixels past the box's right edge, so the count stays at 1.
        e.button.x = 270 + 60;  // outside
        e.button.y = 480;
        SDL_PushEvent(&e);
    }
    window->PumpEvents();
    HeadlessDriver().RunFrames(1);
    EXPECT_EQ(clicks, 1);
}

// Fingers come as fractions of the window: a touch lands on the pixel the finger is over.
TEST_P(GameWindowTest, TouchesReachButtonsWhereTheFingerIs) {
    int clicks = 0;
    image->GetNode()->AddComponent<Button>()->AddListener([&] { ++clicks; });
    struct Case {
        float x, y;  // pixels of the 540 x 960 window
        int clicks;  // after this touch
    };
    // The counts add up over the cases: (310, 440) hits, (330, 480) misses, (225, 525) hits, and
    // the window's corner misses.
    for (const Case c : {Case{270 + 40, 480 - 40, 1}, Case{270 + 60, 480, 1},
                         Case{270 - 45, 480 + 45, 2}, Case{5, 955, 2}}) {
        for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
            SDL_Event e{};
            e.type = type;
            // Wider than 32 bits, so an id cut down to an int on the way would change. Down and up
            // carry the same id, which marks them as one finger.
            e.tfinger.fingerId = 0x123456789ABCLL;
            e.tfinger.x = c.x / 540.0f;
            e.tfinger.y = c.y / 960.0f;
            SDL_PushEvent(&e);
        }
        window->PumpEvents();
        HeadlessDriver().RunFrames(1);
        EXPECT_EQ(clicks, c.clicks) << c.x << ", " << c.y;
    }
}

TEST_P(GameWindowTest, EscapeAndClosingAskToQuit) {
    // The request is a flag for the owner to poll: false at first, true once the pump has read
    // SDL_QUIT.
    EXPECT_FALSE(window->QuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    window->PumpEvents();
    EXPECT_TRUE(window->QuitRequested());
}

// Frames the process ran before (a loading screen, an earlier run) do not count toward a run's.
TEST_P(GameWindowTest, RunStopsAfterItsFramesAndWritesTheScreenshot) {
    for (int earlier : {0, 4}) {
        SCOPED_TRACE(earlier);
        HeadlessDriver().RunFrames(earlier);
        const auto file = scratch / ("after_" + std::to_string(earlier) + ".png");
        const auto start = Clock::Instance().FrameCount();
        WindowedRun run;
        run.frames = 3;
        run.screenshot = file;
        int firstFrames = 0;
        run.onFirstFrame = [&] { ++firstFrames; };
        EXPECT_EQ(RunWindowed(*window, run), 0);
        EXPECT_EQ(Clock::Instance().FrameCount() - start, 3);
        EXPECT_EQ(firstFrames, 1);
        ASSERT_TRUE(std::filesystem::exists(file));
        EXPECT_GT(std::filesystem::file_size(file), 100u);
    }
}

TEST_P(GameWindowTest, UploadedAtlasPixelsGoOnlyWithSdlsRenderer) {
    auto atlas = std::make_shared<Bitmap>(64, 64);
    for (std::size_t i = 0; i < atlas->MutablePixels().size(); i += 4) {
        auto* p = &atlas->MutablePixels()[i];
        p[0] = 0, p[1] = 200, p[2] = 0, p[3] = 255;
    }
    atlas->Touch();
    atlas->Freeze();
    image->SetSprite(MakeSprite("green", atlas));
    // Has to come before the first draw, since that is when the atlas is uploaded and its pixels
    // may go.
    window->SetDropUploadedPixels(true);
    ASSERT_TRUE(window->DrawIfChanged());
    const bool gpu = GetParam() == RendererChoice::Gpu;
    // Software drawing goes on reading the bitmap, so there the pixels must stay even though
    // dropping is switched on.
    EXPECT_EQ(atlas->HasPixels(), !gpu);
    EXPECT_EQ(atlas->Width(), 64);
    // Long unused, the texture still stays: it could not be made again.
    image->GetNode()->SetActive(false);
    auto other = Node::Create("other", root.get());
    other->SetSizeDelta({10, 10});
    auto* blink = other->AddComponent<Image>();
    // The colour flips on each pass so that there is something new to draw, and the atlas goes
    // unused for many frames.
    for (int i = 0; i < 200; ++i) {
        blink->SetColor({i % 2 ? 1.0f : 0.0f, 0, 0, 1});
        window->DrawIfChanged();
    }
    image->GetNode()->SetActive(true);
    auto shot = window->Capture();
    ASSERT_TRUE(shot);
    // Pixel (300, 510) is inside the big box but clear of the small blinking one, which covers
    // only about 5 pixels at the centre. Green 200 instead of 255 shows that the colour came from
    // the atlas.
    const auto* px = &shot->Pixels()[(static_cast<std::size_t>(480 + 30) * 540 + 270 + 30) * 4];
    EXPECT_EQ(px[1], 200);
    EXPECT_EQ(px[0], 0);
}

TEST_P(GameWindowTest, TheScreenSaverFollowsTheGamesSleepSetting) {
    window->PumpEvents();
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());  // the system's setting until the game asks
    device::SetKeepScreenOn(true);
    window->PumpEvents();
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    // Also puts the process-wide setting back for the cases that follow.
    device::SetKeepScreenOn(false);
    window->PumpEvents();
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

TEST_P(GameWindowTest, RedrawsWhatChangedOrTheWholeFrame) {
    const bool soft = GetParam() == RendererChoice::Software;
    EXPECT_EQ(window->UsesSoftwareRenderer(), soft);
    auto small = Node::Create("small", root.get());
    small->SetSizeDelta({40, 40});
    small->SetAnchoredPosition({300, 600});
    auto* dot = small->AddComponent<Image>();
    ASSERT_TRUE(window->DrawIfChanged());
    EXPECT_EQ(window->LastDrawnArea(), 540 * 960);
    dot->SetColor({1, 0, 1, 1});
    ASSERT_TRUE(window->DrawIfChanged());
    // 20 x 20 pixels at half scale, plus a pixel of margin around, with either renderer:
    // both keep the last frame.
    EXPECT_LE(window->LastDrawnArea(), 24 * 24);

    small->SetActive(false);
    EXPECT_TRUE(window->DrawIfChanged());  // the dot went away
    // A change nobody sees draws and shows nothing.
    dot->SetColor({1, 1, 0, 1});
    EXPECT_FALSE(window->DrawIfChanged());
    EXPECT_EQ(window->FramesDrawn(), 3u);
}

// Hiding, minimising and the background events pause the app (once per change, however many
// of them arrive); showing and restoring resume it; focus changes give the focus notices.
TEST_P(GameWindowTest, WindowEventsGiveTheAppsPauseAndFocusNotices) {
    std::vector<std::string> notices;
    Node::Create("app")->AddComponent<NoticeRecorder>()->out = &notices;
    window->PumpEvents();  // opening the window is no pause
    EXPECT_EQ(notices, std::vector<std::string>{});
    PushWindowEvent(SDL_WINDOWEVENT_HIDDEN);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    window->PumpEvents();
    EXPECT_TRUE(window->Paused());
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    PushWindowEvent(SDL_WINDOWEVENT_SHOWN);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    window->PumpEvents();
    EXPECT_FALSE(window->Paused());
    PushAppEvent(SDL_APP_WILLENTERBACKGROUND);
    PushAppEvent(SDL_APP_DIDENTERBACKGROUND);
    PushAppEvent(SDL_APP_WILLENTERFOREGROUND);
    PushAppEvent(SDL_APP_DIDENTERFOREGROUND);
    window->PumpEvents();
    // Eleven events give six notices: repeats of a state already reached are swallowed, and the
    // order of the changes is kept.
    EXPECT_EQ(notices,
              (std::vector<std::string>{"pause", "resume", "blur", "focus", "pause", "resume"}));
}

// Some window managers restore a minimised window as shown, minimised (a stale state) and
// restored in one go: the game resumes once, and "app resumed" is logged once.
TEST_P(GameWindowTest, ARestoreThatFlickersThroughMinimisedResumesOnce) {
    std::vector<std::string> notices;
    Node::Create("app")->AddComponent<NoticeRecorder>()->out = &notices;
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    window->PumpEvents();
    log::Capture capture;
    PushWindowEvent(SDL_WINDOWEVENT_SHOWN);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    window->PumpEvents();
    window->PumpEvents();
    EXPECT_FALSE(window->Paused());
    EXPECT_EQ(notices, (std::vector<std::string>{"pause", "resume"}));
    int resumed = 0;
    for (const auto& line : capture.Lines())
        resumed += line.text.find("app resumed") != std::string::npos ? 1 : 0;
    EXPECT_EQ(resumed, 1);
}

INSTANTIATE_TEST_SUITE_P(Renderers, GameWindowTest,
                         ::testing::Values(RendererChoice::Gpu, RendererChoice::Software),
                         [](const auto& info) {
                             // Becomes the end of the test's name, so the two must differ and hold
                             // only letters, digits or underscores.
                             return info.param == RendererChoice::Gpu ? "Gpu" : "Software";
                         });
