// The reward layer as the player meets it in the booted game: balance, flower bar, guide
// bubble, lucky draw progress, barrage and the settings page, driven through the script driver.
#include <cstdlib>
#include <string>

#include "../game_fixture.h"
#include "app/automation/ui_paths.h"
#include "framework/services/sound_man.h"
#include "game/flow/entry/game_entry.h"
#include "platform/scene/graphic.h"
#include "platform/scene/node.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "player/prefs/flow_prefs.h"
#include "sdk/stub/busi_stub.h"

using namespace bb::e2e;
using Stub = bb::TamselBusiSDKStub;

namespace {

// Boots the whole game for each test, sets up the state under test, lets frames run and reads the
// widgets back by node path. Saved records and stored switches are written before the boot,
// because start-up reads them. Stub fields changed later reach the screen with a heartbeat refresh
// or an explicit SDK message, so tests run frames between the change and the check. The helpers in
// the fixture wrap those script commands, and the parameterised suites build on it to try several
// saved records.
const std::string kMoney =
    "window_main_view/user_money_info/hud_user_money_info/root/canvas_money/txt_money";
const std::string kFlowerText =
    "window_main_view/flower_progress/hud_flower_progress/root/txt_progress";
const std::string kFlowerBar1 = "window_main_view/flower_progress/hud_flower_progress/root/bar_1_g";
const std::string kFlowerBar2 = "window_main_view/flower_progress/hud_flower_progress/root/bar_2_g";
const std::string kBubble = "window_main_view/withdraw_popup_2/hud_withdraw_popup";
const std::string kLucky = "window_main_view/luckydraw_progress/hud_luckydraw_progress/root";
const std::string kCard = "window_main_view/bullet_pop_screen/hud_bullet_pop_screen/root/toast";

class Hud : public GameFixture {
  protected:
    // Returns as soon as the main window is up, so a test can still catch a widget's first frames.
    // Tests that need a board call PlayUntilTappable() afterwards.
    void BootToWindow() {
        Boot();
        Must("until window:window_main_view 10");
    }
    // A returning player's save file with `members` over a plain level-1 record; call before
    // booting.
    void WriteRecord(const Json& members) {
        // Keys in `members` replace the defaults of the same name and the others are added:
        // {"userLevel", 28} leaves level at 1.
        Json record = {{"uid", "e2e"}, {"isGuide", false}, {"userName", "User01"}, {"level", 1}};
        record.update(members);
        ASSERT_TRUE(bb::storage::WriteFileAtomic(SaveFile(), record.dump()));
    }
    Json Node(const std::string& path) { return Must("tree " + path)["tree"]; }
    // A node without text gives a marker instead of a failed JSON lookup, so a wrong path target
    // shows up as a readable mismatch.
    std::string TextAt(const std::string& path) {
        const Json node = Node(path);
        return node.contains("text") ? node["text"].get<std::string>() : std::string("<no text>");
    }
    bool Visible(const std::string& path) { return Node(path)["visible"].get<bool>(); }
    // Reads the image straight from the scene, which lives in this process. -1 means no such node
    // or no image on it, a value no real fill share has.
    static float Fill(const std::string& path) {
        bb::Node* node = bb::automation::ResolveNodePath(path);
        bb::Image* image = node ? node->GetComponent<bb::Image>() : nullptr;
        return image ? image->FillAmount() : -1;
    }
    // Runs frames until the heartbeat (every 2 s) has refreshed the widgets once more.
    void NextHeartBeat() { Must("seconds 2.05"); }
};

TEST_F(Hud, BalanceCountsUpThenDropsAndALaterRiseCountsFromTheScreen) {
    Stub::DebugUserMoney = "12.5";  // the first report, read when the widget is made
    BootToWindow();
    // One frame lets the count begin, so the text must already differ from the end value yet still
    // be under 1.
    Must("frames 1");
    const std::string early = TextAt(kMoney);
    EXPECT_NE(early, "12.50元");
    // std::stod stops at the first character that is not part of the number, so the trailing "元"
    // does no harm.
    EXPECT_LT(std::stod(early), 1.0) << early;
    Must("seconds 0.5");
    const double midway = std::stod(TextAt(kMoney));
    EXPECT_GT(midway, 1.0);
    EXPECT_LT(midway, 12.5);
    // Together with the first half second this makes 1 s, by which time the count must have
    // arrived.
    Must("seconds 0.5");
    EXPECT_EQ(TextAt(kMoney), "12.50元");

    Must("stub DebugUserMoney 0.3");
    // The message makes the widget take the new balance without waiting for the next heartbeat.
    Must(R"(sdk {"action":"sync_amount"})");
    EXPECT_EQ(TextAt(kMoney), "0.30元") << "a drop is shown at once";
    Must("stub DebugUserMoney 5");
    Must(R"(sdk {"action":"sync_amount"})");
    EXPECT_EQ(TextAt(kMoney), "0.30元") << "the end value is never shown first";
    Must("seconds 0.5");
    const double rising = std::stod(TextAt(kMoney));
    EXPECT_GT(rising, 0.3) << "counts from the amount on screen, not from 12.50";
    // A count coming down from 12.50 would still be above 5 here, so the two bounds together prove
    // the start at 0.30.
    EXPECT_LT(rising, 5.0);
    Must("seconds 1");
    EXPECT_EQ(TextAt(kMoney), "5.00元");
}

// One saved share with the text it must give and the bar that must show: `secondLook` expects bar
// 2 visible and bar 1 hidden.
struct FlowerCase {
    const char* name;
    float saved;  // the record's flower share
    const char* text;
    bool secondLook;
};

// GoogleTest finds this overload by argument type and prints the case name in failures instead of
// raw bytes.
void PrintTo(const FlowerCase& c, std::ostream* os) {
    *os << c.name;
}

class HudFlowerBar : public Hud, public ::testing::WithParamInterface<FlowerCase> {};

// A returning player's flower share, read from the save file, as the bar shows it.
TEST_P(HudFlowerBar, ShowsTheSavedShareAsTheRoundedUpPercentage) {
    const FlowerCase c = GetParam();
    WriteRecord({{"flowerProgress", c.saved}, {"targetFlowerProgress", 0.6}});
    BootToWindow();
    EXPECT_EQ(TextAt(kFlowerText), c.text);
    EXPECT_EQ(Visible(kFlowerBar2), c.secondLook);
    EXPECT_EQ(Visible(kFlowerBar1), !c.secondLook);
}

// 0.499 is 49.9%, which rounds up to "50%" but keeps the first bar, while 0.5 shows the same text
// with the second. The bar therefore follows the share itself, not the rounded text.
INSTANTIATE_TEST_SUITE_P(Shares, HudFlowerBar,
                         ::testing::Values(FlowerCase{"JustUnderHalf", 0.499f, "50%", false},
                                           FlowerCase{"Half", 0.5f, "50%", true},
                                           FlowerCase{"Tiny", 0.001f, "1%", false},
                                           FlowerCase{"Empty", 0.0f, "0%", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Hud, GuideBubbleShowsThePhaseThreeLevel) {
    BootToWindow();
    Must(
        R"(stub DebugGuideText {"phase":3,"firstValue":"2","secondValue":"5","showTime":0,"intervalTime":0})");
    NextHeartBeat();
    EXPECT_TRUE(Visible(kBubble));
    // The first value appears unchanged, but the second is raised by one: "5" in the stub becomes
    // level 6 in the text.
    EXPECT_EQ(TextAt(kBubble + "/root/txt_info"),
              "再过<color=#DB8C4D>2</color>关\n即可升级<color=#FB7E3D>6</color>级");
}

TEST_F(Hud, GuideBubbleHidesForPhaseZeroAndPastTheLevelLimit) {
    BootToWindow();
    Must(
        R"(stub DebugGuideText {"phase":4,"firstValue":"","secondValue":"","showTime":0,"intervalTime":0})");
    NextHeartBeat();
    // The bubble has to be seen first; otherwise the hidden state below would not prove that phase
    // 0 removed it.
    ASSERT_TRUE(Visible(kBubble));
    Must(
        R"(stub DebugGuideText {"phase":0,"firstValue":"66.5","secondValue":"300","showTime":0,"intervalTime":0})");
    NextHeartBeat();
    EXPECT_FALSE(Visible(kBubble));
}

struct AccountCase {
    int userLevel;
    bool bubble;
};

void PrintTo(const AccountCase& c, std::ostream* os) {
    *os << "level " << c.userLevel;
}

class HudAccountLevel : public Hud, public ::testing::WithParamInterface<AccountCase> {};

// The account level of the saved record: past 27 the guide bubble stays hidden in every phase.
TEST_P(HudAccountLevel, GuideBubbleHidesPastTheLevelLimit) {
    WriteRecord({{"userLevel", GetParam().userLevel}});
    BootToWindow();
    // Phase 4 shows the bubble for a plain record, so the account level alone decides the result
    // here.
    Must(
        R"(stub DebugGuideText {"phase":4,"firstValue":"","secondValue":"","showTime":0,"intervalTime":0})");
    NextHeartBeat();
    EXPECT_EQ(Visible(kBubble), GetParam().bubble);
}

// The two sides of the limit: 27 is the last level with a bubble, 28 the first without.
INSTANTIATE_TEST_SUITE_P(Levels, HudAccountLevel,
                         ::testing::Values(AccountCase{27, true}, AccountCase{28, false}),
                         [](const auto& info) { return std::to_string(info.param.userLevel); });

TEST_F(Hud, MoneyModeBubbleSitsUnderTheLuckyBarWithTheLevelText) {
    // Start-up installs the stub with flowers on; switch them off before the window is made.
    bb::GameEntry::SetStepObserver([](const std::string& step, float) {
        if (step == "enter")
            Stub::DebugFlowerSwitch = false;
    });
    BootToWindow();
    // The observer is static state and was needed only during start-up.
    bb::GameEntry::SetStepObserver(nullptr);
    Must(
        R"(stub DebugGuideText {"phase":2,"firstValue":"3","secondValue":"","showTime":0,"intervalTime":0})");
    NextHeartBeat();
    // With flowers off the bubble lives under `withdraw_popup`; the flower mode's
    // `withdraw_popup_2` must stay hidden.
    const std::string money = "window_main_view/withdraw_popup/hud_withdraw_popup_top";
    EXPECT_TRUE(Visible(money));
    EXPECT_EQ(TextAt(money + "/root/txt_info"),
              "今日再过<color=#DB8C4D>3</color>关\n即可<color=#FB7E3D>提现</color>");
    EXPECT_FALSE(Visible("window_main_view/withdraw_popup_2"));
    EXPECT_FALSE(Visible("window_main_view/flower_progress"));
    EXPECT_FALSE(Visible("window_main_view/user_flower_info"));
    if (const char* shot = std::getenv("BB_HUD_SHOT")) {  // a picture of the layout, on demand
        PlayUntilTappable();
        NextHeartBeat();
        Must(std::string("screenshot ") + shot);
    }
}

TEST_F(Hud, FirstWithdrawalProgressGlidesToItsShare) {
    BootToWindow();
    Must("stub DebugSwitchOWTip true");
    Must("stub DebugWithdraw3Limit 5");
    // 3 of 5 gives a target fill of 0.6 and leaves 2 levels to go, the number in the info text.
    Must("stub DebugSUCCCount 3");
    // Find the heartbeat frame: the text turns to "3/5" there, and the bar starts to glide.
    int frames = 0;
    // Steps one frame at a time, since a longer wait could run past the glide. 200 frames are
    // about 3.3 s, more than one 2 s heartbeat.
    while (TextAt(kLucky + "/bar/txt_progress") != "3/5" && frames < 200) {
        Must("frames 1");
        ++frames;
    }
    ASSERT_LT(frames, 200) << "no heartbeat refresh";
    EXPECT_EQ(TextAt(kLucky + "/txt_info"),
              "再过 <color=#FFFF00>2</color> 关，即可提现 <color=#FFFF00>0.3</color> 元");
    EXPECT_LT(Fill(kLucky + "/bar/progress_bar"), 0.6f);
    // 6 frames are 0.1 s, so the bar is caught on its way; 0.3 s more must bring it to rest at
    // exactly 0.6.
    Must("frames 6");
    const float gliding = Fill(kLucky + "/bar/progress_bar");
    EXPECT_GT(gliding, 0.2f);
    EXPECT_LT(gliding, 0.6f);
    Must("seconds 0.3");
    EXPECT_FLOAT_EQ(Fill(kLucky + "/bar/progress_bar"), 0.6f);
}

TEST_F(Hud, PendingLuckyDrawShowsFullAtOnce) {
    BootToWindow();
    Must("stub DebugSwitchOWTip false");
    Must("stub DebugLuckyData 1700000000000");
    int frames = 0;
    while (TextAt(kLucky + "/bar/txt_progress") != "可抽奖" && frames < 200) {
        Must("frames 1");
        ++frames;
    }
    ASSERT_LT(frames, 200) << "no heartbeat refresh";
    // Checked in the very frame the text changed, so a glide like that of the withdrawal progress
    // would fail.
    EXPECT_FLOAT_EQ(Fill(kLucky + "/bar/progress_bar"), 1.0f) << "set at once";
    EXPECT_EQ(TextAt(kLucky + "/txt_info"), "获得额外抽奖，立即<color=#FFFF00>提现</color>");
    EXPECT_TRUE(Visible(kLucky + "/hint"));
}

TEST_F(Hud, BarrageSwitchAbsentAtFirstStartIsStoredOnAndCardsCome) {
    // The key must be missing before the boot, or the stored 1 below would say nothing about the
    // default.
    ASSERT_FALSE(bb::storage::Prefs::Instance().HasKey(bb::FlowPrefs::K_BULLET_SWITCH));
    BootToWindow();
    PlayUntilTappable();
    EXPECT_EQ(State()["prefs"][bb::FlowPrefs::K_BULLET_SWITCH], 1);
    bool came = false;
    // Up to 60 looks 0.25 s apart cover 15 s, and the short step keeps a passing card from being
    // missed.
    for (int i = 0; i < 60 && !came; ++i) {
        Must("seconds 0.25");
        came = Visible(kCard);
    }
    ASSERT_TRUE(came) << "no barrage card within 15 s of play";
    const std::string info = TextAt(kCard + "/txt_info");
    // rfind with position 0 can match only at the start, which makes this a prefix check.
    EXPECT_EQ(info.rfind("提现了", 0), 0u) << info;
}

TEST_F(Hud, BarrageSwitchOffAtStartShowsNoCards) {
    bb::FlowPrefs::SetBulletScreenSwitch(false);
    BootToWindow();
    PlayUntilTappable();
    // 25 s is well beyond the 15 s within which a card must come when the switch is on.
    for (int i = 0; i < 25; ++i) {
        Must("seconds 1");
        ASSERT_FALSE(Visible(kCard)) << "a card after " << i + 1 << " s";
    }
}

TEST_F(Hud, SettingsWithoutAnAccountAndTheDeletionToast) {
    BootToWindow();
    PlayUntilTappable();
    Must("click window_main_view/btn_settings");
    Must("until popup:popup_setting 2");
    Must("seconds 0.4");
    // Without an account the label shows this greeting, not the record's user name.
    EXPECT_EQ(TextAt("popup_setting/txt_user_name"), "恭喜发财");
    EXPECT_TRUE(Visible("popup_setting/btn_login"));
    EXPECT_FALSE(Visible("popup_setting/btn_quit"));
    Must("click popup_setting/btn_logout");
    EXPECT_EQ(TextAt("popup_toast/label"), "您还未登录账号");
}

TEST_F(Hud, SoundOffMutesEffectsAndMusicAtOnce) {
    BootToWindow();
    PlayUntilTappable();
    // Music has to be on beforehand, so that finding it off later is the work of the click.
    ASSERT_TRUE(bb::SoundMan::Instance().MusicEnabled());
    Must("click window_main_view/btn_settings");
    Must("until popup:popup_setting 2");
    Must("seconds 0.4");
    Must("click popup_setting/toggle_sound");
    EXPECT_FALSE(bb::SoundMan::Instance().SoundEnabled());
    EXPECT_FALSE(bb::SoundMan::Instance().MusicEnabled());
    // The running sound manager was checked above; these are the stored flags, which must change
    // with the same click.
    const Json prefs = State()["prefs"];
    EXPECT_EQ(prefs[bb::SoundMan::K_SOUND_ENABLE_FLAG], 0);
    EXPECT_EQ(prefs[bb::SoundMan::K_MUSIC_ENABLE_FLAG], 0);
}

}  // namespace
