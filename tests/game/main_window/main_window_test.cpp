// The main window on the headless loop: its parts and widgets, the level banner, the reward
// layer's switch, and what the software renderer draws of it.
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "economy/vendor/vendor.h"
#include "framework/services/sound_man.h"
#include "framework/ui/canvas_scaler.h"
#include "framework/ui/ui_man.h"
#include "game/flow/controller/game_controller.h"
#include "game/flow/entry/game_entry.h"
#include "platform/log/log.h"
#include "platform/loop/clock.h"
#include "platform/loop/drivers.h"
#include "platform/net/http.h"
#include "platform/random/random.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_drawer.h"
#include "platform/render/soft/soft_renderer.h"
#include "platform/scene/text.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "player/prefs/flow_prefs.h"
#include "sdk/stub/busi_stub.h"
#include "ui/level_info/ui_level_info.h"
#include "ui/main/window_main_view.h"

namespace bb {
namespace {

// Boots the game flow on a headless driver that steps frames without a display, and checks the
// main window it opens: its named nodes, label texts, timed animations, polling of the SDK stub
// and drawn pixels. SetUp prepares an empty data folder, a fixed random seed and the screen size;
// a test then calls Boot and moves time on through the driver. The stub's settings are static, so
// whether a test changes them before or after Boot decides whether start-up or only later code
// sees the change. These two sizes serve both the screen and the renderer, which lets the pixel
// test map world units straight to pixels.
constexpr int kW = 1080, kH = 1920;

class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // A parameterised test's name holds a slash: one folder, not two.
        std::string name =
            "bb_main_" + std::to_string(::getpid()) + "_" + std::string(info->name());
        std::replace(name.begin(), name.end(), '/', '_');
        dataDir = std::filesystem::temp_directory_path() / name;
        // A run with the same process id may have left a folder of this name; its stored values
        // would change how the game starts.
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        storage::SetDataDir(dataDir);
        // Has to follow SetDataDir, or the singleton would keep the values of the folder used
        // before.
        storage::Prefs::Reload();
        // Set after the reload, so that it goes into this test's own store, and before Boot, so
        // that start-up finds it.
        storage::Prefs::Instance().SetInt(FlowPrefs::K_HAS_SHOW_GUIDE_MONEY, 1);
        // Fixes the random sequence, so that a run can be repeated.
        random::Seed(7);
        SetScreenSize(kW, kH);
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }

    // Steps one frame at a time and stops at the first one where start-up is done, so the level
    // banner is only just beginning when a test gets the game back. The limit of 600 frames turns
    // a start-up that never ends into a failure instead of an endless loop.
    GameController& Boot() {
        GameEntry::Create();
        for (int i = 0; i < 600 && !GameEntry::IsStarted(); ++i)
            driver.RunFrames(1);
        // The ASSERT_ macros need a function that returns void, so a failed start is recorded with
        // EXPECT_ here.
        EXPECT_TRUE(GameEntry::IsStarted());
        return *GameController::Instance();
    }
    // Runs past the level banner until the board accepts play, again for at most 600 frames.
    void RunUntil(GameController& game) {
        for (int i = 0; i < 600 && !game.IsPlayingState(); ++i)
            driver.RunFrames(1);
        ASSERT_TRUE(game.IsPlayingState());
    }
    WindowMainView& Window(GameController& game) { return *game.Window(); }
    static std::string TextOf(Node* node) {
        Text* text = node ? node->GetComponent<Text>() : nullptr;
        return text ? text->GetText() : "<none>";
    }
    // The path is relative to the window's own node. Hidden nodes are found too, which the tests
    // for inactive parts rely on.
    Node* Part(GameController& game, const char* path) {
        return Window(game).GetNode()->Find(path);
    }
    // Renders the scene; writes it to $BB_SHOT_DIR/<name>.png when that is set.
    std::shared_ptr<Bitmap> Shoot(const std::string& name) {
        // Draws the scene as it stands, on the CPU and without moving time on, so a test must
        // first run the driver to the moment it wants to see.
        SceneDrawer drawer;
        DrawList list;
        drawer.Build(list);
        SoftRenderer renderer(kW, kH);
        renderer.Draw(list);
        auto shot = renderer.Capture();
        // The file is only for looking at; tests check the returned bitmap.
        if (const char* dir = std::getenv("BB_SHOT_DIR"))
            SavePng(*shot, std::filesystem::path(dir) / (name + ".png"));
        return shot;
    }

    std::filesystem::path dataDir;
    HeadlessDriver driver;
};

