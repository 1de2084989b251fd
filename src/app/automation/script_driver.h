#pragma once
// The automation driver behind `--script`: one command a line, one JSON answer a line.
//
// Commands (answers are {"ok": true} or {"error": "why"} unless noted):
//   frames N            run N frames of the fixed step
//   seconds S           run frames until S seconds of game time have passed
//   tap X Y             press and release the pointer at board cell (column X, row Y), routed
//                       by hit testing like a real press, then run one frame; `tap hint`
//                       taps the first cell of the group `hint` names
//   click PATH          click the button at PATH with the pointer, then run one frame; an
//                       inactive, non-interactable or covered button gets nothing (error)
//   key NAME            press a key as the window's SDL key event would (back, escape, enter,
//                       space, tab, left, right, up, down), then run one frame
//   sdk JSON            deliver the rest of the line to the receiver "QvSdkCallback"
//   stub NAME VALUE     set an offline-stub debug setting by name ("" sets an empty text)
//   network on|off|auto force what the game sees as internet reachability; auto (the
//                       default) is the device's real state
//   clock               {"unix_ms": N}: the wall clock the game reads (see below)
//   pause | resume      the app's pause notice (true | false)
//   focus true|false    the app's focus notice
//   quit                the app's quit notice (the game saves), preferences flushed; the
//                       driver then reads no more commands
//   state               {"frame", "time", "level", "score", "goal", "playing", "board",
//                        "windows", "popups", "prefs"}
//   tree [PATH]         {"tree": NODE} for the UI root or the node at PATH (see ui_paths.h)
//   screenshot FILE.png the scene drawn by the software renderer at the screen's size
//   log on|off          while on, each engine log line is also answered as {"log": "line"},
//                       in order, before the answer of the command during which it was logged
//   hint                {"hint": [[x, y], ...], "showing": [[x, y], ...]}: the group the
//                       board's hint would show, and the cells bouncing as a hint now
//   until COND [S]      run frames until COND holds, at most S seconds of game time (default
//                       60): {"ok": true, "frames": n}; COND is playing, idle (not playing),
//                       tappable, nopopup, popup:NAME or window:NAME
//   pick X Y            {"hit": PATH, "handler": PATH} at cell (X, Y): the graphic a press
//                       there hits and the node that would handle it (null for none)
//   point X Y | PATH    {"x", "y", "width", "height"}: where cell (X, Y) or the centre of the
//                       node at PATH is on the screen, in pixels from its top-left corner
//                       (the screen's size beside), for presses from outside the game
//   perf                {"wall_ms", "cpu_ms", "peak_rss_kb", "frame"} of the process
//   profile N [draw]    run N frames timing each (process CPU time and wall time), each also
//                       drawn by the software renderer with `draw`: {"frames", "cpu": COSTS,
//                       "wall": COSTS}, COSTS = {"median_ms", "p90_ms", "max_ms", "max_frame"}
// While a driver exists, the wall clock (the SDK's local time, which server time falls back
// to) moves with the frames it steps (FrameWallClock). The app adds its own commands through
// AddCommand (the debug options' `options` and `option`, app/automation/debug/
// option_commands.h) and takes any away with Refuse. Blank lines and lines starting with '#' are
// not commands and get no answer. Unknown commands and bad arguments answer an error and the script
// goes on. No exception leaves a command. Main thread only.
#include <chrono>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/automation/frame_wall_clock.h"
#include "app/automation/game_probe.h"
#include "platform/render/scene_drawer.h"

namespace bb::automation {

class ScriptDriver {
  public:
    // Receives each answer line, without its line break.
    using Sink = std::function<void(std::string_view line)>;
    using SteadyClock = std::chrono::steady_clock;

    // `probe` may be null (no game). `processStart` is the origin of perf's wall time.
    ScriptDriver(Sink sink, std::shared_ptr<const GameProbe> probe,
                 SteadyClock::time_point processStart = SteadyClock::now());
    ~ScriptDriver();
    ScriptDriver(const ScriptDriver&) = delete;
    ScriptDriver& operator=(const ScriptDriver&) = delete;

