// The debug options and their panel in the booted game: the automation's options and option
// commands, what the options change in play, and the panel as a tester meets it (drawn with
// its Chinese labels, taking the pointer over it, closed by Escape first).
#include <SDL_image.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>
#include <functional>
#include <optional>

#include "../game_fixture.h"
#include "../screen_picture.h"
#include "app/automation/debug/option_commands.h"
#include "debug/options/debug_options.h"
#include "debug/panel/debug_panel.h"
#include "platform/input/input_router.h"
#include "platform/tween/tween.h"
#include "player/user_man.h"
#include "sdk/core/tamsel_sdk.h"
#include "sdk/stub/busi_stub.h"

namespace bb::e2e {
namespace {

using Stub = TamselBusiSDKStub;

// Plays the booted game inside the test process, so a test can send driver commands and also read
// the state behind them directly from the singletons and the stub's statics. Options are changed
// by the "option" command or by a click on the panel itself, aimed at the place where a label's
// glyph was found in ImGui's vertex data. Keys and pointer events are only queued, so frames have
// to run before their effect can be checked. For the same reason the panel must be open and drawn
// before a glyph can be located.
const std::string kFlowerText =
    "window_main_view/flower_progress/hud_flower_progress/root/txt_progress";

class DebugPanelTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Registered before any boot, which lets a test see "options" refused while the game has
        // not loaded.
        automation::AddOptionCommands(Driver());
    }
    // Called by each test rather than by SetUp, because one of them first needs the game in its
    // unloaded state.
    void BootToPlay() {
        Boot();
        DebugPanel::Instance().Install();
        PlayUntilTappable();
    }
    void Press(Key key) {
        InputRouter::Instance().QueueKey(key);
        Must("frames 1");
    }
    // F1 toggles the panel, so this expects it to be closed: with the panel already open it would
    // hide it and fail. The ASSERT leaves only this helper; the calling test carries on.
    void OpenPanel() {
        Press(Key::F1);
        ASSERT_TRUE(DebugPanel::Instance().Showing());
    }
    // A pointer press and release at `pixel` (origin top-left), then the frames ImGui takes to
    // see both.
    void ClickPixel(Vec2 pixel) {
        InputRouter::Instance().QueuePointerPixels(PointerAction::Down, pixel);
        InputRouter::Instance().QueuePointerPixels(PointerAction::Up, pixel);
        Must("frames 3");
    }
    Json Options() { return Must("options")["options"]; }
    Json OptionValue(const std::string& name) {
        for (const Json& o : Options()) {
            if (o["name"] == name)
                return o["value"];
        }
        // A text no option is expected to hold, so a wrong name shows up as a failed comparison
        // instead of an exception.
        return "<missing>";
    }
    std::string TextAt(const std::string& path) {
        const Json node = Must("tree " + path)["tree"];
        return node.value("text", "<no text>");
    }
    std::string Shot(const std::string& name) {
        const std::string file = (DataDir() / name).string();
        Must("screenshot " + file);
        return file;
    }
};

// Where the panel drew the glyph of `codepoint` in its last frame: screen pixel rectangles.
std::vector<Rect> GlyphQuads(ImWchar codepoint) {
    std::vector<Rect> quads;
    ImDrawData* data = DebugPanel::Instance().DrawData();
    // The lookup without fallback gives null for a glyph the font lacks, where the plain one would
    // give the replacement glyph and match the wrong quads.
    const ImFontGlyph* glyph = ImGui::GetFont()->FindGlyphNoFallback(codepoint);
    if (!data || !glyph)
        return quads;
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImVector<ImDrawVert>& v = data->CmdLists[n]->VtxBuffer;
        // Steps by one vertex, not by four: the buffer mixes text with other shapes, so a glyph's
        // quad need not start at a multiple of four.
        for (int i = 0; i + 2 < v.Size; ++i) {
            // ImGui writes a glyph's corners clockwise from the top left, so vertices i and i + 2
            // are opposite corners. Exact float comparison works because the glyph's texture
            // coordinates are copied into the vertices unchanged.
            if (v[i].uv.x == glyph->U0 && v[i].uv.y == glyph->V0 && v[i + 2].uv.x == glyph->U1 &&
                v[i + 2].uv.y == glyph->V1) {
                // Two corners become a position and a size: (10, 20) and (26, 38) give x 10, y 20,
                // width 16, height 18.
                quads.push_back({v[i].pos.x, v[i].pos.y, v[i + 2].pos.x - v[i].pos.x,
                                 v[i + 2].pos.y - v[i].pos.y});
            }
        }
    }
    return quads;
}

