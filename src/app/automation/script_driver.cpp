/*
 * Turns lines of script text into actions on the running game and sends a JSON answer for each
 * command. Execute splits a line, Dispatch finds its handler, and Answer passes on the log lines
 * gathered so far before the answer itself, all through one sink. Input commands queue their
 * events and then step a frame, so the game has had that frame before the answer goes out. Game
 * facts come through the probe, which may be absent or not ready. Once _quit is set, Run stops
 * reading and Execute answers further commands with an error.
 */
#include "app/automation/script_driver.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <map>
#include <optional>

#include "app/automation/board_groups.h"
#include "app/automation/frame_profile.h"
#include "app/automation/process_stats.h"
#include "app/automation/ui_paths.h"
#include "framework/ui/ui_man.h"
#include "platform/device/reachability/reachability.h"
#include "platform/input/input_router.h"
#include "platform/log/log.h"
#include "platform/loop/clock.h"
#include "platform/loop/drivers.h"
#include "platform/render/canvas.h"
#include "platform/render/overlay.h"
#include "platform/render/soft/soft_renderer.h"
#include "platform/scene/button.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/storage/prefs.h"
#include "platform/storage/write_failures.h"
#include "platform/window/game_window.h"
#include "sdk/bridge/receivers.h"
#include "sdk/bridge/sdk_time.h"
#include "sdk/stub/busi_stub.h"

namespace bb::automation {
namespace {

using Json = nlohmann::ordered_json;

// The error texts of frames and profile spell this limit out, so they have to change with it.
constexpr std::int64_t kMaxFrames = 10'000'000;
constexpr double kMaxSeconds = 1'000'000;
constexpr double kDefaultUntilSeconds = 60;

Json Ok() {
    return Json{{"ok", true}};
}
Json Error(std::string why) {
    return Json{{"error", std::move(why)}};
}

// Returns a view into the caller's text, not a copy. The carriage return is in the set, so a
// script with CRLF line ends reads the same as one with LF.
std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// Splits on blanks and tabs. A run of them counts as one gap, so "tap  3 4" gives "tap", "3" and
// "4" and no empty word. Quotes do not group words; a handler that needs text with spaces uses the
// rest of the line instead. The words point into s and are valid only as long as its text.
std::vector<std::string_view> Split(std::string_view s) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
            ++i;
        const std::size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t')
            ++i;
        if (i > start)
            words.push_back(s.substr(start, i - start));
    }
    return words;
}

// At most the first 80 characters of a script's text, for an error answer: a long line is
// not echoed back whole. Cut at a character boundary, so the answer stays valid UTF-8.
std::string Quoted(std::string_view text) {
    constexpr std::size_t kMaxQuoted = 80;
    std::size_t end = 0, chars = 0;
    while (end < text.size() && chars < kMaxQuoted) {
        ++end;
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so they are taken along with
        // their lead byte: a two-byte letter moves end by 2 but chars by 1.
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            ++end;
        ++chars;
    }
    return end < text.size() ? std::string(text.substr(0, end)) + "..." : std::string(text);
}

// True only when the whole text is one number that fits T: "12" passes, while "12x", "+5" and ""
// fail. After "12x" out already holds 12, so callers must not use it when the result is false.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    if (text.empty())
        return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// The finite test is needed because from_chars also reads "inf" and "nan" as doubles.
bool ParseSeconds(std::string_view text, double& out) {
    return ParseNumber(text, out) && std::isfinite(out) && out >= 0 && out <= kMaxSeconds;
}

void StepFrames(std::int64_t n) {
    HeadlessDriver().RunFrames(n);
}

// Takes the midpoint of a diagonal, which is the centre even when the node is rotated. It relies
// on corners 0 and 2 being opposite each other.
Vec2 WorldCentre(const Node& node) {
    Vec2 corners[4];
    node.WorldCorners(corners);
    return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
}

// This just queues the press and the release at the same point; the callers step a frame
// afterwards so that the game gets to handle them.
void QueueClickAt(Vec2 world) {
    InputRouter::Instance().QueuePointer(PointerAction::Down, world);
    InputRouter::Instance().QueuePointer(PointerAction::Up, world);
}