    // Runs one line. Returns false once `quit` has run (that line included).
    bool Execute(std::string_view line);
    // Runs lines until the stream ends or `quit`; returns true when it ended by `quit`.
    bool Run(std::istream& in);
    bool QuitDone() const { return _quit; }
    // After the quit: a file the game wrote last could not be written (the session is not
    // fully saved); the program then ends with exit code 3.
    bool QuitUnsaved() const { return !_unsaved.empty(); }
    // The quit notice without an answer, unless `quit` already ran (end of input). Log lines
    // logged meanwhile are still written when log is on.
    void EndSession();

    // When on, a command during which the game asks to quit (the quit question's 退出, or the
    // back key where it quits) ends the run as `quit` does, its answer carrying "quit": true.
    // The program's scripted run turns it on; in-process harnesses look at the request
    // themselves.
    void SetEndOnQuitRequest(bool on) { _endOnQuitRequest = on; }

    // Replaces the probe (the game is made after the driver in some runs).
    void SetProbe(std::shared_ptr<const GameProbe> probe) { _probe = std::move(probe); }

    using Json = nlohmann::ordered_json;
    using Args = std::vector<std::string_view>;  // the words of the line, the name first
    // A command the app adds (the debug options): `rest` is the line after the name. Answers
    // like the built-in ones; it cannot replace one of them.
    using Command = std::function<Json(std::string_view rest, const Args& args)>;
    void AddCommand(std::string name, Command command);
    // From now on NAME (a built-in command or an added one) answers {"error": "NAME: WHY"}
    // and does nothing: the player's game keeps its reward layer out of reach.
    void Refuse(std::string name, std::string why);

  private:
    using Handler = Json (ScriptDriver::*)(std::string_view rest, const Args& args);

    Json Dispatch(std::string_view name, std::string_view rest, const Args& args);
    void Answer(const Json& answer);
    void FlushLog();
    const GameProbe* Game() const;

    Json CmdFrames(std::string_view rest, const Args& args);
    Json CmdSeconds(std::string_view rest, const Args& args);
    Json CmdTap(std::string_view rest, const Args& args);
    Json CmdClick(std::string_view rest, const Args& args);
    Json CmdKey(std::string_view rest, const Args& args);
    Json CmdSdk(std::string_view rest, const Args& args);
    Json CmdStub(std::string_view rest, const Args& args);
    Json CmdNetwork(std::string_view rest, const Args& args);
    Json CmdClock(std::string_view rest, const Args& args);
    Json CmdPause(std::string_view rest, const Args& args);
    Json CmdResume(std::string_view rest, const Args& args);
    Json CmdFocus(std::string_view rest, const Args& args);
    Json CmdQuit(std::string_view rest, const Args& args);
    // The quit notice and its saves; the error to answer when something was left unsaved.
    std::optional<std::string> QuitNow();
    Json CmdState(std::string_view rest, const Args& args);
    Json CmdTree(std::string_view rest, const Args& args);
    Json CmdScreenshot(std::string_view rest, const Args& args);
    Json CmdLog(std::string_view rest, const Args& args);
    Json CmdHint(std::string_view rest, const Args& args);
    Json CmdUntil(std::string_view rest, const Args& args);
    Json CmdPerf(std::string_view rest, const Args& args);
    Json CmdPick(std::string_view rest, const Args& args);
    Json CmdPoint(std::string_view rest, const Args& args);
    Json CmdProfile(std::string_view rest, const Args& args);

    Sink _sink;
    std::shared_ptr<const GameProbe> _probe;
    SteadyClock::time_point _processStart;
    FrameWallClock _wallClock;
    SceneDrawer _drawer;  // keeps its rasterised labels between screenshots
    std::map<std::string, Command, std::less<>> _commands;
    std::map<std::string, std::string, std::less<>> _refused;  // name -> why
    bool _quit = false;
    std::string _unsaved;  // why the quit's saves failed; empty when all reached the disk
    bool _endOnQuitRequest = false;

    // Log lines may come from worker threads; they wait here until the next answer.
    std::mutex _logMutex;
    std::vector<std::string> _logLines;
    bool _logOn = false;
    int _logListener = 0;
};

}  // namespace bb::automation
