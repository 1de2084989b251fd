// What a player sees answer their presses: every credit names its amount, a focused button stays
// readable, popups show no empty plates, every shape of window is filled, and the debug win and
// the game's pages answer instead of doing nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "../game_fixture.h"
#include "../screen_picture.h"
#include "app/automation/debug/option_commands.h"
#include "app/automation/game/game_boot.h"
#include "game/flow/controller/game_controller.h"
#include "platform/net/url.h"
#include "platform/random/random.h"
#include "ui/main/window_main_view.h"

using namespace bb::e2e;

namespace {

const std::string kMoneyRoot = "window_main_view/user_money_info/hud_user_money_info/root";
const std::string kGain = kMoneyRoot + "/txt_gain";
const std::string kOffer = "popup_combine_money";
const std::string kLucky = "window_main_view/luckydraw_progress/hud_luckydraw_progress/root";

// $BB_SHOT_DIR, else the build tree's shots folder: a fixed name in the shared temporary
// folder is written by every run of the suite on the machine at once.
std::string ShotPath(const std::string& name) {
    const char* dir = std::getenv("BB_SHOT_DIR");
    const std::filesystem::path folder = dir && *dir ? dir : BB_DEFAULT_SHOT_DIR;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return (folder / name).string();
}

class PlayerFeedback : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        bb::automation::AddOptionCommands(Driver());
    }
    Json Node(const std::string& path) { return Must("tree " + path)["tree"]; }
    bool Visible(const std::string& path) { return Node(path)["visible"].get<bool>(); }
    std::string Text(const std::string& path) {
        const Json node = Node(path);
        return node.contains("text") ? node["text"].get<std::string>() : "";
    }
    std::string ToastText() {
        const Json label = Ask("tree popup_toast/root/content/canvas_group/label");
        return label.contains("tree") ? label["tree"]["text"].get<std::string>() : "";
    }
    // The screen point (pixels, top-left origin) of the centre of the node at `path`.
    std::pair<int, int> PointOf(const std::string& path) {
        const Json p = Must("point " + path);
        return {static_cast<int>(p["x"].get<double>()), static_cast<int>(p["y"].get<double>())};
    }
    // Ends the level in play and waits for the offer popup to have opened.
    void OpenOfferPopup() {
        Must("stub DebugSimOffer true");
        Must("option DebugGameWin");
        Must("until popup:" + kOffer + " 10");
        Must("seconds 1");
    }
    void OpenOwnOffer(const std::string& value) {
        Must(
            R"(sdk {"action":"redpacket_config","jsonData":{"code":"0","config":{"configId":"x","value":)" +
            value + R"(,"showRedUI":true}}})");
        Must("until popup:" + kOffer + " 5");
        Must("seconds 1");
    }
};

TEST_F(PlayerFeedback, EveryCreditRisesFromTheBalanceWithItsAmount) {
    Boot();
    PlayUntilTappable();
    EXPECT_FALSE(Visible(kGain)) << "the balance at start is no credit";
    // An offer the stub did not make pays its sample amount.
    Must("stub simMoneyNum 1.06");
    OpenOwnOffer("1.06");
    Must("click " + kOffer + "/btn_receive");
    Must("until nopopup 5");
    Must("seconds 0.3");
    EXPECT_TRUE(Visible(kGain));
    EXPECT_EQ(Text(kGain), "+1.06元");
    Must("screenshot " + ShotPath("claim_amount.png"));
    {
        // Gold on screen where the label is, above the balance.
        Picture shot(ShotPath("claim_amount.png"));
        ASSERT_TRUE(shot.Ok());
        const auto [x, y] = PointOf(kGain);
        int gold = 0;
        for (int dx = -120; dx <= 120; dx += 2)
            gold += Distance(shot.At(x + dx, y), {0xF4, 0xD4, 0x05}) < 90 ? 1 : 0;
        EXPECT_GT(gold, 10);
    }
    Must("seconds 2");
    EXPECT_FALSE(Visible(kGain)) << "the amount stays after it has risen";

    // A credit that comes without a claim (the SDK's own balance report) names its amount too;
    // a withdrawal names nothing.
    Must("stub DebugUserMoney 120.00");
    Must(R"(sdk {"action":"sync_amount","jsonData":""})");
    EXPECT_EQ(Text(kGain), "+18.56元");  // from 100.38 + 1.06
    Must("seconds 2");
    Must("stub DebugUserMoney 20.00");
    Must(R"(sdk {"action":"sync_amount","jsonData":""})");
    Must("frames 2");
    EXPECT_FALSE(Visible(kGain));
}

