// The lucky draw as the player meets it in the booted game: a pending draw set through the
// stub, the wheel opened from the lucky draw button, its countdown against the wall clock
// (which moves with the frames the script runs), the spin, the result and the ways it ends.
#include <cstdint>
#include <functional>
#include <string>

#include "../game_fixture.h"
#include "app/automation/ui_paths.h"
#include "platform/render/scene_drawer.h"
#include "platform/render/soft/soft_renderer.h"
#include "platform/scene/button.h"
#include "platform/scene/graphic.h"
#include "platform/scene/node.h"
#include "sdk/bridge/sdk_time.h"
#include "ui/luckydraw/popup_lucky_draw.h"

using namespace bb::e2e;

namespace {

const std::string kLuckyButton =
    "window_main_view/luckydraw_progress/hud_luckydraw_progress/root/btn_withdraw";
const std::string kWheel = "popup_luckydraw";
const std::string kResult = "popup_luckydraw_result";
const std::string kWithdrawLine = "[BusiStub] SDK打开提现页面";
const std::string kDrawLine = "[Stub] 抽奖: luckDraw";

class LuckyWheel : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        Boot();
        PlayUntilTappable();
        Must("stub DebugFlowerSwitch true");
        Must("stub DebugLuckyDrawSwitch true");
    }
    // A pending draw whose deadline is `seconds` after the game's now.
    std::string PendingDraw(double seconds) {
        const std::int64_t deadline =
            bb::sdk_time::NowUnixMilliseconds() + static_cast<std::int64_t>(seconds * 1000);
        const std::string data = std::to_string(deadline);
        Must("stub DebugLuckyData " + data);
        return data;
    }
    void OpenWheel() {
        Must("click " + kLuckyButton);
        ASSERT_TRUE(Showing(kWheel)) << State().dump();
    }
    bool Showing(const std::string& popup) {
        const Json state = State();
        for (const auto& name : state["popups"])
            if (name == popup)
                return true;
        return false;
    }
    std::string TimeText() { return Must("tree " + kWheel + "/txt_time")["tree"]["text"]; }
    static int SecondsOf(const std::string& mmss) {
        return std::stoi(mmss.substr(0, 2)) * 60 + std::stoi(mmss.substr(3, 2));
    }
    static float BoardAngle() {
        bb::Node* board = bb::automation::ResolveNodePath(kWheel + "/board");
        return board ? board->LocalRotation().z : -1;
    }
    static bool PlayInteractable() {
        bb::Node* node = bb::automation::ResolveNodePath(kWheel + "/btn_play");
        bb::Button* button = node ? node->GetComponent<bb::Button>() : nullptr;
        return button && button->Interactable();
    }
    static bb::Color PlayTint() {
        bb::Node* node = bb::automation::ResolveNodePath(kWheel + "/btn_play");
        bb::Image* image = node ? node->GetComponent<bb::Image>() : nullptr;
        return image ? image->GetColor() : bb::Color{-1, -1, -1, -1};
    }
    // Game seconds until the play button greys out (at most `limit`).
    double SecondsUntilGreyed(double limit) {
        const double start = State()["time"].get<double>();
        while (PlayInteractable() && State()["time"].get<double>() - start < limit)
            Must("frames 1");
        return State()["time"].get<double>() - start;
    }
};

TEST_F(LuckyWheel, OpensFromTheButtonAndCountsDownOnceASecond) {
    const std::string data = PendingDraw(600);
    OpenWheel();
    EXPECT_EQ(LogCount("---获取抽奖数据: " + data), 1);
    const std::string first = TimeText();
    EXPECT_TRUE(first == "09:59" || first == "10:00") << first;
    EXPECT_TRUE(PlayInteractable());
    int previous = SecondsOf(first);
    for (int tick = 0; tick < 3; ++tick) {
        Must("seconds 1");
        const int now = SecondsOf(TimeText());
        EXPECT_EQ(now, previous - 1) << "tick " << tick;
        previous = now;
    }
    EXPECT_FLOAT_EQ(BoardAngle(), 0) << "no spin before a draw";
}