Json Names(const auto& views) {
    auto names = Json::array();
    for (const auto& view : views)
        names.push_back(view->Name());
    return names;
}

}  // namespace

ScriptDriver::ScriptDriver(Sink sink, std::shared_ptr<const GameProbe> probe,
                           SteadyClock::time_point processStart)
    : _sink(std::move(sink)), _probe(std::move(probe)), _processStart(processStart) {
    // The listener stores lines instead of sending them, which lets Answer put them out ahead of
    // the answer they belong to. It takes the lock because a line may be logged from another
    // thread, and it drops lines while logging is off.
    _logListener = log::AddListener([this](log::Level, std::string_view line) {
        std::lock_guard lock(_logMutex);
        if (_logOn)
            _logLines.emplace_back(line);
    });
}

ScriptDriver::~ScriptDriver() {
    // The listener captured this, so it has to be removed before the members it writes to are
    // destroyed.
    log::RemoveListener(_logListener);
}

// True means the script quit; false means the input ended first, in which case the quit notice is
// still to be given by EndSession.
bool ScriptDriver::Run(std::istream& in) {
    std::string line;
    while (!_quit && std::getline(in, line))
        Execute(line);
    return _quit;
}

// Returns whether the script may go on. Blank lines and lines whose first visible character is '#'
// get no answer at all, so a reader pairing lines with answers has to skip them too.
bool ScriptDriver::Execute(std::string_view line) {
    line = Trim(line);
    if (line.empty() || line.front() == '#')
        return !_quit;
    const auto args = Split(line);
    const std::string_view name = args.front();
    // Cut from the line rather than joined from the words, so the spacing inside a message or
    // value is kept.
    const std::string_view rest = Trim(line.substr(name.size()));
    Json answer;
    if (_quit) {
        answer = Error("the script has quit");
    } else {
        // A command that throws becomes an error answer, and the script goes on with its next
        // line.
        try {
            answer = Dispatch(name, rest, args);
        } catch (const std::exception& e) {
            answer = Error(std::string("command failed: ") + e.what());
        } catch (...) {
            answer = Error("command failed");
        }
        // The game asked to quit during the command: the run ends as the window's would, with
        // the quit notice.
        if (_endOnQuitRequest && !_quit && InputRouter::Instance().QuitRequested()) {
            log::Info("script: the game asked to quit; ending the run");
            const std::optional<std::string> unsaved = QuitNow();
            // A failed save turns a good answer into an error, but an error the command itself
            // gave is kept. Either way the object then gets "quit": true, so the reader can tell
            // that the run ended here.
            if (unsaved && answer.is_object() && !answer.contains("error"))
                answer = Error(*unsaved);
            if (answer.is_object())
                answer["quit"] = true;
        }
    }
    Answer(answer);
    return !_quit;
}

// The order of lookup matters: refusals come first, then the built-in commands, then the added
// ones. A refusal can therefore shut off a built-in command, while an added command with a
// built-in's name is not reached.
ScriptDriver::Json ScriptDriver::Dispatch(std::string_view name, std::string_view rest,
                                          const Args& args) {
    static const std::map<std::string_view, Handler> handlers = {
        {"frames", &ScriptDriver::CmdFrames}, {"seconds", &ScriptDriver::CmdSeconds},
        {"tap", &ScriptDriver::CmdTap},       {"click", &ScriptDriver::CmdClick},
        {"key", &ScriptDriver::CmdKey},       {"sdk", &ScriptDriver::CmdSdk},
        {"stub", &ScriptDriver::CmdStub},     {"network", &ScriptDriver::CmdNetwork},
        {"clock", &ScriptDriver::CmdClock},   {"pause", &ScriptDriver::CmdPause},
        {"resume", &ScriptDriver::CmdResume}, {"focus", &ScriptDriver::CmdFocus},
        {"quit", &ScriptDriver::CmdQuit},     {"state", &ScriptDriver::CmdState},
        {"tree", &ScriptDriver::CmdTree},     {"screenshot", &ScriptDriver::CmdScreenshot},
        {"log", &ScriptDriver::CmdLog},       {"hint", &ScriptDriver::CmdHint},
        {"until", &ScriptDriver::CmdUntil},   {"perf", &ScriptDriver::CmdPerf},
        {"pick", &ScriptDriver::CmdPick},     {"profile", &ScriptDriver::CmdProfile},
        {"point", &ScriptDriver::CmdPoint},
    };
    if (const auto refused = _refused.find(name); refused != _refused.end())
        return Error(std::string(name) + ": " + refused->second);
    const auto it = handlers.find(name);
    if (it != handlers.end())
        return (this->*(it->second))(rest, args);
    if (const auto added = _commands.find(name); added != _commands.end())
        return added->second(rest, args);
    return Error("unknown command '" + Quoted(name) + "'");
}

