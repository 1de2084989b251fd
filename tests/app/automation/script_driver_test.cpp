/*
 * Runs a ScriptDriver one command at a time and checks the JSON lines it writes and what each
 * command did to the process. The game behind the driver is a fake whose fields a test sets, while
 * the scene, clock, input router, prefs and callback receivers are the real ones. Most tests go
 * through `Ask`, which expects one answer, or `Lines`, which also returns log lines; both collect
 * what the driver's writer puts into `written`. Script tests call `Run` on a stream instead. The
 * singletons outlive a test, so whatever it changes there must be put back by `TearDown` or by the
 * test itself.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/automation/script_driver.h"
#include "platform/device/reachability/reachability.h"
#include "platform/input/input_router.h"
#include "platform/log/log.h"
#include "platform/loop/clock.h"
#include "platform/loop/frame_loop.h"
#include "platform/render/canvas.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/button.h"
#include "platform/scene/graphic.h"
#include "platform/scene/node.h"
#include "platform/scene/pointer.h"
#include "platform/scene/scene.h"
#include "platform/scene/text.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "sdk/bridge/receivers.h"
#include "sdk/stub/busi_stub.h"

using namespace bb;
using namespace bb::automation;
using Json = nlohmann::json;

namespace {

// A game as the driver sees it; the test sets what it answers.
struct FakeGame final : GameProbe {
    bool ready = true;
    int level = 3, score = 15, goal = 4321;
    std::int64_t playingFromFrame = 0;  // playing once the clock has reached this frame
    bool taps = false;
    // Indexed row first, `board[y][x]`, with row 0 at the top: the cell (2, 3) is `board[3][2]`.
    // Zero cells form no group, so the default board has no hint.
    BoardIds board{};
    // World positions keyed {x, y}, the reverse of the board's index order. A cell left out has no
    // view, and `tap` and `point` on it answer an error.
    std::map<std::pair<int, int>, Vec2> cells;
    std::vector<Cell> showing;

    bool Ready() const override { return ready; }
    int Level() const override { return level; }
    int Score() const override { return score; }
    int Goal() const override { return goal; }
    // Tied to the frame count, so a test knows exactly how many frames a wait for play must take.
    bool Playing() const override { return Clock::Instance().FrameCount() >= playingFromFrame; }
    bool AcceptsTaps() const override { return taps; }
    BoardIds Board() const override { return board; }
    std::vector<Cell> ShowingHint() const override { return showing; }
    std::optional<Vec2> CellWorldPosition(int x, int y) const override {
        const auto it = cells.find({x, y});
        // The explicit optional gives both branches of the conditional one type; `nullopt` and a
        // bare Vec2 have none in common.
        return it == cells.end() ? std::nullopt : std::optional<Vec2>(it->second);
    }
};

// Records the app notices it receives.
class NoticeRecorder final : public Behaviour {
  public:
    const char* TypeName() const override { return "NoticeRecorder"; }
    // The tests add the recorder straight to a node and do not copy it, so there is nothing to
    // clone.
    std::shared_ptr<Component> Clone() const override { return nullptr; }
    // Borrowed from the test and dereferenced unchecked by the notices below, so it must be set
    // before the first one arrives.
    std::vector<std::string>* out = nullptr;

  protected:
    void OnApplicationPause(bool paused) override { out->push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { out->push_back(focused ? "focus" : "blur"); }
    void OnApplicationQuit() override { out->push_back("quit"); }
};

// Gives each test a new driver, fake game and empty data directory. Screen size, key listeners,
// phase hooks and callback receivers are not reset here; a test that registers a lambda over its
// own locals must remove it before it returns.
class DriverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bb_driver_test_XXXXXX").string();
        // `mkdtemp` replaces the X's in place, so the pattern has to be a writable string and
        // holds the real directory name afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        storage::SetDataDir(dir);
        // Must follow `SetDataDir`: the reload then reads the new empty directory and drops the
        // values the previous test left in memory.
        storage::Prefs::Reload();
        log::SetConsoleEnabled(false);
    }
    void TearDown() override {
        // Nodes a test created hang in the shared scene; left there, they could be found by path
        // or hit by a press in the next test.
        Scene::Instance().Clear();
        // Several tests change the scale, down to 0, and the clock is shared, so the next test
        // would otherwise count its frames at the wrong speed.
        Clock::Instance().SetTimeScale(1);
        std::filesystem::remove_all(dir);
    }

    // Runs one command; every line it wrote, parsed.
    std::vector<Json> Lines(const std::string& command) {
        // Drops the lines of earlier commands, so the result belongs to this command alone. The
        // raw text stays in `written` until the next call, which the key order check of `state`
        // uses.
        written.clear();
        driver.Execute(command);
        std::vector<Json> out;
        for (const auto& line : written)
            out.push_back(Json::parse(line));
        return out;
    }
    // Runs one command and returns its single answer.
    Json Ask(const std::string& command) {
        auto lines = Lines(command);
        EXPECT_EQ(lines.size(), 1u) << command;
        // The answer comes after any log lines, so the last line is the one to return even when
        // the count check above has failed. With no line at all the caller gets a JSON null.
        return lines.empty() ? Json() : lines.back();
    }

    // The node gets an Image because hit testing needs a graphic to land on. The parent keeps the
    // node alive, so the raw pointer holds until the scene is cleared.
    Node* Box(const char* name, Vec2 at, Node* parent) {
        auto n = Node::Create(name, parent);
        n->SetAnchoredPosition(at);
        n->SetSizeDelta({200, 100});
        n->AddComponent<Image>();
        return n.get();
    }

    std::filesystem::path dir;
    std::vector<std::string> written;
    // Declared before `driver`, whose initializer takes it; members are built in declaration
    // order. The test keeps its own pointer and can change the answers between commands.
    std::shared_ptr<FakeGame> game = std::make_shared<FakeGame>();
    ScriptDriver driver{[this](std::string_view line) { written.emplace_back(line); }, game};
};

}  // namespace

TEST_F(DriverTest, BadCommandsAnswerAnErrorAndTheScriptGoesOn) {
    // Covers wrong case, missing and surplus arguments, fractions, negative numbers, nan and inf,
    // a frame count one past ten million, and a column of 10 on a board whose columns run 0 to 9.
    // `tap hint` is here because the fake's board is empty and so has no group to tap.
    const char* bad[] = {
        "jump",
        "FRAMES 1",
        "frames",
        "frames -1",
        "frames 1.5",
        "frames 10000001",
        "frames 1 2",
        "seconds",
        "seconds -1",
        "seconds nan",
        "seconds inf",
        "tap 1",
        "tap hint",
        "profile",
        "profile 0",
        "profile 5 fast",
        "tap 10 0",
        "tap 0 -1",
        "tap a b",
        "focus maybe",
        "focus",
        "log loud",
        "screenshot a.jpg",
        "screenshot .png",
        "tree a b",
        "pause now",
        "quit now",
        "state all",
        "click",
        "click nowhere/btn",
        "until",
        "until sunrise",
        "until playing x",
        "until playing -1",
        "stub DebugWXBind",
        "stub NoSuchSetting 1",
        "stub DebugWithdraw3Limit many",
        "sdk",
        "key",
        "key f1",
        "key Enter",
        "key enter space",
    };
    for (const char* command : bad) {
        const Json answer = Ask(command);
        // An assert, because the next line indexes the constant answer by this key, which nlohmann
        // does not allow for a missing one.
        ASSERT_TRUE(answer.contains("error")) << command << " -> " << answer.dump();
        EXPECT_TRUE(answer["error"].is_string()) << command;
        EXPECT_FALSE(answer.contains("ok")) << command;
    }
    // After the whole table a good command must still work and advance the clock by exactly its
    // two frames.
    const auto before = Clock::Instance().FrameCount();
    EXPECT_EQ(Ask("frames 2"), Json({{"ok", true}}));
    EXPECT_EQ(Clock::Instance().FrameCount(), before + 2);
}

TEST_F(DriverTest, CommentsAndBlankLinesAreNotCommands) {
    // Six lines, of which two are commands. The carriage return after `frames 1` must not become
    // part of its argument, and a comment may be indented.
    std::istringstream script("# a comment\n\n   \nframes 1\r\n  # indented comment\nstate\n");
    driver.Run(script);
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(Json::parse(written[0]), Json({{"ok", true}}));
    EXPECT_TRUE(Json::parse(written[1]).contains("board"));
}

TEST_F(DriverTest, FramesAndSecondsAdvanceTheFixedStepClock) {
    struct Case {
        float scale;
        const char* command;
        std::int64_t frames;
    };
    // `frames` counts frames whatever the scale, `seconds` counts game time. At scale 1, 0.5 s
    // takes 0.5 * 60 = 30 frames; at scale 2 each frame is worth 1/30 s, so 1 s takes 30 as well.
    const Case cases[] = {
        {1, "frames 0", 0},   {1, "frames 3", 3},  {1, "seconds 0.5", 30},
        {2, "seconds 1", 30}, {1, "seconds 0", 0},
    };
    for (const auto& c : cases) {
        Clock::Instance().SetTimeScale(c.scale);
        FrameLoop::Instance().Step(0);  // the scale takes effect from the next frame
        // Read after the `Step(0)` above, so that call cannot add to the difference.
        const auto before = Clock::Instance().FrameCount();
        EXPECT_EQ(Ask(c.command), Json({{"ok", true}})) << c.command;
        EXPECT_EQ(Clock::Instance().FrameCount() - before, c.frames) << c.command;
    }
}

// The wall clock moves with the frames by their real step whatever the time scale: a deadline
// 10 s away passes after 600 frames at --time-scale 10 too, not after 60.
TEST_F(DriverTest, TheWallClockMovesByTheFramesUnscaledStep) {
    // Scale 0 is the sharpest case: game time stands still, yet 60 frames of 1/60 s still move the
    // wall clock by 1000 ms.
    for (const float scale : {1.0f, 10.0f, 0.5f, 0.0f}) {
        SCOPED_TRACE(scale);
        Clock::Instance().SetTimeScale(scale);
        FrameLoop::Instance().Step(0);
        const auto before = Ask("clock")["unix_ms"].get<std::int64_t>();
        EXPECT_EQ(Ask("frames 60"), Json({{"ok", true}}));
        const auto after = Ask("clock")["unix_ms"].get<std::int64_t>();
        // One millisecond of slack, since `unix_ms` is a whole number and both readings may be
        // rounded.
        EXPECT_NEAR(static_cast<double>(after - before), 1000.0, 1.0);
    }
}

TEST_F(DriverTest, NetworkForcesReachabilityAndAutoGivesTheDevicesOwnBack) {
    // Taken from the machine's own interfaces, so the `auto` cases hold on a host with or without
    // a network.
    const bool device = reachability::AnyReachable(reachability::SystemInterfaces());
    struct Case {
        const char* command;
        std::optional<bool> forced;
        bool reachable;
    };
    // The order matters: `auto` comes once after `off` and once after `on`, so it has to undo
    // either setting. The last case also leaves nothing forced for the check below and for later
    // tests.
    const Case cases[] = {
        {"network off", false, false},
        {"network auto", std::nullopt, device},
        {"network on", true, true},
        {"network auto", std::nullopt, device},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Ask(c.command), Json({{"ok", true}})) << c.command;
        EXPECT_EQ(reachability::Forced(), c.forced) << c.command;
        EXPECT_EQ(reachability::IsInternetReachable(), c.reachable) << c.command;
    }
    EXPECT_TRUE(Ask("network maybe").contains("error"));
    // The refused word left the state of the last good command in place.
    EXPECT_EQ(reachability::Forced(), std::nullopt);
}

TEST_F(DriverTest, LogLinesComeBeforeTheAnswerOfTheirCommandInOrder) {
    int tick = 0;
    // Logs one line in each frame's update, which makes the order of log lines and frames visible.
    // Tick 1 passes while logging is off, so the first line reported later is tick 2.
    const int hook = FrameLoop::Instance().AddPhaseHook(Phase::Update, [&] {
        ++tick;
        log::Info("<color=orange>--- tick {}</color>", tick);
    });
    EXPECT_EQ(Lines("frames 1").size(), 1u);  // off: the answer only
    EXPECT_EQ(Ask("log on"), Json({{"ok", true}}));
    const auto lines = Lines("frames 2");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], Json({{"log", "<color=orange>--- tick 2</color>"}}));
    EXPECT_EQ(lines[1], Json({{"log", "<color=orange>--- tick 3</color>"}}));
    EXPECT_EQ(lines[2], Json({{"ok", true}}));
    // An unknown command logs nothing of its own; the next answer carries no stale lines.
    EXPECT_EQ(Lines("nonsense").size(), 1u);
    EXPECT_EQ(Ask("log off"), Json({{"ok", true}}));
    EXPECT_EQ(Lines("frames 1").size(), 1u);
    // The hook refers to the local `tick`, so it must be gone before the test returns.
    FrameLoop::Instance().RemovePhaseHook(hook);
}

TEST_F(DriverTest, TreeShowsFlagsAndExactTexts) {
    auto menu = Node::Create("menu");
    auto title = Node::Create("title", menu.get());
    // The markup has to come back unchanged, tags included, and not as the text the player sees.
    title->AddComponent<Text>()->SetText("<color=#FB7E3D>第1关</color>");
    auto hidden = Node::Create("hidden", menu.get());
    // Active in itself but below an inactive parent. This separates the two flags: `active` is the
    // node's own setting, `visible` also depends on its ancestors.
    Node::Create("deep", hidden.get());
    hidden->SetActive(false);

    const Json tree = Ask("tree menu")["tree"];
    EXPECT_EQ(tree["name"], "menu");
    EXPECT_EQ(tree["active"], true);
    EXPECT_EQ(tree["visible"], true);
    // A node without a Text component has no `text` key at all, rather than an empty one.
    EXPECT_FALSE(tree.contains("text"));
    ASSERT_EQ(tree["children"].size(), 2u);
    EXPECT_EQ(tree["children"][0]["text"], "<color=#FB7E3D>第1关</color>");
    const Json& h = tree["children"][1];
    EXPECT_EQ(h["active"], false);
    EXPECT_EQ(h["children"][0]["name"], "deep");
    EXPECT_EQ(h["children"][0]["active"], true);
    EXPECT_EQ(h["children"][0]["visible"], false);

    // A leaf still carries `children`, as an empty array, so a reader need not test for the key.
    EXPECT_EQ(Ask("tree menu/hidden/deep")["tree"]["children"], Json::array());
    EXPECT_TRUE(Ask("tree menu/missing").contains("error"));
    EXPECT_TRUE(Ask("tree").contains("error"));  // no UI manager in this test
}

TEST_F(DriverTest, ClickReachesOnlyAnActiveInteractableUncoveredButton) {
    struct Case {
        const char* label;
        const char* path;
        std::function<void(Node* root, Button* button)> setUp;
        bool clicked;
    };
    const Case cases[] = {
        {"plain", "root/btn", [](Node*, Button*) {}, true},
        {"leading slash", "/root/btn", [](Node*, Button*) {}, true},
        {"inactive", "root/btn", [](Node*, Button* b) { b->GetNode()->SetActive(false); }, false},
        {"not interactable", "root/btn", [](Node*, Button* b) { b->SetInteractable(false); },
         false},
        {"covered by a later image", "root/btn",
         [this](Node* root, Button*) {
             // Added after the button under the same parent, so it lies above it and takes the hit
             // that the button would have had.
             Box("cover", {0, 0}, root);
         },
         false},
        {"no button on the node", "root", [](Node*, Button*) {}, false},
        {"missing", "root/nothing", [](Node*, Button*) {}, false},
    };
    for (const auto& c : cases) {
        auto root = Node::Create("root");
        root->SetSizeDelta({1080, 1920});
        int clicks = 0;
        Button* button = Box("btn", {100, 0}, root.get())->AddComponent<Button>();
        button->AddListener([&] { ++clicks; });
        // Runs once the button exists, so a case can change it or place something over it.
        c.setUp(root.get(), button);
        const Json answer = Ask(std::string("click ") + c.path);
        // The answer and the counter are checked together: an `ok` needs exactly one click, an
        // error none.
        EXPECT_EQ(answer.contains("ok"), c.clicked) << c.label << " " << answer.dump();
        EXPECT_EQ(clicks, c.clicked ? 1 : 0) << c.label;
        // Removes this round's tree before the next one is built, so `root/btn` names the new
        // button, and drops the listener that refers to this round's `clicks`.
        Scene::Instance().Clear();
    }
}

TEST_F(DriverTest, TapPressesTheCellThroughHitTesting) {
    auto root = Node::Create("root");
    root->SetSizeDelta({1080, 1920});
    Node* ball = Box("t_2_3", {-300, 200}, root.get());
    std::vector<Vec2> presses;
    ball->AddComponent<Clickable>()->onPointerDown = [&](const PointerEvent& e) {
        presses.push_back(e.position);
    };
    // Equal to the ball's position on purpose. The driver learns from the game where a cell is and
    // presses there; the press reaches the ball only through hit testing.
    game->cells[{2, 3}] = {-300, 200};
    game->cells[{4, 4}] = {400, -900};  // nothing is there

    const auto before = Clock::Instance().FrameCount();
    EXPECT_EQ(Ask("tap 2 3"), Json({{"ok", true}}));
    EXPECT_EQ(Clock::Instance().FrameCount(), before + 1);  // the press is dispatched in a frame
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_FLOAT_EQ(presses[0].x, -300);
    EXPECT_FLOAT_EQ(presses[0].y, 200);

    EXPECT_EQ(Ask("pick 2 3"), Json({{"hit", "root/t_2_3"}, {"handler", "root/t_2_3"}}));
    // The root spans this point but has no graphic, so neither a hit nor a handler is found.
    EXPECT_EQ(Ask("pick 4 4"), Json({{"hit", nullptr}, {"handler", nullptr}}));
    EXPECT_EQ(Ask("tap 4 4"), Json({{"ok", true}}));  // a press on nothing is still a press
    game->board[3][2] = game->board[3][3] = 6;        // the only group starts at (2, 3)
    // The group is (2, 3) and (3, 3), and only the first has a position in `cells`. The tap must
    // therefore go to the group's first cell, which gives the ball its second press.
    EXPECT_EQ(Ask("tap hint"), Json({{"ok", true}}));
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_TRUE(Ask("tap 5 5").contains("error"));  // no view for that cell
    // The board and the cell positions are still filled in, so the errors below can come only from
    // the game not being ready.
    game->ready = false;
    EXPECT_TRUE(Ask("tap 2 3").contains("error"));
    EXPECT_TRUE(Ask("tap hint").contains("error"));
    // Still two: the tap on the empty spot and the refused ones never reached the ball.
    EXPECT_EQ(presses.size(), 2u);
}

// A press from outside the game (the browser's pointer at the answered pixel) reaches what
// `point` names, at any screen size.
TEST_F(DriverTest, PointAnswersWherePressesFromOutsideLand) {
    auto root = Node::Create("root");
    root->SetSizeDelta({1080, 1920});
    // World units run up from the bottom: the ball shows above the button, whatever the
    // screen's size.
    int clicks = 0;
    Button* button = Box("btn", {800, 300}, root.get())->AddComponent<Button>();
    button->AddListener([&] { ++clicks; });
    Node* ball = Box("t_1_2", {300, 1500}, root.get());
    int balls = 0;
    ball->AddComponent<Clickable>()->onPointerDown = [&](const PointerEvent&) { ++balls; };
    game->cells[{1, 2}] = {300, 1500};
    // Plays the outside pointer: it queues raw pixels on the router without the driver. Down and
    // up are both queued before one step, and that single frame must yield the click.
    const auto pressAt = [](const Json& at) {
        const Vec2 pixel{at["x"].get<float>(), at["y"].get<float>()};
        InputRouter::Instance().QueuePointerPixels(PointerAction::Down, pixel);
        InputRouter::Instance().QueuePointerPixels(PointerAction::Up, pixel);
        FrameLoop::Instance().Step(1.0 / 60);
    };
    // The first two sizes share one aspect ratio, 0.5625; 720 x 1560 is narrower at about 0.46, so
    // a mapping that merely scales by the width would be caught there.
    for (const auto& [w, h] : {std::pair{1080, 1920}, std::pair{540, 960}, std::pair{720, 1560}}) {
        Screen::Instance().SetSize(w, h);
        // This is the JSON answer and hides the Button pointer of the same name for the rest of
        // the loop.
        const Json button = Ask("point root/btn");
        const Json cell = Ask("point 1 2");
        for (const Json& at : {button, cell}) {
            EXPECT_EQ(at["width"], w);
            EXPECT_EQ(at["height"], h);
        }
        // Pixel rows count down from the top while world units count up. The ball at world y 1500
        // is above the button at 300 and so has the smaller pixel y.
        EXPECT_LT(cell["y"].get<float>(), button["y"].get<float>()) << w;
        EXPECT_LT(cell["x"].get<float>(), button["x"].get<float>()) << w;
        pressAt(button);
        pressAt(cell);
    }
    // One press for each of the three screen sizes, on the button and on the ball alike.
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(balls, 3);
    for (const char* wrong : {"point", "point 1", "point 10 2", "point -1 0", "point 5 5",
                              "point root/nothing", "point a b c"})
        EXPECT_TRUE(Ask(wrong).contains("error")) << wrong;
    game->ready = false;
    EXPECT_TRUE(Ask("point 1 2").contains("error"));
    // `TearDown` does not touch the screen size, so the test sets the design size again itself.
    Screen::Instance().SetSize(1080, 1920);
}

TEST_F(DriverTest, KeyPressesReachKeyListenersAndTheBackHandlerInTheirFrame) {
    std::vector<Key> keys;
    InputRouter& input = InputRouter::Instance();
    // The router is shared by the whole process; queued input or a quit request from an earlier
    // test would spoil the checks below.
    input.Reset();
    input.ClearQuitRequest();
    const int id = input.AddKeyListener([&](Key k) { keys.push_back(k); });
    int backs = 0;
    // Returning true tells the router that the key was used, so no quit is requested. Counting in
    // the same expression shows how often the handler was asked.
    input.SetBackHandler([&] { return ++backs > 0; });  // always something to go back from
    const std::pair<const char*, Key> cases[] = {
        {"key enter", Key::Enter}, {"key space", Key::Space}, {"key tab", Key::Tab},
        {"key left", Key::Left},   {"key right", Key::Right}, {"key up", Key::Up},
        {"key down", Key::Down},   {"key back", Key::Back},   {"key escape", Key::Escape},
    };
    for (const auto& [command, key] : cases) {
        keys.clear();
        const auto before = Clock::Instance().FrameCount();
        EXPECT_EQ(Ask(command), Json({{"ok", true}})) << command;
        EXPECT_EQ(Clock::Instance().FrameCount(), before + 1) << command;
        EXPECT_EQ(keys, std::vector<Key>{key}) << command;
    }
    // `back` and `escape` both reach the back handler, while the listener still sees them as two
    // different keys.
    EXPECT_EQ(backs, 2);
    EXPECT_FALSE(input.QuitRequested());

    input.SetBackHandler(nullptr);  // nothing to go back from: the back key asks to quit
    EXPECT_EQ(Ask("key back"), Json({{"ok", true}}));
    EXPECT_TRUE(input.QuitRequested());
    input.ClearQuitRequest();
    // The listener refers to the local `keys` and must not outlive it.
    input.RemoveKeyListener(id);
}

TEST_F(DriverTest, StateReportsGameClockAndPrefs) {
    game->board[0][9] = 7;  // top row, right column
    game->board[9][0] = 2;
    game->playingFromFrame = 0;
    storage::Prefs::Instance().SetInt("has_show_guide_money", 1);
    // Moves the clock, so the frame and time compared below are not just their starting values.
    Ask("frames 4");
    const Json s = Ask("state");
    const char* keys[] = {"frame",   "time",  "level",   "score",  "goal",
                          "playing", "board", "windows", "popups", "prefs"};
    // The plain JSON type sorts its keys, so the written order is lost in `s`. The raw line is
    // parsed again with the type that keeps it, before another command replaces `written`.
    const auto ordered = nlohmann::ordered_json::parse(written.back());
    std::vector<std::string> order;
    for (auto it = ordered.begin(); it != ordered.end(); ++it)
        order.push_back(it.key());
    EXPECT_EQ(order, std::vector<std::string>(std::begin(keys), std::end(keys)));
    EXPECT_EQ(s["frame"], Clock::Instance().FrameCount());
    EXPECT_DOUBLE_EQ(s["time"].get<double>(), Clock::Instance().Time());
    EXPECT_EQ(s["level"], 3);
    EXPECT_EQ(s["score"], 15);
    EXPECT_EQ(s["goal"], 4321);
    EXPECT_EQ(s["playing"], true);
    ASSERT_EQ(s["board"].size(), 10u);
    EXPECT_EQ(s["board"][0][9], 7);
    EXPECT_EQ(s["board"][9][0], 2);
    EXPECT_EQ(s["windows"], Json::array());
    EXPECT_EQ(s["popups"], Json::array());
    EXPECT_EQ(s["prefs"]["has_show_guide_money"], 1);

    game->ready = false;  // before the game exists: zeros
    // The fake still holds level 3 and a 7 in this corner, so the zeros show that its values are
    // not reported until it is ready.
    const Json empty = Ask("state");
    EXPECT_EQ(empty["level"], 0);
    EXPECT_EQ(empty["playing"], false);
    EXPECT_EQ(empty["board"][0][9], 0);
}

TEST_F(DriverTest, SdkDeliversTheRestOfTheLineVerbatim) {
    std::vector<std::string> received;
    CallbackReceivers::Register(kSdkCallbackReceiver,
                                [&](const std::string& text) { received.push_back(text); });
    // The double space and the non-ASCII character must survive, which they would not if the
    // driver parsed the JSON and wrote it out again.
    EXPECT_EQ(Ask(R"(sdk {"action": "sync_amount",  "data": "1.50 元"})"), Json({{"ok", true}}));
    EXPECT_EQ(Ask("sdk not json at all"), Json({{"ok", true}}));  // the game judges the text
    EXPECT_EQ(received,
              (std::vector<std::string>{R"({"action": "sync_amount",  "data": "1.50 元"})",
                                        "not json at all"}));
    CallbackReceivers::Unregister(kSdkCallbackReceiver);
    // With the receiver gone there is nobody to deliver to, and that is an error even though the
    // text is fine.
    EXPECT_TRUE(Ask("sdk {}").contains("error"));
}

TEST_F(DriverTest, StubSetsDebugSettingsByName) {
    struct Case {
        const char* command;
        const char* name;
        const char* value;
    };
    // Spaces around the value are dropped, as in `12.5`, but those inside it are kept, so `6 6 6`
    // arrives as one value.
    const Case cases[] = {
        {"stub DebugWXBind true", "DebugWXBind", "true"},
        {"stub DebugWithdraw3Limit 7", "DebugWithdraw3Limit", "7"},
        {"stub DebugWithdrawPopValue1   12.5 ", "DebugWithdrawPopValue1", "12.5"},
        {"stub DebugVidadeAmount 6 6 6", "DebugVidadeAmount", "6 6 6"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Ask(c.command), Json({{"ok", true}})) << c.command;
        EXPECT_EQ(TamselBusiSDKStub::GetSetting(c.name), c.value) << c.command;
    }
}

TEST_F(DriverTest, RefusedCommandsDoNothingAndSayWhy) {
    std::vector<std::string> received;
    CallbackReceivers::Register(kSdkCallbackReceiver,
                                [&](const std::string& text) { received.push_back(text); });
    int added = 0;
    // A command added from outside, to show that `Refuse` stops it in the same way as the built-in
    // ones.
    driver.AddCommand("option", [&](std::string_view, const ScriptDriver::Args&) {
        ++added;
        return Json{{"ok", true}};
    });
    // Set to the opposite of what the refused command asks for, so a change that slipped through
    // would show.
    TamselBusiSDKStub::SetSetting("DebugWXBind", "false");
    for (const char* name : {"sdk", "stub", "option"})
        driver.Refuse(name, "not here");
    EXPECT_EQ(Ask(R"(sdk {"action":"sync_amount"})"), Json({{"error", "sdk: not here"}}));
    EXPECT_EQ(Ask("stub DebugWXBind true"), Json({{"error", "stub: not here"}}));
    EXPECT_EQ(Ask("option DebugGameWin"), Json({{"error", "option: not here"}}));
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(TamselBusiSDKStub::GetSetting("DebugWXBind"), "false");
    EXPECT_EQ(added, 0);
    // What is not refused still runs.
    EXPECT_EQ(Ask("frames 2"), Json({{"ok", true}}));
    EXPECT_TRUE(Ask("state").contains("frame"));
    CallbackReceivers::Unregister(kSdkCallbackReceiver);
}

TEST_F(DriverTest, AppNoticesReachBehavioursAndQuitEndsTheScript) {
    std::vector<std::string> notices;
    Node::Create("app")->AddComponent<NoticeRecorder>()->out = &notices;
    for (const char* command : {"pause", "resume", "focus false", "focus true"})
        EXPECT_EQ(Ask(command), Json({{"ok", true}})) << command;
    // The data directory is new and the four notices above stored nothing, so the key set next is
    // the only one.
    EXPECT_TRUE(storage::Prefs::Instance().All().empty());
    // Gives the quit something to write; the file check below depends on it.
    storage::Prefs::Instance().SetInt("k", 1);

    std::istringstream script("quit\nframes 1\n");
    written.clear();
    // True means the script ended with `quit`; running out of input gives false, as the next test
    // shows.
    EXPECT_TRUE(driver.Run(script));
    EXPECT_EQ(written.size(), 1u);  // the line after quit is not read
    EXPECT_EQ(notices, (std::vector<std::string>{"pause", "resume", "blur", "focus", "quit"}));
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.json"));  // quit flushed the prefs
    // After the quit a command is turned away with false, yet it still writes an error line, so
    // whoever sent it is not left waiting.
    EXPECT_FALSE(driver.Execute("frames 1"));
    EXPECT_TRUE(Json::parse(written.back()).contains("error"));
    driver.EndSession();  // quit already ran: no second notice
    EXPECT_EQ(std::count(notices.begin(), notices.end(), "quit"), 1);
}

TEST_F(DriverTest, EndOfInputGivesOneQuitNoticeWithoutAnAnswer) {
    std::vector<std::string> notices;
    Node::Create("app")->AddComponent<NoticeRecorder>()->out = &notices;
    std::istringstream script("frames 1\n");
    // The end of the input does not close the session by itself; the caller does that with
    // `EndSession`. The second call must do nothing, which leaves one notice.
    EXPECT_FALSE(driver.Run(script));
    driver.EndSession();
    driver.EndSession();
    EXPECT_EQ(notices, std::vector<std::string>{"quit"});
    // The single line is the answer to `frames 1`; ending the session writes none.
    EXPECT_EQ(written.size(), 1u);
}

TEST_F(DriverTest, UntilRunsFramesUntilTheConditionHolds) {
    // Play starts five frames from now. `until idle` must use no frame, or the count of 5 in the
    // next check would come out smaller.
    game->playingFromFrame = Clock::Instance().FrameCount() + 5;
    EXPECT_EQ(Ask("until idle"), Json({{"ok", true}, {"frames", 0}}));
    EXPECT_EQ(Ask("until playing"), Json({{"ok", true}, {"frames", 5}}));
    EXPECT_EQ(Ask("until playing"), Json({{"ok", true}, {"frames", 0}}));
    EXPECT_EQ(Ask("until nopopup"), Json({{"ok", true}, {"frames", 0}}));

    const auto before = Clock::Instance().FrameCount();
    // The fake keeps refusing taps, so the wait can end only at its limit: 0.1 s * 60 = 6 frames.
    const Json late = Ask("until tappable 0.1");
    ASSERT_TRUE(late.contains("error"));
    EXPECT_EQ(Clock::Instance().FrameCount() - before, 6);  // 0.1 s of 1/60 s frames

    Clock::Instance().SetTimeScale(0);  // frozen game time: the limit counts fixed-step frames
    EXPECT_TRUE(Ask("until popup:popup_guide_money 0.5").contains("error"));
}

TEST_F(DriverTest, HintNamesTheLargestGroup) {
    // A board of zeros offers no group, and the answer is an empty list rather than an error.
    EXPECT_EQ(Ask("hint"), Json({{"hint", Json::array()}, {"showing", Json::array()}}));
    game->showing = {{0, 9}, {1, 9}};
    // Three touching cells, (0, 9), (1, 9) and (1, 8), against a pair of fives in the top row; the
    // larger group must win.
    game->board[9][0] = game->board[9][1] = game->board[8][1] = 3;
    game->board[0][0] = game->board[0][1] = 5;
    const Json hint = Ask("hint")["hint"];
    ASSERT_EQ(hint.size(), 3u);
    for (const auto& cell : hint)
        EXPECT_EQ(game->board[cell[1].get<int>()][cell[0].get<int>()], 3) << cell.dump();
    EXPECT_EQ(Ask("hint")["showing"], Json::parse("[[0, 9], [1, 9]]"));
}

TEST_F(DriverTest, ScreenshotWritesAPngOfTheScreenSize) {
    Screen::Instance().SetSize(64, 96);
    auto root = Node::Create("root");
    Box("box", {0, 0}, root.get());
    const auto file = dir / "shot.png";
    EXPECT_EQ(Ask("screenshot " + file.string()), Json({{"ok", true}}));
    std::ifstream png(file, std::ios::binary);
    // A PNG starts with an 8-byte signature, then the header chunk's 4-byte length and 4-byte
    // type. The width therefore sits at byte 16 and the height at byte 20, and 24 bytes reach past
    // both.
    std::vector<unsigned char> head(24);
    png.read(reinterpret_cast<char*>(head.data()), 24);
    ASSERT_TRUE(png.good());
    EXPECT_EQ(std::vector<unsigned char>(head.begin(), head.begin() + 8),
              (std::vector<unsigned char>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}));
    // PNG stores its integers with the high byte first, so they are put together by hand instead
    // of being copied in the machine's own order.
    const auto be32 = [&](int at) {
        return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3];
    };
    EXPECT_EQ(be32(16), 64);
    EXPECT_EQ(be32(20), 96);
    // A missing directory is reported, not created.
    EXPECT_TRUE(Ask("screenshot " + (dir / "no/such/dir/shot.png").string()).contains("error"));
}

TEST_F(DriverTest, ProfileTimesEachFrame) {
    Screen::Instance().SetSize(64, 64);
    // Drawing may change the times but not the frame count: both forms advance the clock by
    // exactly three.
    for (const char* command : {"profile 3", "profile 3 draw"}) {
        const auto before = Clock::Instance().FrameCount();
        const Json p = Ask(command);
        EXPECT_EQ(p["frames"], 3) << command;
        EXPECT_EQ(Clock::Instance().FrameCount(), before + 3) << command;
        for (const char* clock : {"cpu", "wall"}) {
            const Json& c = p[clock];
            // Times differ from run to run and from machine to machine, so only the order median,
            // p90, max can be checked.
            EXPECT_LE(c["median_ms"].get<double>(), c["p90_ms"].get<double>()) << command;
            EXPECT_LE(c["p90_ms"].get<double>(), c["max_ms"].get<double>()) << command;
            // `max_frame` is a number on the game clock, not an index into the run: starting from
            // frame 100 it must be 101, 102 or 103.
            EXPECT_GT(c["max_frame"].get<std::int64_t>(), before) << command;
            EXPECT_LE(c["max_frame"].get<std::int64_t>(), before + 3) << command;
        }
    }
}

TEST_F(DriverTest, PerfReportsProcessCosts) {
    const Json perf = Ask("perf");
    // Costs depend on the machine, so it is enough that each one is above zero.
    EXPECT_GT(perf["wall_ms"].get<double>(), 0);
    EXPECT_GT(perf["cpu_ms"].get<double>(), 0);
    EXPECT_GT(perf["peak_rss_kb"].get<std::int64_t>(), 0);
    EXPECT_EQ(perf["frame"], Clock::Instance().FrameCount());
}

// A scale far below the slowest the command line allows (set by the game itself, say) must
// not make a wait for game time endless: the frames a wait may take are bounded too.
TEST_F(DriverTest, WaitsForGameTimeEndAtATinyTimeScale) {
    // A frame count that is out of reach, so `until playing` can end only at its limit.
    game->playingFromFrame = std::numeric_limits<std::int64_t>::max();
    for (const char* command : {"seconds 0.5", "until playing 0.5"}) {
        SCOPED_TRACE(command);
        // At this scale half a second of game time would take 0.5 * 60 * 1,000,000 = 30 million
        // frames.
        Clock::Instance().SetTimeScale(1e-6f);
        FrameLoop::Instance().Step(0);
        const auto before = Clock::Instance().FrameCount();
        // The answer is ignored, since this test is about how many frames the wait takes and not
        // how it reports its end.
        Ask(command);
        // 0.5 s at the slowest allowed scale (0.01) is 3000 frames of 1/60 s.
        EXPECT_LE(Clock::Instance().FrameCount() - before, 3002);
        // The lower bound keeps the cap from cutting waits too short: 30 frames is what 0.5 s
        // takes at normal speed.
        EXPECT_GE(Clock::Instance().FrameCount() - before, 30);
    }
}

// An error names at most the first 80 characters of what it quotes.
TEST_F(DriverTest, ErrorsQuoteAtMostEightyCharactersOfTheLine) {
    const std::string longWord(5000, 'x');
    // The 80th character is the first 关, which takes three bytes in UTF-8. A limit counted in
    // bytes would cut it in the middle and leave invalid text in the JSON.
    const std::string wide = std::string(79, 'a') + "关关关关";
    for (const std::string& line :
         {longWord, "click " + longWord, "tree " + longWord, "stub " + longWord + " 1",
          "until popup:" + longWord + " 0", wide}) {
        const Json answer = Ask(line);
        ASSERT_TRUE(answer.contains("error")) << line.substr(0, 40);
        const std::string why = answer["error"];
        // Counts bytes: up to 80 quoted characters plus the wording around them, far below the
        // 5000 that were sent.
        EXPECT_LT(why.size(), 160u) << why;
        EXPECT_EQ(why.find(std::string(81, 'x')), std::string::npos) << why;
    }
    const std::string wideWhy = Ask(wide)["error"];
    // 79 letters and one whole 关 make 80 characters; the dots mark that something was left out.
    EXPECT_NE(wideWhy.find(std::string(79, 'a') + "关..."), std::string::npos) << wideWhy;
    // A short word is quoted in full, without the dots.
    EXPECT_EQ(Ask("jump")["error"], "unknown command 'jump'");
}
