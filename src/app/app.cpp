#include "app/app.h"

#include "app/back_key.h"
#include "app/background.h"
#include "app/edition.h"

#include <algorithm>
#include <chrono>
#include <future>

#include "app/automation/frame_wall_clock.h"
#include "app/automation/game/controller_probe.h"
#include "app/automation/game/game_boot.h"
#include "app/automation/script_runner.h"
#include "app/automation/startup_timing.h"
#include "platform/assets/asset_store.h"
#include "platform/assets/sprite_atlas.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/openal/openal_device.h"
#include "platform/device/environment/own_environment.h"
#include "platform/install/asset_root.h"
#include "platform/log/log.h"
#include "platform/loop/clock.h"
#include "platform/loop/drivers.h"
#include "platform/loop/frame_loop.h"
#include "platform/random/random.h"
#include "platform/render/canvas.h"
#include "platform/render/overlay.h"
#include "platform/render/scene_drawer.h"
#include "platform/render/soft/soft_renderer.h"
#include "platform/scene/scene.h"
#include "platform/scene/version.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "platform/text/font.h"
#include "platform/window/game_window.h"
#include "sdk/bridge/backend.h"

namespace bb::app {
namespace {

using SteadyClock = std::chrono::steady_clock;

double MillisecondsSince(SteadyClock::time_point start) {
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

void ApplyCommonOptions(const Options& options) {
    if (!options.dataDir.empty()) {
        storage::SetDataDir(options.dataDir);
        storage::Prefs::Reload();
    }
    if (options.seed) {
        random::Seed(*options.seed);
    }
    Clock::Instance().SetTimeScale(options.timeScale);
    // The audio device's own bookkeeping (delayed music, finished voices) runs on real time.
    FrameLoop::Instance().AddPhaseHook(
        Phase::Update, [] { Audio().Update(Clock::Instance().UnscaledDeltaTime()); });
}

RendererChoice RendererOf(const Options& options) {
    if (options.renderer == "gpu")
        return RendererChoice::Gpu;
    if (options.renderer == "soft")
        return RendererChoice::Software;
    return RendererChoice::Auto;
}

// What the program shows: the game, from its start-up object on, and in a development build
// the debug panel over it (hidden until F1 unless asked for).
void BuildContent(const Options& options) {
    automation::BootGame();
    InstallBackKey();
    InstallDebugTools(options);
}

void Shutdown() {
    Scene::Instance().NotifyQuit();
    storage::Prefs::Instance().Flush();
}

int RunHeadless(const Options& options, SteadyClock::time_point start) {
    const auto [w, h] = options.window.value_or(std::pair{1080, 1920});
    Screen::Instance().SetSize(w, h);
    automation::FrameWallClock wallClock;
    BuildContent(options);
    // Frames are stepped here one at a time; the automation driver will feed its commands
    // between them.
    HeadlessDriver driver;
    driver.RunFrames(1);
    log::Info("app: first frame done after {:.1f} ms (headless)", MillisecondsSince(start));
    driver.RunFrames(options.frames - 1);
    int code = 0;
    if (!options.screenshot.empty()) {
        SceneDrawer drawer;
        DrawList list;
        drawer.Build(list);
        AppendScreenOverlay(list);
        SoftRenderer renderer(w, h);
        renderer.Draw(list);
        auto shot = renderer.Capture();
        code = shot && SavePng(*shot, options.screenshot) ? 0 : 1;
    }
    Shutdown();
    return code;
}

// Pixels per design unit a screen of that size shows (the design is 1080 x 1920).
float DisplayScaleOf(int width, int height) {
    return std::min(static_cast<float>(width) / 1080.0f, static_cast<float>(height) / 1920.0f);
}

// Everything a windowed run holds while its loop runs: on the heap, since in the browser the
// loop goes on after RunWindow has returned.
struct WindowSession {
    // A drag of the window's edge gives many sizes in a row; the art is read again once the
    // size has stayed put this long.
    static constexpr std::chrono::milliseconds kResizeSettle{300};

    std::unique_ptr<GameWindow> window;
    std::shared_ptr<void> panel;
    std::future<std::unique_ptr<OpenAlDevice>> audio;
    bool fontsShown = false;
    int arrivals = 0;
    int screenW = 0, screenH = 0;
    bool resizePending = false;
    SteadyClock::time_point lastResize;

    void Arrivals() {
        FollowWindowSize();
        if (!fontsShown && Fonts::Instance().Ready()) {
            fontsShown = true;
            MarkSceneDirty();  // the labels left out so far
        }
        if (audio.valid() && audio.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            HandOverAudioDevice(audio.get());
    }

    // Art loaded for a smaller window is read again at the new size's scale when the window
    // has grown past what its pixels show sharply; shrinking keeps what is loaded.
    void FollowWindowSize() {
        const int w = Screen::Instance().Width(), h = Screen::Instance().Height();
        if (w != screenW || h != screenH) {
            screenW = w;
            screenH = h;
            resizePending = true;
            lastResize = SteadyClock::now();
            return;
        }
        if (!resizePending || SteadyClock::now() - lastResize < kResizeSettle)
            return;
        resizePending = false;
        SetAtlasDisplayScale(DisplayScaleOf(w, h));
        if (const int n = SharpenAtlases(); n > 0)
            log::Info("app: {} atlases read again for a {}x{} window", n, w, h);
    }

    void End() {
        FrameLoop::Instance().RemovePhaseHook(arrivals);
        Shutdown();
        // A worker still opening the device finishes first; the page opens it on a later
        // animation frame, which a wait here would never let come.
        if (audio.valid() && HasWorkerThreads())
            audio.wait();
        SetAudioDevice(nullptr);
        panel.reset();
    }
};

int RunWindow(const Options& options, SteadyClock::time_point start) {
    WindowOptions windowOptions;
    if (options.window) {
        windowOptions.width = options.window->first;
        windowOptions.height = options.window->second;
    }
    windowOptions.renderer = RendererOf(options);
    // The slow parts of start-up run beside the first frames where there are threads: the
    // font search and the audio device on workers (the game is muted until the device
    // arrives), the preload's file work on the asset store's worker.
    auto session = std::make_unique<WindowSession>();
    Fonts::Instance().FindInBackground();
    session->audio = OpenAudioDevice();
    // The loading screen's art at the scale of the window asked for, read while it opens.
    const float askedScale = DisplayScaleOf(windowOptions.width, windowOptions.height);
    SetAtlasDisplayScale(askedScale);
    std::future<void> loadingArt = ReadLoadingScreenArt();
    session->window = GameWindow::Open(windowOptions);
    loadingArt.wait();
    if (!session->window) {
        log::Error("app: no window could be opened; try --headless");
        return 1;
    }
    GameWindow& window = *session->window;
    AssetStore::Instance().SetThreaded(HasWorkerThreads());
    // The textures hold the atlases; nothing else draws them in this run.
    window.SetDropUploadedPixels(true);
    // Art no sharper than the window shows: a half-size window holds a quarter of the pixels.
    session->screenW = Screen::Instance().Width();
    session->screenH = Screen::Instance().Height();
    SetAtlasDisplayScale(DisplayScaleOf(session->screenW, session->screenH));
    // A window that opened larger than asked shows that art sharp too.
    if (AtlasDisplayScale() > askedScale)
        SharpenAtlases();
    BuildContent(options);
    session->panel = AttachDebugTools(window);
    WindowSession* held = session.release();
    held->arrivals =
        FrameLoop::Instance().AddPhaseHook(Phase::Update, [held] { held->Arrivals(); });
    WindowedRun run;
    run.frames = options.frames;
    run.screenshot = options.screenshot;
    run.onFirstFrame = [start] {
        log::Info("app: first frame shown after {:.1f} ms (window)", MillisecondsSince(start));
    };
    // In the browser the loop has only started when StartWindowed returns: the exit code is
    // then the start's 0.
    auto code = std::make_shared<int>(0);
    StartWindowed(window, run, [held, code](int exitCode) {
        held->End();
        delete held;
        *code = exitCode;
    });
    return *code;
}

// Frames advance only as the script says (fixed steps); a window, when there is one, shows
// them. The script's quit (or its end) gives the quit notice, so no Shutdown here.
int RunScripted(const Options& options, SteadyClock::time_point start) {
    std::unique_ptr<GameWindow> window;
    if (options.headless) {
        const auto [w, h] = options.window.value_or(std::pair{1080, 1920});
        Screen::Instance().SetSize(w, h);
    } else {
        WindowOptions windowOptions;
        if (options.window) {
            windowOptions.width = options.window->first;
            windowOptions.height = options.window->second;
        }
        windowOptions.renderer = RendererOf(options);
        window = GameWindow::Open(windowOptions);
        if (!window) {
            log::Error("app: no window could be opened; try --headless");
            return 1;
        }
        if (auto device = OpenAlDevice::Open())
            SetAudioDevice(std::move(device));
    }
    BuildContent(options);
    std::shared_ptr<void> panel;
    if (window)
        panel = AttachDebugTools(*window);
    HeadlessDriver().RunFrames(options.frames);
    automation::ScriptRun run;
    run.addCommands = &AddEditionCommands;
    run.script = options.script;
    run.window = window.get();
    run.probe = automation::MakeControllerProbe();
    run.processStart = start;
    const int code = automation::RunScript(run);
    panel.reset();
    storage::Prefs::Instance().Flush();
    SetAudioDevice(nullptr);
    return code;
}

}  // namespace

int Run(const Options& options) {
    const auto start = SteadyClock::now();
    // Before any thread: these set environment variables for this process, which a thread
    // reading the environment meanwhile could find freed.
    if (!options.headless) {
        environment::LeaveOutComposeTable();
        OpenAlDevice::QuietLibraryLog();
    }
    if (!options.sdk.empty() && !SelectSdkBackend(options.sdk))
        return 2;
    BeginEdition();
    if (options.dataDir.empty()) {
        if (const std::optional<std::string> problem = storage::DataDirProblem()) {
            log::Error("app: nowhere safe to keep the save: {}", *problem);
            return 2;
        }
    }
    if (const auto assets = install::ProcessAssetRoot(); !assets.Found()) {
        log::Error("app: {}", install::DescribeMissingAssets(assets));
        return 1;
    }
    ApplyCommonOptions(options);
    log::Info("Ball Bloom starting{}", options.headless ? " (headless)" : "");
    automation::LogStartupTimes(automation::MakeControllerProbe(), start);
    const int code = !options.script.empty() ? RunScripted(options, start)
                     : options.headless      ? RunHeadless(options, start)
                                             : RunWindow(options, start);
#ifdef BB_DESKTOP_JVM
    // Before the game's own state goes: the SDK's Java threads must be quiet by then.
    jni::StopEmbeddedJvm();
#endif
    return code;
}

}  // namespace bb::app
