/*
 * Runs one script, from a file or standard input, through a ScriptDriver and turns the outcome
 * into an exit code. Before the first command, descriptor 1 is pointed at standard error and
 * answers go out through a duplicate of the old one. Hooks on the frame loop pump and draw the
 * window, if there is one, as the driver steps frames. Channel, hooks and driver live on
 * RunScript's stack and unwind in reverse order.
 */
#include "app/automation/script_runner.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/automation/script_driver.h"
#include "platform/log/log.h"
#include "platform/loop/frame_loop.h"
#include "platform/window/game_window.h"

namespace bb::automation {
namespace {

// Keeps the real standard output for the answers and points descriptor 1 at standard error.
class AnswerChannel {
  public:
    AnswerChannel() {
        // Text already buffered belongs to the old output, so it is flushed before descriptor 1
        // changes.
        std::fflush(stdout);
        std::cout.flush();
        const int answers = dup(STDOUT_FILENO);
        if (answers >= 0 && dup2(STDERR_FILENO, STDOUT_FILENO) >= 0)
            _out = fdopen(answers, "w");
        if (!_out && answers >= 0)
            close(answers);
        _saved = _out ? fileno(_out) : -1;
    }
    ~AnswerChannel() {
        if (!_out)
            return;
        std::fflush(stdout);
        std::cout.flush();
        std::fflush(_out);
        // Descriptor 1 is restored before fclose, which also closes the duplicate that _saved
        // names.
        dup2(_saved, STDOUT_FILENO);
        std::fclose(_out);
    }
    AnswerChannel(const AnswerChannel&) = delete;
    AnswerChannel& operator=(const AnswerChannel&) = delete;

    void Write(std::string_view line) {
        FILE* out = _out ? _out : stdout;
        std::fwrite(line.data(), 1, line.size(), out);
        std::fputc('\n', out);
        // Flushed per line so a program driving the script through a pipe gets each answer at
        // once.
        std::fflush(out);
    }

  private:
    FILE* _out = nullptr;
    int _saved = -1;
};

// Window upkeep for scripted frames: events before input dispatch, drawing in Render.
class WindowHooks {
  public:
    explicit WindowHooks(GameWindow* window) {
        if (!window)
            return;
        auto& loop = FrameLoop::Instance();
        _ids[0] = loop.AddPhaseHook(
            Phase::Input, [window] { window->PumpEvents(); }, -1);
        _ids[1] = loop.AddPhaseHook(Phase::Render, [window] { window->DrawIfChanged(); });
    }
    ~WindowHooks() {
        for (const int id : _ids) {
            if (id)
                FrameLoop::Instance().RemovePhaseHook(id);
        }
    }
    WindowHooks(const WindowHooks&) = delete;
    WindowHooks& operator=(const WindowHooks&) = delete;

  private:
    int _ids[2] = {0, 0};
};

}  // namespace

int RunScript(const ScriptRun& run) {
    std::ifstream file;
    std::istream* in = &std::cin;
    if (run.script != "-") {
        std::error_code ec;
        // Opening a directory as a stream can succeed on Linux, so the check after open would miss
        // it.
        if (std::filesystem::is_directory(run.script, ec)) {
            log::Error("script: {} is a directory, not a script", run.script.string());
            return 2;
        }
        file.open(run.script);
        if (!file) {
            log::Error("script: cannot read {}", run.script.string());
            return 2;
        }
        in = &file;
    }
    // Declared before the driver because the sink holds a reference to it; the driver is destroyed
    // first.
    AnswerChannel channel;
    WindowHooks hooks(run.window);
    ScriptDriver driver([&channel](std::string_view line) { channel.Write(line); }, run.probe,
                        run.processStart);
    driver.SetEndOnQuitRequest(true);
    if (run.addCommands)
        run.addCommands(driver);
    driver.Run(*in);
    driver.EndSession();
    return driver.QuitUnsaved() ? 3 : 0;
}

}  // namespace bb::automation