// The ways the wheel runs out of time, one wheel after another in one game: the play button
// greys (the tint, not only the press) at the deadline, and the wheel closes a second later;
// an answer that comes while it closes spins nothing.
TEST_F(LuckyWheel, AtTheDeadlineThePlayButtonGreysAndTheWheelClosesASecondLater) {
    struct Case {
        const char* what;
        std::function<void()> setUp;
        bool play;          // the draw is asked for (and never answered) before the deadline
        double greyedFrom;  // game seconds after opening
        double greyedBy;
        std::string timeAtOpen;  // the countdown's first text; empty: not looked at
        std::string logAtOpen;   // a line the opening logs once; empty: none looked for
    };
    const Case cases[] = {
        {"3 s away", [this] { PendingDraw(3); }, false, 2.0, 3.1, "00:02", ""},
        {"a deadline that does not parse", [this] { Must("stub DebugLuckyData soon"); }, false, 0.0,
         0.0},
        {"3 s away, asked for and unanswered",
         [this] {
             Must("stub DebugLuckyResult \"\"");
             PendingDraw(3);
         },
         true, 0.0, 3.1, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.setUp();
        const int loggedBefore = c.logAtOpen.empty() ? 0 : LogCount(c.logAtOpen);
        OpenWheel();
        if (!c.timeAtOpen.empty())
            EXPECT_EQ(TimeText(), c.timeAtOpen);
        if (!c.logAtOpen.empty())
            EXPECT_EQ(LogCount(c.logAtOpen), loggedBefore + 1);
        const int drawsBefore = LogCount(kDrawLine);
        if (c.play) {
            Must("click " + kWheel + "/btn_play");
            EXPECT_EQ(LogCount(kDrawLine), drawsBefore + 1);
        } else if (c.greyedBy > 0) {
            EXPECT_EQ(PlayTint().r, 1.0f) << "white while it can be pressed";
        }
        const double greyed = SecondsUntilGreyed(6);
        EXPECT_GE(greyed, c.greyedFrom);
        EXPECT_LE(greyed, c.greyedBy);
        EXPECT_LT(PlayTint().r, 0.7f) << "greyed out";
        EXPECT_TRUE(Ask("click " + kWheel + "/btn_play").contains("error"));
        Must("seconds 0.9");
        EXPECT_TRUE(Showing(kWheel)) << "closes one second after the deadline";
        Must("seconds 0.15");  // closing now
        Must(R"(sdk {"action":"lucky_result","jsonData":{"code":"0","rewardValue":"66.60"}})");
        Must("frames 3");
        EXPECT_FLOAT_EQ(BoardAngle(), 0) << "an answer while closing spins nothing";
        Must("seconds 0.3");
        EXPECT_FALSE(Showing(kWheel));
        Must("seconds 2");
        // The answer to a request sent still shows its result; one never asked for shows nothing.
        EXPECT_EQ(Showing(kResult), c.play);
        EXPECT_EQ(LogCount(kDrawLine), drawsBefore + (c.play ? 1 : 0));
        if (Showing(kResult)) {
            Must("click " + kResult + "/btn_close");
            Must("until nopopup 3");
        }
    }
}

TEST_F(LuckyWheel, PlaySpinsToTheFixedAngleAndHandsTheAmountToTheResult) {
    PendingDraw(600);
    OpenWheel();
    Must("click " + kWheel + "/btn_play");
    EXPECT_EQ(LogCount(kDrawLine), 1);
    Must("seconds 1");
    const float midway = BoardAngle();
    // Out-quad: three quarters of the way at half time.
    EXPECT_NEAR(midway, 922.5f * 0.75f, 25.0f);
    const std::string frozen = TimeText();
    Must("seconds 1");
    EXPECT_FLOAT_EQ(BoardAngle(), 922.5f) << "two and a half turns plus 22.5 degrees in 2 s";
    EXPECT_EQ(TimeText(), frozen) << "the countdown stops when the answer comes";
    EXPECT_FALSE(Showing(kResult)) << "the result waits half a second";
    Must("seconds 0.5");
    ASSERT_TRUE(Showing(kResult));
    EXPECT_EQ(Must("tree " + kResult + "/txt_num")["tree"]["text"], "+410.00<size=100>元</size>");
    Must("seconds 0.5");
    EXPECT_FALSE(Showing(kWheel));
    Must("click " + kResult + "/btn_go");
    Must("until nopopup 2");
}

// What the player sees under the pointer: at rest a cream prize segment, after the spin the
// gold jackpot one, so the art's segments and the fixed stop angle agree.
TEST_F(LuckyWheel, TheSpinStopsWithTheGoldJackpotUnderThePointer) {
    struct Rgb {
        int r, g, b;
    };
    // The pixel at a point of the wheel given in design units from its centre (y up), beside
    // the segment's icon and below its label (75 degrees, 228 units out); the wheel sits at the
    // screen's centre.
    const auto underPointer = [] {
        bb::SceneDrawer drawer;
        bb::DrawList list;
        drawer.Build(list);
        bb::SoftRenderer renderer(1080, 1920);
        renderer.Draw(list);
        const int px = 540 + 59, py = 960 - 220;
        const auto* d = &renderer.Pixels()[(static_cast<std::size_t>(py) * 1080 + px) * 4];
        return Rgb{d[0], d[1], d[2]};
    };
    PendingDraw(600);
    OpenWheel();
    Must("seconds 0.5");
    const Rgb rest = underPointer();
    EXPECT_GT(rest.b, 170) << "cream at rest: " << rest.r << "," << rest.g << "," << rest.b;
    Must("click " + kWheel + "/btn_play");
    Must("seconds 2");
    ASSERT_FLOAT_EQ(BoardAngle(), 922.5f);
    const Rgb stop = underPointer();
    EXPECT_GT(stop.r, 220);
    EXPECT_GT(stop.g, 170);
    EXPECT_LT(stop.b, 140) << "gold under the pointer: " << stop.r << "," << stop.g << ","
                           << stop.b;
}

TEST_F(LuckyWheel, TheResultsCloseButtonClosesItToo) {
    PendingDraw(600);
    OpenWheel();
    Must("click " + kWheel + "/btn_play");
    Must("until popup:" + kResult + " 5");
    Must("seconds 0.5");
    Must("click " + kResult + "/btn_close");
    Must("until nopopup 2");
}

TEST_F(LuckyWheel, MoneyModeAlwaysOpensTheWithdrawPage) {
    PendingDraw(600);
    Must("stub DebugFlowerSwitch false");
    Must("click " + kLuckyButton);
    EXPECT_FALSE(Showing(kWheel));
    EXPECT_EQ(LogCount(kWithdrawLine), 1);
}

// A lost answer can be retried: each press while no answer has come sends the request again.
TEST_F(LuckyWheel, EachPressWhileNoAnswerHasComeSendsTheRequestAgain) {
    Must("stub DebugLuckyResult \"\"");  // the stub does not answer
    PendingDraw(600);
    OpenWheel();
    Must("click " + kWheel + "/btn_play");
    Must("click " + kWheel + "/btn_play");
    Must("seconds 1");
    Must("click " + kWheel + "/btn_play");
    EXPECT_EQ(LogCount(kDrawLine), 3);
    EXPECT_FLOAT_EQ(BoardAngle(), 0) << "no answer, no spin";
    const int before = SecondsOf(TimeText());
    Must("seconds 1");
    EXPECT_EQ(SecondsOf(TimeText()), before - 1) << "the countdown goes on while waiting";

    Must(R"(sdk {"action":"lucky_result","jsonData":{"code":"0","rewardValue":"66.60"}})");
    Must("seconds 2");
    EXPECT_FLOAT_EQ(BoardAngle(), 922.5f);
    Must("seconds 0.5");
    ASSERT_TRUE(Showing(kResult));
    EXPECT_EQ(Must("tree " + kResult + "/txt_num")["tree"]["text"], "+66.60<size=100>元</size>");
}

// An answer that comes after the wheel closed at its deadline still shows its result.
TEST_F(LuckyWheel, AnAnswerAfterTheDeadlineStillShowsItsResult) {
    Must("stub DebugLuckyResult \"\"");
    PendingDraw(3);
    OpenWheel();
    Must("click " + kWheel + "/btn_play");
    Must("seconds 4.5");
    ASSERT_FALSE(Showing(kWheel));
    Must(R"(sdk {"action":"lucky_result","jsonData":{"code":"0","rewardValue":"8.88"}})");
    Must("frames 2");
    ASSERT_TRUE(Showing(kResult));
    EXPECT_EQ(Must("tree " + kResult + "/txt_num")["tree"]["text"], "+8.88<size=100>元</size>");
}

// A draw that failed, or whose value is no money, shows as failed, never as a win.
TEST_F(LuckyWheel, AFailedDrawShowsAsFailed) {
    Must("stub DebugLuckyResult \"\"");
    for (const char* answer :
         {R"({"code":"1","msg":"未中奖","rewardValue":"410.00"})",
          R"({"code":"0","rewardValue":"-5"})", R"({"code":"0","rewardValue":"NaN"})",
          R"({"code":"0","rewardValue":true})", R"({"code":"0","rewardValue":"<b>5</b>"})"}) {
        SCOPED_TRACE(answer);
        PendingDraw(600);
        OpenWheel();
        Must("click " + kWheel + "/btn_play");
        Must(std::string(R"(sdk {"action":"lucky_result","jsonData":)") + answer + "}");
        Must("seconds 2.6");
        ASSERT_TRUE(Showing(kResult));
        EXPECT_EQ(Must("tree " + kResult + "/txt_num")["tree"]["text"],
                  bb::PopupLuckyResult::kFailedText);
        EXPECT_EQ(Must("tree " + kResult + "/root/txt_tip")["tree"]["text"],
                  bb::PopupLuckyResult::kFailedTip)
            << "no word of a credit";
        Must("click " + kResult + "/btn_close");
        Must("until nopopup 3");
    }
}

}  // namespace