TEST_F(PlayerFeedback, TheFocusedPlainClaimKeepsADarkLabelOnTheHalo) {
    Boot();
    PlayUntilTappable();
    OpenOfferPopup();
    const auto darkPixels = [&](const std::string& file) {
        Must("screenshot " + file);
        Picture shot(file);
        const auto [x, y] = PointOf(kOffer + "/btn_receive");
        int dark = 0;
        for (int dy = -18; dy <= 18; dy += 2) {
            for (int dx = -90; dx <= 90; dx += 2) {
                const Rgb c = shot.At(x + dx, y + dy);
                dark += c.r < 150 && c.g < 60 ? 1 : 0;  // the label's dark red, not the card
            }
        }
        return dark;
    };
    const int unfocused = darkPixels(ShotPath("halo_off.png"));
    Must("key tab");  // the halo shows on the video claim (the last press was a click)
    Must("key tab");  // and moves to the plain one
    const int focused = darkPixels(ShotPath("focus_halo.png"));
    EXPECT_GT(focused, 60) << "the label is light on the gold halo";
    Must("key tab");
    EXPECT_EQ(darkPixels(ShotPath("halo_moved.png")), unfocused)
        << "the label did not get its own colour back when the halo moved on";
}

// A bare button whose label has its own colour tag (注销账号 in the settings) reads dark on the
// halo too, and gets its tagged text back once the halo moves on.
TEST_F(PlayerFeedback, ATaggedLabelOnTheHaloReadsDarkAndComesBackWhole) {
    Boot();
    PlayUntilTappable();
    Must("click window_main_view/btn_settings");
    Must("until popup:popup_setting 2");
    Must("seconds 0.6");
    const std::string label = "popup_setting/root/group_logout/btn_logout/txt_label";
    const std::string authored = Text(label);
    ASSERT_NE(authored.find("<color="), std::string::npos);
    const auto haloOnLogout = [&] {
        const Json group = Node("popup_setting/root/group_logout");
        const auto& children = group["children"];
        for (std::size_t i = 0; i + 1 < children.size(); ++i) {
            if (children[i]["name"] == "focus_ring" && children[i]["visible"].get<bool>())
                return children[i + 1]["name"] == "btn_logout";
        }
        return false;
    };
    for (int i = 0; i < 20 && !haloOnLogout(); ++i)
        Must("key tab");
    ASSERT_TRUE(haloOnLogout());
    const std::string file = ShotPath("focus_logout.png");
    Must("screenshot " + file);
    Picture shot(file);
    const auto [x, y] = PointOf("popup_setting/btn_logout");
    int dark = 0;
    for (int dy = -16; dy <= 16; dy += 2) {
        for (int dx = -80; dx <= 80; dx += 2) {
            const Rgb c = shot.At(x + dx, y + dy);
            dark += c.r < 150 && c.g < 60 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 40) << "the tagged label keeps its light colour on the gold";
    Must("key tab");
    EXPECT_FALSE(haloOnLogout());
    EXPECT_EQ(Text(label), authored);
}

TEST_F(PlayerFeedback, TheRestPlateShowsWithItsLine) {
    Boot();
    PlayUntilTappable();
    OpenOwnOffer("1.87");
    EXPECT_TRUE(Visible(kOffer + "/rest_panel/txt_rest_info"));
    EXPECT_TRUE(Visible(kOffer + "/rest_panel"));
}

TEST_F(PlayerFeedback, AnOfferReachingTheWithdrawalHasNoEmptyRestPlate) {
    Boot();
    PlayUntilTappable();
    OpenOwnOffer("300");
    EXPECT_FALSE(Visible(kOffer + "/rest_panel/txt_rest_info"));
    EXPECT_FALSE(Visible(kOffer + "/rest_panel"));
    Must("screenshot " + ShotPath("offer_no_rest.png"));
}

TEST_F(PlayerFeedback, TheGamesPagesSayWhenNoBrowserOpensThem) {
    Boot();
    PlayUntilTappable();
    Must("click window_main_view/btn_settings");
    Must("until popup:popup_setting 2");
    Must("seconds 0.6");
    struct Case {
        const char* opener;
        const char* button;
        const char* toast;
    };
    const Case cases[] = {
        // No opener program at all, and one that finds no browser (it ends in failure).
        {"/nonexistent/xdg-open", "btn_privacy", "未找到浏览器，无法打开隐私政策"},
        {"false", "btn_services", "未找到浏览器，无法打开用户协议"},
        {"false", "btn_licences", "未找到浏览器，无法打开开源许可"},
        {"true", "btn_privacy", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opener);
        bb::net::SetUrlOpenerProgram(c.opener);
        Must("seconds 2.5");  // the last toast has gone
        Must("click popup_setting/" + std::string(c.button));
        // The opener answers from its own process: give it a moment of real time.
        std::string shown;
        for (int i = 0; i < 100 && shown.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            Must("frames 1");
            shown = ToastText();
        }
        EXPECT_EQ(shown, c.toast);
    }
    bb::net::SetUrlOpenerProgram("");
}

TEST_F(PlayerFeedback, TheWinPressedDuringAMergeEndsTheLevelWhenTheMergeEnds) {
    Boot();
    PlayUntilTappable();
    const int level = State()["level"].get<int>();
    ASSERT_GT(TapHintGroup(), 1);
    logLines.clear();
    Must("option DebugGameWin");
    Must("option DebugGameWin");  // a second press waits with the first
    EXPECT_TRUE(State()["playing"].get<bool>()) << "the level ended under the running merge";
    EXPECT_EQ(LogCount("the win follows when it ends"), 1);
    for (int i = 0; i < 300 && State()["playing"].get<bool>(); ++i)
        Must("frames 1");
    EXPECT_FALSE(State()["playing"].get<bool>()) << "the pending win never came";
    EXPECT_EQ(LogCount("the pending win ends the level"), 1);
    Must("until playing 10");
    EXPECT_EQ(State()["level"], level + 1) << "the level ended more than once";
}

TEST_F(PlayerFeedback, TheLuckyBarsArrowPointsAtItsButton) {
    Boot();
    PlayUntilTappable();
    Must("option DebugWithdrawTipSwitch true");
    Must("option DebugWithdraw3Limit 3");
    Must("option DebugSUCCCount 3");
    Must("option DebugHasWithdraw3 true");
    Must("seconds 2.1");  // the heartbeat refreshes the bar
    ASSERT_TRUE(Visible(kLucky + "/hint"));
    const Json hint = Must("point " + kLucky + "/hint");
    const Json button = Must("point " + kLucky + "/btn_withdraw");
    EXPECT_NEAR(hint["x"].get<double>(), button["x"].get<double>(), 2);
    EXPECT_LT(hint["y"].get<double>(), button["y"].get<double>()) << "the arrow is not above it";
}

TEST_F(PlayerFeedback, TheGoalStampCoversNoCaptionAndStaysToBeRead) {
    Boot();
    PlayUntilTappable();
    const std::string before = ShotPath("stamp_before.png"), during = ShotPath("goal_stamp.png");
    Must("screenshot " + before);
    bb::GameController::Instance()->Window()->ShowGoalReached();
    Must("seconds 0.9");  // the plaque's pulse is over, the stamp in place
    Must("screenshot " + during);
    Picture a(before), b(during);
    ASSERT_TRUE(a.Ok() && b.Ok());
    // The three plaques' captions and numbers (design units from the screen centre).
    int changed = 0;
    for (float x = -480; x <= 480; x += 4) {
        for (float y = 560; y <= 640; y += 4)
            changed += Distance(a.AtDesign(x, y), b.AtDesign(x, y)) > 40 ? 1 : 0;
    }
    EXPECT_EQ(changed, 0) << "the stamp covers a caption or a number";
    Must("seconds 1.8");
    EXPECT_TRUE(Visible("window_main_view/root/info_row/score/goal_stamp"))
        << "gone before it could be read";
    Must("seconds 0.8");
    EXPECT_FALSE(Visible("window_main_view/root/info_row/score/goal_stamp"));
}

// The top bar reaches up over the band kept free on long screens, so no strip of sky shows
// above it; the board and the bars are all on screen.
TEST_F(PlayerFeedback, ALongWindowHasNoEmptyBandAboveTheTopBar) {
    bb::random::Seed(7);
    bb::automation::SetGameScreen(420, 1900);
    bb::automation::BootGame();
    PlayUntilTappable();
    const std::string file = ShotPath("long_window.png");
    Must("screenshot " + file);
    Picture shot(file);
    ASSERT_TRUE(shot.Ok());
    // Between the avatar and the settings button: the bar itself, then the band above it.
    const Rgb bar = shot.At(330, 50);
    for (int y = 2; y < 30; y += 4)
        EXPECT_LT(Distance(shot.At(330, y), bar), 60) << "sky shows above the top bar at y " << y;
}

}  // namespace