TEST_F(MainWindowTest, EveryNamedPartIsFoundInTheTemplate) {
    GameController& game = Boot();
    WindowMainView& window = Window(game);
    EXPECT_NE(window.TileRoot(), nullptr);
    EXPECT_NE(window.TileTemplate(), nullptr);
    EXPECT_NE(window.ScoreTemplate(), nullptr);
    EXPECT_NE(window.ScoreNode(), nullptr);
    EXPECT_NE(window.FlowerNode(), nullptr);
    EXPECT_EQ(window.TileSprites().Count(), 8);
    EXPECT_NE(window.LevelInfo(), nullptr);
    EXPECT_NE(window.MergeInfo(), nullptr);
    // The task entry exists but stays hidden.
    Node* task = Part(game, "root/top/btn_task");
    ASSERT_NE(task, nullptr);
    EXPECT_FALSE(task->ActiveSelf());
    EXPECT_TRUE(SoundMan::Instance().IsBGMStarted());
}

TEST_F(MainWindowTest, HeartbeatFirstPollsTheSdkTwoSecondsAfterInit) {
    double enterTime = -1;
    // Installed before Boot because the "enter" step it times happens during start-up.
    GameEntry::SetStepObserver([&](const std::string& step, float) {
        if (step == "enter")
            enterTime = Clock::Instance().Time();
    });
    GameController& game = Boot();
    ASSERT_TRUE(Window(game).HeartBeatRunning());
    Node* lucky = Part(game, "root/luckydraw_progress");
    ASSERT_NE(lucky, nullptr);
    ASSERT_TRUE(lucky->ActiveSelf());
    // The SDK turns the lucky draw off; the window notices at its next poll.
    TamselBusiSDKStub::DebugLuckyDrawSwitch = false;
    // Asks only for the time still missing, since Boot may have used part of the interval already.
    // This stops one frame short of 2 s after "enter", so the next single frame is the one that
    // must poll.
    driver.RunSeconds(enterTime + WindowMainView::HEART_BEAT_INTERVAL - kFrameStep -
                      Clock::Instance().Time());
    EXPECT_TRUE(lucky->ActiveSelf()) << "polled before 2 s";
    driver.RunSeconds(kFrameStep);
    EXPECT_FALSE(lucky->ActiveSelf()) << "not polled at 2 s";
    // Switching back on shows that the poll repeats and works in both directions.
    TamselBusiSDKStub::DebugLuckyDrawSwitch = true;
    driver.RunSeconds(WindowMainView::HEART_BEAT_INTERVAL);
    EXPECT_TRUE(lucky->ActiveSelf()) << "no second poll";
}

TEST_F(MainWindowTest, AvatarLoadStartsAtTheHeartbeatAfterBindingAndAFailedOneIsNotRetried) {
    GameController& game = Boot();
    WindowMainView& window = Window(game);
    Node* mask = Part(game, "root/top/avatar/mask_node");
    ASSERT_NE(mask, nullptr);
    // Two full intervals give the heartbeat its chance to start a load, which it must not do while
    // no account is bound.
    driver.RunSeconds(WindowMainView::HEART_BEAT_INTERVAL * 2);
    EXPECT_EQ(window.UserIconState(), WindowMainView::ICON_NONE) << "loading without an account";

    // Nothing answers at the stub's avatar address: the download yields no image.
    TamselBusiSDKStub::WX_USER_ICON = "http://127.0.0.1:9/avatar.png";
    Vendor::Instance().SetIconLimits({64 * 1024, 500});
    TamselBusiSDKStub::DebugWXBind = true;
    // Starts before the heartbeat that begins the download, so that its failure line is among
    // those counted.
    log::Capture lines;
    driver.RunSeconds(WindowMainView::HEART_BEAT_INTERVAL);
    EXPECT_EQ(window.UserIconState(), WindowMainView::ICON_LOADING);
    net::WaitForCompletion(std::chrono::milliseconds(5000));  // the refusal, delivered next frame
    driver.RunSeconds(WindowMainView::HEART_BEAT_INTERVAL * 3);
    // The state stays at loading after the failure, through three more heartbeats, and the mask
    // stays hidden as there is no image to show.
    EXPECT_EQ(window.UserIconState(), WindowMainView::ICON_LOADING);
    EXPECT_FALSE(mask->ActiveSelf());
    // Gives a repeated download time to fail and two frames to deliver its log line, so that the
    // count below would catch it.
    net::WaitForCompletion(std::chrono::milliseconds(200));
    driver.RunFrames(2);
    EXPECT_EQ(lines.CountContaining("avatar download failed"), 1u) << "the download was retried";
}