Vec2 Centre(const Rect& r) {
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

TEST_F(DebugPanelTest, OptionsAnswerInDeclarationOrderAndRefuseWrongInput) {
    EXPECT_EQ(Ask("options")["error"], "the game has not loaded yet");
    BootToPlay();
    const Json options = Options();
    ASSERT_EQ(options.size(), DebugOptions::Instance().Options().size());
    EXPECT_EQ(
        options[0],
        Json::parse(R"({"name": "DebugTimeScale", "label": "TimeScale", "category": "游戏调试",
                              "kind": "float", "value": 1.0, "min": 0.0, "max": 10.0})"));
    EXPECT_EQ(options[2]["kind"], "action");
    EXPECT_EQ(options[2]["value"], nullptr);
    EXPECT_EQ(options[10]["name"], "DebugWBPhase");
    EXPECT_EQ(options[10]["value"], Stub::DebugWithdrawPopPhase);
    EXPECT_EQ(options[10]["max"], 4.0);
    EXPECT_EQ(options[22]["value"], Stub::DebugVidadeAmount);

    // In turn: above the maximum of 4, below the minimum of 0, a word that is no switch value, an
    // unknown name, a missing value, a value given to an action, and no name at all.
    for (const char* wrong :
         {"option DebugWBPhase 9", "option DebugTimeScale -1", "option DebugBusiSwitch maybe",
          "option NoSuchOption 1", "option DebugBusiSwitch", "option DebugGameWin now", "option"}) {
        SCOPED_TRACE(wrong);
        EXPECT_TRUE(Ask(wrong).contains("error"));
    }
    EXPECT_EQ(Options(), options) << "a refused option changed something";

    // The value is the whole rest of the line, so a text may contain spaces.
    Must("option DebugWBValue1 12.5 元");
    EXPECT_EQ(Stub::DebugWithdrawPopValue1, "12.5 元");
    // Two quote characters are how an empty text is written; the quotes themselves are not stored.
    Must("option DebugWBValue1 \"\"");
    EXPECT_EQ(Stub::DebugWithdrawPopValue1, "");
    // Turned off first, so the true read back below can only come from setting the amount, which
    // switches the option on as well.
    Stub::DebugVidadeSwitch = false;
    Must("option DebugVidadeAmount 8.8");
    EXPECT_EQ(OptionValue("DebugVidadeSwitch"), true);
    EXPECT_EQ(OptionValue("DebugVidadeAmount"), "8.8");
    // A float answers as the number that was set, not as its nearest float's long decimals.
    Must("option DebugUserFlower 0.02");
    EXPECT_EQ(OptionValue("DebugUserFlower"), 0.02);
    // Widened to double, the float 0.02 is about 0.01999999955, so these digits would appear if
    // any value were written out that way.
    EXPECT_EQ(Must("options").dump().find("0.0199999"), std::string::npos);
    Must("option DebugSetLuckyData true");
    EXPECT_EQ(OptionValue("DebugSetLuckyData"), true);
    Must("option DebugSetLuckyData false");
    EXPECT_EQ(OptionValue("DebugSetLuckyData"), false);
}

TEST_F(DebugPanelTest, TimeScaleZeroFreezesWaitsTweensAndCountdownsTenRunsThemTenTimesFaster) {
    BootToPlay();
    int ticks = 0;  // the SDK's one-second loop, which drives the countdowns
    auto tick = TamselSDK::OnSecond;
    // Wraps the hook already installed instead of replacing it, so the game's own countdowns keep
    // running while the ticks are counted.
    TamselSDK::OnSecond = [&ticks, tick] {
        ++ticks;
        if (tick)
            tick();
    };
    const int level = State()["level"].get<int>();
    Must("option DebugTimeScale 0");
    float tweened = 0;
    To<float>([&] { return tweened; }, [&](float v) { tweened = v; }, 1.0f, 1.0f);
    Must("option DebugGameWin");  // its 2.5 s wait before the next level
    EXPECT_FALSE(State()["playing"].get<bool>());
    // At 60 frames a second this is ten real seconds, four times the level-end wait and ten times
    // the tween's length.
    Must("frames 600");
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(tweened, 0.0f);
    EXPECT_EQ(State()["level"], level) << "the level-end wait ran at time scale 0";

    Must("option DebugTimeScale 10");
    Must("frames 6");  // 0.1 s of real frames: one second of game time
    EXPECT_EQ(tweened, 1.0f);
    EXPECT_EQ(ticks, 1);
    Must("frames 9");  // 2.5 s of game time in all
    EXPECT_EQ(State()["level"], level + 1) << "the level-end wait did not run ten times faster";
    // With the 6 and 9 frames before, 60 frames have run at scale 10: one real second, ten seconds
    // of game time, ten ticks.
    Must("frames 45");
    EXPECT_EQ(ticks, 10);
    // The wrapper refers to the local `ticks`, so it must not stay in the static hook once the
    // test returns.
    TamselSDK::OnSecond = tick;
}

TEST_F(DebugPanelTest, GameWinEndsTheLevelOnceAndClosesTheBoard) {
    BootToPlay();
    const int level = State()["level"].get<int>();
    Must("option DebugGameWin");
    EXPECT_FALSE(State()["playing"].get<bool>());
    // A limit of 0 leaves no time to wait, so the error tells that the board is closed right now.
    EXPECT_TRUE(Ask("until tappable 0").contains("error")) << "the board still takes taps";
    // A second win during the level-end wait must only be logged; otherwise the level below could
    // rise by two.
    Must("option DebugGameWin");
    EXPECT_EQ(LogCount("win ignored"), 1);
    Must("until playing 10");
    EXPECT_EQ(State()["level"], level + 1);
}

// The panel's injected offer, one game through the three ways it can go: dropped by the
// reward hub while the layer is off, opened as the offer popup (pressed on the panel itself),
// and claimed at once with the video kind's money popup when offers show no popup.
TEST_F(DebugPanelTest, AnInjectedOfferGoesTheWayTheRewardLayersSwitchesSay) {
    BootToPlay();
    struct Case {
        const char* what;
        std::function<void()> inject;
        std::function<void()> check;
    };
    const auto viaOption = [this] { Must("option DebugSendRedpacketData"); };
    // Kept outside the table because the first case's `inject` fills them and its `check` compares
    // against them.
    Json popupsBefore;
    int droppedBefore = 0;
    const Case cases[] = {
        {"the reward layer off",
         [&] {
             Must("option DebugBusiSwitch false");
             popupsBefore = State()["popups"];
             droppedBefore = LogCount("商业化开关关闭");
             viaOption();
         },
         [&] {
             Must("seconds 1");
             EXPECT_EQ(LogCount("商业化开关关闭"), droppedBefore + 1);
             EXPECT_EQ(LogCount("redpacket_config"), 0) << "the offer got past the reward hub";
             EXPECT_EQ(State()["popups"], popupsBefore);
             // All cases share one game, so the switch goes back on here; the cases that follow
             // need the reward layer.
             Must("option DebugBusiSwitch true");
         }},
        {"the offer popup, pressed on the panel",
         [this] {
             OpenPanel();
             Must("frames 1");
             const auto quads = GlyphQuads(0x53D1);  // 发, of the button 发送红包数据
             // Inside a lambda ASSERT returns from the lambda only, so this case's `check` still
             // runs after a failure here.
             ASSERT_FALSE(quads.empty());
             ClickPixel(Centre(quads.front()));
             Press(Key::F1);
         },
         [this] {
             // The log is counted from the start of the game, so exactly one also confirms that
             // the offer dropped in the first case never got this far.
             EXPECT_EQ(LogCount("[Vendor] GetJSON:"), 1) << "the offer did not reach the hub";
             Must("until popup:popup_combine_money 5");
             Must("seconds 0.6");  // the popup has grown in
             EXPECT_EQ(TextAt("popup_combine_money/txt_money"), "1.87元");
             EXPECT_EQ(LogCount("----- Add Red To _stack: Combine"), 1);
             Must("click popup_combine_money/btn_receive");
             Must("until nopopup 5");
         }},
        {"no offer popups",
         [&] {
             Must("stub DebugOptimizeOpen false");
             viaOption();
         },
         [this] {
             EXPECT_EQ(LogCount("----- GetRedPacketReward: 2cb9db66-32ff-4d18-a47f-3593b388202e"),
                       1);
             EXPECT_EQ(State()["popups"], Json::array({"popup_money"}));
             EXPECT_EQ(TextAt("popup_money/txt_rewards"),
                       "看视频辛苦啦\r\n<#F4D405>获得翻倍奖励+1.50元</color>");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.inject();
        c.check();
    }
}

TEST_F(DebugPanelTest, FlowerEditsReachThePlayerRecordAndTheFlowerBar) {
    BootToPlay();
    Must("option DebugTargetFlower 0.8");
    Must("option DebugUserFlower 0.5");
    EXPECT_EQ(UserMan::Instance().UserFlower(), 0.5f);
    EXPECT_EQ(UserMan::Instance().TargetFlower(), 0.8f);
    EXPECT_EQ(OptionValue("DebugUserFlower"), 0.5);
    ASSERT_GT(TapHintGroup(), 1);
    Settle();
    const std::string shown = TextAt(kFlowerText);
    // atoi reads the leading digits and stops at the first other character, so a text such as
    // "53%" gives 53. The bounds are the two edited values as percentages: above the 0.5 set for
    // the player, at most the target of 0.8.
    const int percent = std::atoi(shown.c_str());
    EXPECT_GT(percent, 50) << shown;
    EXPECT_LE(percent, 80) << shown;
    Must("pause");  // saves
    const Json record = SavedRecord();
    EXPECT_GT(record["flowerProgress"].get<float>(), 0.5f);
    EXPECT_EQ(record["targetFlowerProgress"].get<float>(), 0.8f);
}

TEST_F(DebugPanelTest, ScreenshotWithThePanelOpenShowsItsChineseLabels) {
    BootToPlay();
    // Taken before the panel opens, as the baseline that tells the panel's pixels from the game
    // picture behind it.
    const std::string closed = Shot("closed.png");
    OpenPanel();
    Must("frames 1");
    EXPECT_TRUE(DebugPanel::Instance().HasChineseFont());
    // Every label's glyphs are in the atlas (none falls back to "?"), and the atlas stays small.
    for (const DebugOption& o : DebugOptions::Instance().Options()) {
        const char* p = o.label.c_str();
        while (*p) {
            unsigned int c = 0;
            // Returns the number of bytes the character took, three for each of these Chinese
            // ones, so `p` moves on by whole characters.
            p += ImTextCharFromUtf8(&c, p, nullptr);
            EXPECT_NE(ImGui::GetFont()->FindGlyphNoFallback(static_cast<ImWchar>(c)), nullptr)
                << o.label;
        }
    }
    // Limits the product, not each side: 2048 by 512 passes as well as 1024 by 1024.
    EXPECT_LE(DebugPanel::Instance().AtlasWidth() * DebugPanel::Instance().AtlasHeight(),
              1024 * 1024);
    const std::string open = Shot("open.png");
    const Picture before(closed), after(open);
    ASSERT_TRUE(before.Ok() && after.Ok());
    const Rgb text{0xFF, 0xF4, 0xD6};
    for (ImWchar c : {ImWchar(0x5546), ImWchar(0x798F), ImWchar(0x62BD)}) {  // 商 福 抽
        SCOPED_TRACE(static_cast<int>(c));
        const auto quads = GlyphQuads(c);
        ASSERT_FALSE(quads.empty());
        const Rect q = quads.front();
        int inked = 0, bare = 0, changed = 0;
        for (int y = static_cast<int>(q.y); y < static_cast<int>(q.y + q.height); ++y) {
            for (int x = static_cast<int>(q.x); x < static_cast<int>(q.x + q.width); ++x) {
                const Rgb px = after.At(x, y);
                // Each comparison adds 0 or 1. Pixels between the two distances are the strokes'
                // smoothed edges and count as neither ink nor background.
                inked += Distance(px, text) < 60;
                bare += Distance(px, text) > 300;
                changed += Distance(px, before.At(x, y)) > 30;
            }
        }
        // The limits scale with the glyph: a 16 by 18 quad has 288 pixels, so more than 28 must be
        // ink, more than 28 bare and more than 72 different from the closed picture.
        const int area = static_cast<int>(q.width * q.height);
        EXPECT_GT(inked, area / 10) << "no glyph strokes in the label";
        EXPECT_GT(bare, area / 10) << "a solid block, not a glyph";
        EXPECT_GT(changed, area / 4);
    }
}

TEST_F(DebugPanelTest, ClickOnThePanelReachesThePanelNotTheBoard) {
    BootToPlay();
    OpenPanel();
    Must("frames 1");
    const Rect area = DebugPanel::Instance().Area();
    ASSERT_GT(area.width, 0);
    // A ball under the panel with a neighbour of its colour: a tap on it would clear a group.
    const BoardIds board = Board();
    std::optional<Cell> covered;
    bool uncoveredReachable = false;
    for (int y = 0; y < 10 && !covered; ++y) {
        for (int x = 0; x < 10; ++x) {
            const Json pick = Must("pick " + std::to_string(x) + " " + std::to_string(y));
            // A handler means a tap on this cell would reach the board; a null one marks a cell
            // that the panel covers.
            if (!pick["handler"].is_null()) {
                uncoveredReachable = true;
                continue;
            }
            const int id = board[y][x];
            // Looking right and down is enough, since a pair is met at its left or upper ball. The
            // checks against 9 keep the index inside the 10 by 10 board, and id 0, an empty cell,
            // never makes a pair.
            const bool pair =
                id != 0 && ((x < 9 && board[y][x + 1] == id) || (y < 9 && board[y + 1][x] == id));
            if (pair && !covered)
                covered = Cell{x, y};
        }
    }
    ASSERT_TRUE(covered.has_value()) << "no pair of balls under the panel";
    Must("tap " + std::to_string(covered->x) + " " + std::to_string(covered->y));
    Must("seconds 1");
    EXPECT_EQ(Board(), board) << "a tap on the panel reached the ball behind it";
    // The first search stops after the row where it finds a covered pair, possibly before it has
    // met a reachable cell, so the whole board is searched here if none was seen.
    for (int y = 0; y < 10 && !uncoveredReachable; ++y) {
        for (int x = 0; x < 10; ++x) {
            if (!Must("pick " + std::to_string(x) + " " + std::to_string(y))["handler"].is_null())
                uncoveredReachable = true;
        }
    }
    EXPECT_TRUE(uncoveredReachable) << "the panel took the whole board";

    // The switch's label takes the click: the reward layer goes off, the board stays.
    ASSERT_TRUE(Stub::DebugBusiSwitch);
    const auto quads = GlyphQuads(0x5546);  // 商, of 商业开关
    ASSERT_FALSE(quads.empty());
    ClickPixel(Centre(quads.front()));
    EXPECT_FALSE(Stub::DebugBusiSwitch);
    EXPECT_EQ(OptionValue("DebugBusiSwitch"), false);
    EXPECT_EQ(Board(), board);

    // With the panel closed the same tap plays.
    Press(Key::F1);
    EXPECT_FALSE(DebugPanel::Instance().Showing());
    // The board is still the one the cell was chosen on, so this tap clearing a group shows that
    // it was the panel, not the cell, that stopped the first one.
    Must("tap " + std::to_string(covered->x) + " " + std::to_string(covered->y));
    Must("seconds 1");
    EXPECT_NE(Board(), board);
}

TEST_F(DebugPanelTest, EscapeClosesThePanelBeforeAnythingElseSeesIt) {
    BootToPlay();
    int backs = 0, heard = 0;
    // The count is raised before the comparison, so this returns true from the first call on: the
    // key counts as handled, and no quit is requested below.
    InputRouter::Instance().SetBackHandler([&backs] { return ++backs > 0; });
    const int listener = InputRouter::Instance().AddKeyListener([&heard](Key) { ++heard; });
    OpenPanel();
    EXPECT_EQ(heard, 0) << "F1 reached the game";
    Press(Key::Escape);
    EXPECT_FALSE(DebugPanel::Instance().Showing());
    EXPECT_EQ(backs, 0) << "Escape went back in the game while closing the panel";
    EXPECT_EQ(heard, 0);
    Press(Key::Escape);
    EXPECT_EQ(backs, 1) << "with the panel closed Escape is the game's again";
    // One in total: the F1 that opened the panel and the Escape that closed it were kept from the
    // listener, and only the second Escape got through.
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(InputRouter::Instance().QuitRequested());
    EXPECT_EQ(LogCount("debug panel: shown"), 1);
    EXPECT_EQ(LogCount("debug panel: hidden"), 1);
    // The router outlives the test, while the listener refers to the local `heard`, so it has to
    // be removed before returning.
    InputRouter::Instance().RemoveKeyListener(listener);
}

}  // namespace
}  // namespace bb::e2e