// Adding a name a second time replaces the earlier command.
void ScriptDriver::AddCommand(std::string name, Command command) {
    _commands[std::move(name)] = std::move(command);
}

void ScriptDriver::Refuse(std::string name, std::string why) {
    _refused[std::move(name)] = std::move(why);
}

void ScriptDriver::Answer(const Json& answer) {
    FlushLog();
    // The indent of -1 keeps the answer on one line. Invalid UTF-8 is replaced because dump would
    // otherwise throw, and Execute calls this outside its try block.
    _sink(answer.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void ScriptDriver::FlushLog() {
    std::vector<std::string> lines;
    {
        std::lock_guard lock(_logMutex);
        // The lines are swapped out under the lock and sent after it is released. If the sink
        // itself logged while the lock was held, the listener would wait on the same mutex.
        lines.swap(_logLines);
    }
    for (const auto& line : lines)
        _sink(Json{{"log", line}}.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// The gate for all game queries: null when there is no probe or it is not ready. Handlers test the
// result before they ask anything else.
const GameProbe* ScriptDriver::Game() const {
    return _probe && _probe->Ready() ? _probe.get() : nullptr;
}

ScriptDriver::Json ScriptDriver::CmdFrames(std::string_view, const Args& args) {
    std::int64_t n = 0;
    // Zero is accepted and steps nothing.
    if (args.size() != 2 || !ParseNumber(args[1], n) || n < 0 || n > kMaxFrames)
        return Error("frames needs a whole number from 0 to 10000000");
    StepFrames(n);
    return Ok();
}

ScriptDriver::Json ScriptDriver::CmdSeconds(std::string_view, const Args& args) {
    double s = 0;
    if (args.size() != 2 || !ParseSeconds(args[1], s))
        return Error("seconds needs a number from 0 to 1000000");
    HeadlessDriver().RunSeconds(s);
    return Ok();
}

// An ok means that the click was sent and a frame ran, not that the board acted on it. A script
// that needs the tap to count can wait with "until tappable" first.
ScriptDriver::Json ScriptDriver::CmdTap(std::string_view, const Args& args) {
    const GameProbe* game = Game();
    int x = 0, y = 0;
    // With no game the group is empty, so "tap hint" answers "no group to tap" rather than "no
    // board yet".
    if (args.size() == 2 && args[1] == "hint") {
        const auto group = game ? LargestGroup(game->Board()) : std::vector<Cell>{};
        if (group.empty())
            return Error("no group to tap");
        x = group.front().x;
        y = group.front().y;
    } else if (args.size() != 3 || !ParseNumber(args[1], x) || !ParseNumber(args[2], y) || x < 0 ||
               x >= kBoardSize || y < 0 || y >= kBoardSize) {
        return Error("tap needs a column and a row, each 0 to 9, or hint");
    }
    if (!game)
        return Error("no board yet");
    const auto position = game->CellWorldPosition(x, y);
    if (!position)
        return Error("cell has no view");
    QueueClickAt(*position);
    StepFrames(1);
    return Ok();
}

// Each check has its own error, so a script can tell a wrong path from a button that is there but
// cannot be pressed.
ScriptDriver::Json ScriptDriver::CmdClick(std::string_view, const Args& args) {
    if (args.size() != 2)
        return Error("click needs a node path");
    Node* node = ResolveNodePath(args[1]);
    if (!node)
        return Error("no node at " + Quoted(args[1]));
    Button* button = node->GetComponent<Button>();
    if (!button)
        return Error("no button at " + Quoted(args[1]));
    if (!node->ActiveInHierarchy())
        return Error("button is inactive");
    if (!button->IsInteractable())
        return Error("button is not interactable");
    const Vec2 centre = WorldCentre(*node);
    // The click goes to a place on the screen, not to the node. Without this test a button under a
    // popup would pass the click to whatever lies on top and still answer ok.
    if (InputRouter::Instance().HandlerAt(centre) != node)
        return Error("button is covered");
    QueueClickAt(centre);
    StepFrames(1);
    return Ok();
}

ScriptDriver::Json ScriptDriver::CmdKey(std::string_view, const Args& args) {
    // QueueNamedKeyPress both checks the name and queues the key. The word count is tested first,
    // so a malformed line queues nothing.
    if (args.size() != 2 || !QueueNamedKeyPress(args[1]))
        return Error("key needs one of back, escape, enter, space, tab, left, right, up, down");
    StepFrames(1);
    return Ok();
}

ScriptDriver::Json ScriptDriver::CmdSdk(std::string_view rest, const Args&) {
    if (rest.empty())
        return Error("sdk needs a message");
    // The whole rest of the line is the message, inner spaces included. No frame is stepped here.
    if (!CallbackReceivers::Send(kSdkCallbackReceiver, std::string(rest)))
        return Error(std::string("no receiver ") + kSdkCallbackReceiver);
    return Ok();
}

ScriptDriver::Json ScriptDriver::CmdStub(std::string_view rest, const Args& args) {
    if (args.size() < 3)
        return Error("stub needs a setting name and a value");
    // rest begins with the setting name, so cutting off its length leaves the value with its
    // spaces: "stub NAME a b" gives "a b".
    std::string_view value = Trim(rest.substr(args[1].size()));
    // A bare empty value would fail the word count above, so two quote characters stand for the
    // empty text.
    if (value == "\"\"")
        value = {};
    if (!TamselBusiSDKStub::SetSetting(args[1], value))
        return Error("stub has no setting " + Quoted(args[1]) + " taking that value");
    return Ok();
}

ScriptDriver::Json ScriptDriver::CmdNetwork(std::string_view, const Args& args) {
    if (args.size() != 2 || (args[1] != "on" && args[1] != "off" && args[1] != "auto"))
        return Error("network needs on, off or auto");
    // "auto" clears the override; "on" and "off" set it to true and false.
    if (args[1] == "auto")
        reachability::SetForced(std::nullopt);
    else
        reachability::SetForced(args[1] == "on");
    return Ok();
}

ScriptDriver::Json ScriptDriver::CmdClock(std::string_view, const Args& args) {
    if (args.size() != 1)
        return Error("clock takes no arguments");
    // This is the SDK's wall clock in Unix time, not the game time that state reports.
    return Json{{"unix_ms", sdk_time::NowUnixMilliseconds()}};
}

ScriptDriver::Json ScriptDriver::CmdPause(std::string_view, const Args& args) {
    if (args.size() != 1)
        return Error("pause takes no arguments");
    Scene::Instance().NotifyPause(true);
    return Ok();
}

ScriptDriver::Json ScriptDriver::CmdResume(std::string_view, const Args& args) {
    if (args.size() != 1)
        return Error("resume takes no arguments");
    Scene::Instance().NotifyPause(false);
    return Ok();
}

ScriptDriver::Json ScriptDriver::CmdFocus(std::string_view, const Args& args) {
    if (args.size() != 2 || (args[1] != "true" && args[1] != "false"))
        return Error("focus needs true or false");
    Scene::Instance().NotifyFocus(args[1] == "true");
    return Ok();
}

ScriptDriver::Json ScriptDriver::CmdQuit(std::string_view, const Args& args) {
    if (args.size() != 1)
        return Error("quit takes no arguments");
    // Even when this answers an error the run has ended, since QuitNow sets _quit before it does
    // anything else.
    if (const std::optional<std::string> unsaved = QuitNow())
        return Error(*unsaved);
    return Ok();
}

// The order matters. _quit is set first, so an exception from a quit handler does not lead to a
// second notice. The flush follows the notice so that preferences changed by the handlers are
// written too, and the failures are read last so that they include those of the flush. Returns
// nothing when all was saved.
std::optional<std::string> ScriptDriver::QuitNow() {
    _quit = true;
    Scene::Instance().NotifyQuit();
    storage::Prefs::Instance().Flush();
    const std::vector<storage::WriteFailure> failed = storage::UnsavedFiles();
    if (failed.empty())
        return std::nullopt;
    // The file names are the part that matters, so they stay whole.
    _unsaved = "not saved:";
    for (const storage::WriteFailure& f : failed)
        _unsaved += " " + f.file.string() + " (" + f.why + ")";
    log::Error("script: quit with the session {}", _unsaved);
    return _unsaved;
}

// Ends a script that ran out without quitting; after a quit it just flushes. There is no answer to
// carry an exception here, so it is logged, and the flush comes last to let lines from the quit
// itself reach the sink.
void ScriptDriver::EndSession() {
    if (!_quit) {
        try {
            QuitNow();
        } catch (const std::exception& e) {
            log::Error("script: quit notice failed: {}", e.what());
        }
    }
    FlushLog();
}

ScriptDriver::Json ScriptDriver::CmdState(std::string_view, const Args& args) {
    if (args.size() != 1)
        return Error("state takes no arguments");
    const GameProbe* game = Game();
    // Without a game the board is value-initialised, so it still prints as ten rows of ten zeros.
    const BoardIds board = game ? game->Board() : BoardIds{};
    Json state;
    state["frame"] = Clock::Instance().FrameCount();
    state["time"] = Clock::Instance().Time();
    state["level"] = game ? game->Level() : 0;
    state["score"] = game ? game->Score() : 0;
    state["goal"] = game ? game->Goal() : 0;
    state["playing"] = game ? game->Playing() : false;
    auto rows = Json::array();
    for (const auto& row : board)
        rows.push_back(Json(row));
    state["board"] = std::move(rows);
    // The UI manager may not exist yet; both lists are then empty instead of missing.
    UIMan* ui = UIMan::Existing();
    state["windows"] = ui ? Names(ui->Windows()) : Json::array();
    state["popups"] = ui ? Names(ui->Popups()) : Json::array();
    Json prefs = Json::object();
    for (const auto& [key, value] : storage::Prefs::Instance().All())
        prefs[key] = value;
    state["prefs"] = std::move(prefs);
    return state;
}

ScriptDriver::Json ScriptDriver::CmdTree(std::string_view, const Args& args) {
    if (args.size() > 2)
        return Error("tree takes at most one path");
    Node* node = args.size() == 2 ? ResolveNodePath(args[1]) : UiRoot();
    if (!node)
        return Error(args.size() == 2 ? "no node at " + Quoted(args[1]) : "no UI root yet");
    return Json{{"tree", NodeTree(*node)}};
}

ScriptDriver::Json ScriptDriver::CmdScreenshot(std::string_view, const Args& args) {
    // The size test refuses a bare ".png", while "a.png" passes. The comparison is case-sensitive,
    // so "a.PNG" is refused.
    if (args.size() != 2 || args[1].size() <= 4 || args[1].substr(args[1].size() - 4) != ".png")
        return Error("screenshot needs a FILE.png");
    const Screen& screen = Screen::Instance();
    DrawList list;
    // The picture is drawn afresh in software at the screen's size, so a headless run can take one
    // too. The overlay is appended after the scene so that it is drawn on top.
    _drawer.Build(list);
    AppendScreenOverlay(list);
    SoftRenderer renderer(screen.Width(), screen.Height());
    renderer.Draw(list);
    const auto shot = renderer.Capture();
    if (!shot || !SavePng(*shot, std::string(args[1])))
        return Error("screenshot could not be written");
    return Ok();
}

ScriptDriver::Json ScriptDriver::CmdLog(std::string_view, const Args& args) {
    if (args.size() != 2 || (args[1] != "on" && args[1] != "off"))
        return Error("log needs on or off");
    // The listener reads _logOn under this lock. Lines gathered before "log off" are not lost:
    // they go out ahead of this command's answer.
    std::lock_guard lock(_logMutex);
    _logOn = args[1] == "on";
    return Ok();
}

ScriptDriver::Json ScriptDriver::CmdHint(std::string_view, const Args& args) {
    if (args.size() != 1)
        return Error("hint takes no arguments");
    const GameProbe* game = Game();
    const auto cells = [](const std::vector<Cell>& list) {
        auto out = Json::array();
        for (const Cell c : list)
            out.push_back(Json::array({c.x, c.y}));
        return out;
    };
    if (!game)
        return Json{{"hint", Json::array()}, {"showing", Json::array()}};
    // "hint" is worked out from the colours on the board, while "showing" lists the balls bouncing
    // at this moment, so the two can differ. Cells are written column first, unlike the board in
    // state, which is indexed row first.
    return Json{{"hint", cells(LargestGroup(game->Board()))},
                {"showing", cells(game->ShowingHint())}};
}

// Steps frames until a condition holds or the limit is reached. The condition is tested before the
// first step, so one that already holds answers with 0 frames.
ScriptDriver::Json ScriptDriver::CmdUntil(std::string_view, const Args& args) {
    double limit = kDefaultUntilSeconds;
    if (args.size() < 2 || args.size() > 3 || (args.size() == 3 && !ParseSeconds(args[2], limit)))
        return Error("until needs a condition and at most a number of seconds");
    const std::string_view cond = args[1];
    std::function<bool()> holds;
    if (cond == "playing") {
        // Game() is asked again on each test, because the level controller may come into being
        // while the frames run.
        holds = [this] { return Game() && Game()->Playing(); };
    } else if (cond == "idle") {
        // No game counts as idle, so this holds at once when used before start-up has finished.
        holds = [this] { return !Game() || !Game()->Playing(); };
    } else if (cond == "tappable") {
        holds = [this] { return Game() && Game()->AcceptsTaps(); };
    } else if (cond == "nopopup") {
        holds = [] { return !UIMan::Existing() || UIMan::Existing()->Popups().empty(); };
    } else if (cond.starts_with("popup:") || cond.starts_with("window:")) {
        const bool popup = cond.starts_with("popup:");
        // The prefix lengths are those of "popup:" and "window:", colon included, so "popup:shop"
        // looks for a view named exactly "shop".
        std::string name(cond.substr(popup ? 6 : 7));
        holds = [popup, name] {
            UIMan* ui = UIMan::Existing();
            if (!ui)
                return false;
            const auto match = [&](const auto& list) {
                for (const auto& view : list) {
                    if (view->Name() == name)
                        return true;
                }
                return false;
            };
            return popup ? match(ui->Popups()) : match(ui->Windows());
        };
    } else {
        return Error("until knows playing, idle, tappable, nopopup, popup:NAME, window:NAME");
    }
    const Clock& clock = Clock::Instance();
    const double start = clock.Time();
    // With time scale 0 no game time passes, and a very slow scale hardly any: the limit then
    // also counts frames of the fixed step.
    const std::int64_t frameCap = HeadlessDriver::FrameBudget(limit);
    std::int64_t frames = 0;
    while (!holds()) {
        // The small tolerance absorbs rounding in the summed frame times: with a limit of 60, an
        // elapsed 59.9999999995 counts as reached instead of costing another frame. As the loop
        // tests the condition first, one that comes true on the last allowed frame still succeeds.
        const bool timeUp = clock.Time() - start >= limit - 1e-9;
        if (timeUp || frames >= frameCap)
            return Error("timed out: " + Quoted(cond) + " after " + std::to_string(frames) +
                         " frames");
        StepFrames(1);
        ++frames;
    }
    return Json{{"ok", true}, {"frames", frames}};
}

ScriptDriver::Json ScriptDriver::CmdPerf(std::string_view, const Args& args) {
    if (args.size() != 1)
        return Error("perf takes no arguments");
    // Measured from the process start handed to the constructor, so start-up is part of the
    // figure.
    const double wallMs =
        std::chrono::duration<double, std::milli>(SteadyClock::now() - _processStart).count();
    return Json{{"wall_ms", wallMs},
                {"cpu_ms", ProcessCpuSeconds() * 1000.0},
                {"peak_rss_kb", PeakRssKiB()},
                {"frame", Clock::Instance().FrameCount()}};
}

// Tells where a cell or node lies in screen pixels, without sending input or stepping a frame. Two
// numbers are read as a cell and a single word as a node path.
ScriptDriver::Json ScriptDriver::CmdPoint(std::string_view, const Args& args) {
    std::optional<Vec2> world;
    int x = 0, y = 0;
    if (args.size() == 3 && ParseNumber(args[1], x) && ParseNumber(args[2], y)) {
        if (x < 0 || x >= kBoardSize || y < 0 || y >= kBoardSize)
            return Error("point needs a column and a row, each 0 to 9, or a node path");
        const GameProbe* game = Game();
        // A missing game and a cell without a view end in the same error.
        world = game ? game->CellWorldPosition(x, y) : std::nullopt;
        if (!world)
            return Error("cell has no view");
    } else if (args.size() == 2) {
        const Node* node = ResolveNodePath(args[1]);
        if (!node)
            return Error("no node at " + Quoted(args[1]));
        world = WorldCentre(*node);
    } else {
        return Error("point needs a column and a row, each 0 to 9, or a node path");
    }
    const Screen& screen = Screen::Instance();
    const Vec2 pixel = screen.View().ToPixels(*world);
    return Json{
        {"x", pixel.x}, {"y", pixel.y}, {"width", screen.Width()}, {"height", screen.Height()}};
}

// Shows what a tap on the cell would meet without making it, which helps when a tap has no effect.
// "hit" is the node found at that point and "handler" the one that would take the click; either is
// null when there is none.
ScriptDriver::Json ScriptDriver::CmdPick(std::string_view, const Args& args) {
    int x = 0, y = 0;
    if (args.size() != 3 || !ParseNumber(args[1], x) || !ParseNumber(args[2], y) || x < 0 ||
        x >= kBoardSize || y < 0 || y >= kBoardSize) {
        return Error("pick needs a column and a row, each 0 to 9");
    }
    const GameProbe* game = Game();
    const auto position = game ? game->CellWorldPosition(x, y) : std::nullopt;
    if (!position)
        return Error("cell has no view");
    const auto path = [](const Node* n) { return n ? Json(n->Path()) : Json(nullptr); };
    const InputRouter& input = InputRouter::Instance();
    return Json{{"hit", path(input.HitTest(*position))},
                {"handler", path(input.HandlerAt(*position))}};
}

ScriptDriver::Json ScriptDriver::CmdProfile(std::string_view, const Args& args) {
    std::int64_t n = 0;
    const bool draw = args.size() == 3 && args[2] == "draw";
    // A third word other than "draw" is refused. Zero frames are refused as well, unlike in the
    // frames command, since there would be no costs to take a median of.
    if ((args.size() != 2 && !draw) || !ParseNumber(args[1], n) || n < 1 || n > kMaxFrames)
        return Error("profile needs a number of frames from 1 to 10000000, then draw or nothing");
    // The measured frames are real ones: the game moves on by n frames, just as with the frames
    // command.
    const FrameProfile p = ProfileFrames(n, draw ? &_drawer : nullptr);
    const auto costs = [](const FrameCosts& c) {
        return Json{{"median_ms", c.medianMs},
                    {"p90_ms", c.p90Ms},
                    {"max_ms", c.maxMs},
                    {"max_frame", c.maxFrame}};
    };
    return Json{{"frames", p.frames}, {"cpu", costs(p.cpu)}, {"wall", costs(p.wall)}};
}

}  // namespace bb::automation