TEST_F(MainWindowTest, LevelBannerSlidesInHoldsAndLeavesBeforeTheBoardEnters) {
    GameController& game = Boot();
    Node* banner = Part(game, "root/level_info/root");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(TextOf(Part(game, "root/level_info/root/txt_title_level")), "第1关");
    EXPECT_EQ(TextOf(Part(game, "root/level_info/root/txt_title_goal")),
              "目标：" + std::to_string(game.GoalScore()));
    EXPECT_EQ(TextOf(Part(game, "root/info_row/level/txt_level")), "1");
    EXPECT_EQ(TextOf(Part(game, "root/info_row/goal/txt_goal")), std::to_string(game.GoalScore()));
    EXPECT_EQ(TextOf(Part(game, "root/info_row/score/txt_score")), "0");

    // x over time: 900 at the start, centre from 0.3 s to 1.3 s, -900 at 1.6 s.
    const double start = Clock::Instance().Time();
    struct Probe {
        double at;
        float x;
        bool playing;
    };
    // The banner still blocks play at 1.3 s, while it is about to leave; play starts once it is
    // out at 1.6 s.
    for (const Probe p : {Probe{0.3, 0, false}, Probe{1.3, 0, false}, Probe{1.6, -900, true}}) {
        // Runs to an absolute time, not by a fixed step, so frame rounding does not add up: the
        // second probe runs about 1.0 s, from 0.3 to 1.3.
        driver.RunSeconds(start + p.at - Clock::Instance().Time());
        EXPECT_NEAR(banner->LocalPosition().x, p.x, 0.5f) << "at " << p.at;
        EXPECT_EQ(game.IsPlayingState(), p.playing) << "at " << p.at;
    }
    EXPECT_FALSE(banner->ActiveSelf());
}

// limit less succ is the number of levels left; text is compared only when shown is true.
struct TipCase {
    bool tipSwitch;
    int limit, succ;
    bool shown;
    const char* text;
};

class TipTest : public MainWindowTest, public ::testing::WithParamInterface<TipCase> {};

TEST_P(TipTest, WithdrawalTipCountsTheLevelsLeft) {
    const TipCase c = GetParam();
    GameController& game = Boot();
    RunUntil(game);
    TamselBusiSDKStub::DebugSwitchOWTip = c.tipSwitch;
    TamselBusiSDKStub::DebugWithdraw3Limit = c.limit;
    TamselBusiSDKStub::DebugSUCCCount = c.succ;
    // Opens the banner again by hand, after the stub values are set, so it works from them and not
    // from those at start-up. A limit of 5 with 3 done leaves the 2 in the text; 5 and 7 done
    // leave 0 and -2, and the tip stays hidden.
    Window(game).LevelInfo()->OpenWithData(2, 5000, {});
    Node* tips = Part(game, "root/level_info/root/tips");
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->ActiveSelf(), c.shown);
    if (c.shown)
        EXPECT_EQ(TextOf(Part(game, "root/level_info/root/tips/txt_tips")), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, TipTest,
    ::testing::Values(
        TipCase{true, 5, 3, true,
                "再过 <color=#FB7E3D>2</color> 关，可提现 <color=#FB7E3D>0.3</color> 元"},
        TipCase{true, 5, 5, false, ""}, TipCase{true, 5, 7, false, ""},
        TipCase{false, 5, 3, false, ""}),
    [](const ::testing::TestParamInfo<TipCase>& info) {
        const TipCase& c = info.param;
        // Two cases share limit 5 and count 3, and test names must be unique, so the one with the
        // switch off gets a suffix.
        return "Limit" + std::to_string(c.limit) + "Succ" + std::to_string(c.succ) +
               (c.tipSwitch ? "" : "TipOff");
    });

struct ScreenCase {
    int width, height;
    float topY;  // anchored y of the top bar
};

class LongScreenTest : public MainWindowTest, public ::testing::WithParamInterface<ScreenCase> {};

// Proportion decides, not pixel height: 1080x2400 is about 2.2 times as tall as wide and lowers
// the bar by 80, while 1536x2048, at about 1.3, leaves it at 0. Negative y is downwards.
TEST_P(LongScreenTest, TopBarMovesDownOnlyOnLongScreens) {
    const ScreenCase c = GetParam();
    // Replaces the size from SetUp and comes before Boot, so that the window is made for this
    // screen.
    SetScreenSize(c.width, c.height);
    GameController& game = Boot();
    Node* top = Part(game, "root/top");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->AnchoredPosition().y, c.topY);
}

