/*
 * Logs how long after process start the main window is first seen open and the first playable
 * frame ends. One end-of-frame hook polls for both and removes itself once play is possible.
 */
#include "app/automation/startup_timing.h"

#include "framework/ui/ui_man.h"
#include "platform/log/log.h"
#include "platform/loop/clock.h"
#include "platform/loop/frame_loop.h"

namespace bb::automation {
namespace {

constexpr const char* kMainWindow = "window_main_view";

bool MainWindowOpen() {
    const UIMan* ui = UIMan::Existing();
    // No UI manager yet counts as not open.
    if (!ui)
        return false;
    for (const auto& window : ui->Windows()) {
        if (window->Name() == kMainWindow)
            return true;
    }
    return false;
}

}  // namespace

void LogStartupTimes(std::shared_ptr<const GameProbe> probe,
                     std::chrono::steady_clock::time_point processStart) {
    struct Watch {
        std::shared_ptr<const GameProbe> probe;
        std::chrono::steady_clock::time_point start;
        bool windowSeen = false;
        int hook = 0;
    };
    // Shared because the hook outlives this call and needs its own id, which is known only after
    // registration.
    auto watch = std::make_shared<Watch>(Watch{std::move(probe), processStart});
    const auto since = [watch] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                         watch->start)
            .count();
    };
    // EndOfFrame follows Render: the frame has been drawn when the hook sees it.
    watch->hook = FrameLoop::Instance().AddPhaseHook(Phase::EndOfFrame, [watch, since] {
        const auto frame = Clock::Instance().FrameCount();
        // The flag keeps this to one line, although the window stays open over many frames.
        if (!watch->windowSeen && MainWindowOpen()) {
            watch->windowSeen = true;
            log::Info("timing: main window shown after {:.1f} ms (frame {})", since(), frame);
        }
        // Removing the hook also ends the window check, so the window test comes first: if both
        // become true in one frame, both lines are logged.
        if (watch->probe && watch->probe->Ready() && watch->probe->Playing()) {
            log::Info("timing: first playable frame after {:.1f} ms (frame {})", since(), frame);
            FrameLoop::Instance().RemovePhaseHook(watch->hook);
        }
    });
}

}  // namespace bb::automation