INSTANTIATE_TEST_SUITE_P(Screens, LongScreenTest,
                         ::testing::Values(ScreenCase{1080, 1920, 0}, ScreenCase{1080, 2400, -80},
                                           ScreenCase{1536, 2048, 0}),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST_F(MainWindowTest, WithoutTheBannerTheBoardEntersAtOnce) {
    // Set before Boot because the first level starts during start-up.
    TamselBusiSDKStub::DebugOScore = true;
    GameController& game = Boot();
    EXPECT_TRUE(game.IsPlayingState());
    ASSERT_NE(Window(game).LevelInfo(), nullptr);
    EXPECT_FALSE(Window(game).LevelInfo()->IsPlaying());
    // The switch is read at every level start: off again, the next level has its banner.
    TamselBusiSDKStub::DebugOScore = false;
    game.OnFinishLevel();
    // The extra 0.1 s lands just inside the next banner, which lasts 1.6 s, so it must still be
    // playing and the board not yet.
    driver.RunSeconds(2.5 + 0.1);  // the finishing wait, then the next level starts
    EXPECT_EQ(game.CurLevel(), 2);
    EXPECT_TRUE(Window(game).LevelInfo()->IsPlaying());
    EXPECT_FALSE(game.IsPlayingState());
}

TEST_F(MainWindowTest, BusinessSwitchOffHidesTheRewardLayerAndNoHeartbeatRuns) {
    GameController& game = Boot();
    // Decided at Init: a window made while the switch is off.
    TamselBusiSDKStub::DebugBusiSwitch = false;
    // A second window beside the one from Boot. The first was made with the switch on and keeps
    // its heartbeat, as the last check shows, so the choice belongs to each window.
    auto window = UIMan::Instance().OpenWindow<WindowMainView>("game/window_main_view");
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->HeartBeatRunning());
    for (const char* path : {"root/withdraw_popup", "root/withdraw_popup_2",
                             "root/user_flower_info", "root/flower_progress"}) {
        EXPECT_FALSE(window->GetNode()->Find(path)->ActiveSelf()) << path;
    }
    EXPECT_EQ(window->FlowerProgress(), nullptr);
    EXPECT_TRUE(Window(game).HeartBeatRunning());
}

TEST_F(MainWindowTest, FlyingRedPacketPlaysItsClipAtTheBalanceIconAndHides) {
    GameController& game = Boot();
    Node* fly = Part(game, "root/tx_redbagfly");
    ASSERT_NE(fly, nullptr);
    EXPECT_FALSE(fly->ActiveSelf());
    // Taken while the node is hidden and at rest; the flight is measured against this point and
    // has to end there.
    const Vec3 home = fly->WorldPosition();
    Node* icon = Part(game, "root/top/user_money_info");
    ASSERT_NE(icon, nullptr);
    EXPECT_LT(std::abs(home.y - icon->WorldPosition().y), 120.0f) << "not parked at the balance";
    game.ShowRedPacketFlying();
    EXPECT_TRUE(fly->ActiveSelf());
    auto* skeletal = fly->GetComponent<Skeletal>();
    ASSERT_NE(skeletal, nullptr);
    ASSERT_NE(skeletal->FindClip("start"), nullptr);
    // The checks below use fractions of the clip's own length, so they hold if the clip is made
    // longer or shorter: in flight at 0.3, landed but visible at 0.8, hidden just after 1.0.
    const float clip = skeletal->FindClip("start")->duration;
    driver.RunSeconds(clip * 0.3);
    EXPECT_GT(std::abs(fly->WorldPosition().y - home.y), 50.0f) << "not in flight";
    driver.RunSeconds(clip * 0.5);
    EXPECT_NEAR(fly->WorldPosition().y, home.y, 0.5f) << "not landed at the balance";
    EXPECT_TRUE(fly->ActiveSelf());
    // The extra 0.05 s carries the clock safely past the clip's end despite frame rounding.
    driver.RunSeconds(clip * 0.2 + 0.05);
    EXPECT_FALSE(fly->ActiveSelf());
    EXPECT_NEAR(fly->WorldPosition().y, home.y, 0.5f);
}

// The bursts over the board at a level's end: the first flashes at once, the others follow in
// turn, and all are gone again while the finished board still waits for the next level.
TEST_F(MainWindowTest, LevelEndFireworksBurstInTurnAndAreGoneBeforeTheNextLevel) {
    GameController& game = Boot();
    RunUntil(game);
    const FireworksShow& show = Window(game).Fireworks();
    // The check for three lit bursts further down needs at least this many.
    ASSERT_GE(show.BurstCount(), 3);
    Node* host = Part(game, "root/fireworks");
    ASSERT_NE(host, nullptr);
    // Counts bursts that can be seen: a node may still be active while its image has faded to
    // almost nothing, so alpha has to be above 0.05 as well.
    const auto lit = [&] {
        int n = 0;
        for (const auto& burst : host->Children()) {
            const Graphic* image = burst->GetComponent<Graphic>();
            if (burst->ActiveSelf() && image && image->GetColor().a > 0.05f)
                ++n;
        }
        return n;
    };
    EXPECT_EQ(lit(), 0);
    const int level = game.CurLevel();
    game.OnFinishLevel();
    // Bursts start one gap apart, so the third starts after two gaps; 0.1 s more puts it at the
    // same point of its flash as the first burst at the first check.
    const float first = 0.1f, third = first + FireworksShow::kBurstGap * 2;
    driver.RunSeconds(first);
    EXPECT_EQ(lit(), 1);
    driver.RunSeconds(third - first);
    EXPECT_GE(lit(), 3);
    // The earlier runs add up to third, so this ends 0.05 s after the whole show.
    driver.RunSeconds(show.Duration() + 0.05f - third);
    EXPECT_EQ(lit(), 0);
    // Faded out is not enough: the nodes themselves must be switched off again.
    for (const auto& burst : host->Children())
        EXPECT_FALSE(burst->ActiveSelf()) << burst->Name();
    // Together with the level check below, this ties the show's length to the finishing wait: a
    // longer show or a shorter wait fails here.
    EXPECT_FALSE(game.IsPlayingState());
    EXPECT_EQ(game.CurLevel(), level) << "the next level started before the bursts had gone";
}

TEST_F(MainWindowTest, ScreenShowsEachColourAtItsCells) {
    GameController& game = Boot();
    RunUntil(game);
    driver.RunSeconds(2);  // the entry fall has landed
    auto shot = Shoot("main_window");
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(shot->Width(), kW);
    // One probe per ball, left of its centre (clear of the symbol and the highlight):
    // every ball of an id draws the same colour there, and different ids differ.
    std::map<int, std::array<int, 3>> colourOf;
    int probes = 0;
    for (const TileData& cell : game.GetGrid()->Tiles()) {
        // An id of 0 or a cell without a view has no ball to probe.
        if (cell.id == 0 || !cell.view)
            continue;
        const Vec3 world = cell.view->Position();
        // World y grows upwards and bitmap rows count from the top, hence the flip: a ball centred
        // at (540, 500) is probed at pixel (508, 1420).
        const int px = static_cast<int>(world.x) - 32, py = kH - static_cast<int>(world.y);
        // Rows follow each other with 4 bytes per pixel, so pixel (508, 1420) starts at byte (1420
        // * 1080 + 508) * 4 = 6136432.
        const std::uint8_t* p = &shot->Pixels()[(static_cast<std::size_t>(py) * kW + px) * 4];
        const std::array<int, 3> rgb = {p[0], p[1], p[2]};
        // The first ball of an id sets its reference colour; emplace leaves that entry alone for
        // later balls, which are compared with it, channel by channel.
        auto [it, fresh] = colourOf.emplace(cell.id, rgb);
        if (!fresh) {
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(rgb[c], it->second[c], 6) << cell.name;
        }
        ++probes;
    }
    // Keeps the test from passing on an empty or nearly empty board, where the loops would compare
    // little or nothing.
    EXPECT_GE(probes, 50);
    for (auto a = colourOf.begin(); a != colourOf.end(); ++a) {
        // Starting after a compares each pair of ids once and never an id with itself.
        for (auto b = std::next(a); b != colourOf.end(); ++b) {
            int diff = 0;
            for (int c = 0; c < 3; ++c)
                diff += std::abs(a->second[c] - b->second[c]);
            // The three channel differences are summed: (200, 40, 40) against (40, 40, 200) gives
            // 320. Balls of one id may differ from their reference by 6 per channel, 18 in all, so
            // 30 stays above that spread.
            EXPECT_GT(diff, 30) << "ids " << a->first << " and " << b->first
                                << " look alike: " << a->second[0] << "," << a->second[1] << ","
                                << a->second[2] << " vs " << b->second[0] << "," << b->second[1]
                                << "," << b->second[2];
        }
    }
}

}  // namespace
}  // namespace bb
