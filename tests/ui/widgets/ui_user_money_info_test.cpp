/*
 * Checks how the HUD's money widget shows a balance: a rise counts up over one second from the
 * amount on screen, while a drop or an equal amount appears at once. The tests put a balance in
 * the SDK stub, mount the widget, step game time and read the label, ShownValue and LastValue.
 * Later reports come straight through UpdateUserMoney or by the stub's sync_amount message. The
 * stub holds decimal text and the widget whole fen, so "12.5" becomes 1250. The last tests cover
 * the pop animation, the withdraw button and the icon position.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud_world.h"
#include "platform/scene/canvas_group.h"
#include "platform/scene/text.h"
#include "player/user_man.h"
#include "ui/widgets/ui_user_money_info.h"

namespace bb {
namespace {

class MoneyInfoTest : public testing::HudWorld {
  protected:
    // The stub has to hold the balance before Mount, so that the widget's first report already
    // carries it.
    std::shared_ptr<UIUserMoneyInfo> MountWithBalance(const std::string& balance) {
        testing::Stub::DebugUserMoney = balance;
        return Mount<UIUserMoneyInfo>(HudAddress::UserMoneyInfo);
    }
    static std::string Shown(const UIUserMoneyInfo& w) {
        return w.FindUI<Text*>("txt_money")->GetText();
    }
    static float TextScale(const UIUserMoneyInfo& w) {
        return w.FindUI<Text*>("txt_money")->GetNode()->LocalScale().x;
    }
};

TEST_F(MoneyInfoTest, FirstReportCountsUpFromZeroInOneSecond) {
    auto money = MountWithBalance("12.5");
    ASSERT_NE(money, nullptr);
    std::vector<double> seen;
    for (int frame = 1; frame <= 60; ++frame) {
        Frames(1);
        const std::string text = Shown(*money);
        // The sign 元 takes three bytes in UTF-8; a text shorter than that would wrap the offset
        // and make substr throw.
        ASSERT_EQ(text.substr(text.size() - 3), "元");
        seen.push_back(std::stod(text));
        // The text is held below the end value only up to frame 54; nearer the end, frame 59
        // checks the whole fen in ShownValue instead.
        if (frame < 55) {
            EXPECT_LT(seen.back(), 12.5) << "frame " << frame;
        }
        if (frame == 59) {
            EXPECT_LT(money->ShownValue(), 1250) << "not done before 1 s";
        }
    }
    EXPECT_EQ(Shown(*money), "12.50元");
    EXPECT_EQ(money->LastValue(), 1250);
    EXPECT_LT(seen.front(), 1.0) << "starts near 0.00";
    for (std::size_t i = 1; i < seen.size(); ++i)
        EXPECT_GE(seen[i], seen[i - 1]) << "the count never goes back";
}

struct Report {
    double afterSeconds;  // game time since the previous report
    money::Fen value;
    const char* shownAtOnce;
    const char* shownLater;  // 1.5 s after the report
};
// The reports of one case run in order on one widget, so each starts from what the one before left
// on screen.
struct ReportCase {
    const char* name;
    std::vector<Report> reports;
};
void PrintTo(const ReportCase& c, std::ostream* os) {
    *os << c.name;
}

// The parameter comes in through WithParamInterface because the fixture already has a Test base,
// and TestWithParam would add a second one.
class MoneyReports : public MoneyInfoTest, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(MoneyReports, EndOnTheLatestBalance) {
    auto money = MountWithBalance("12.5");
    ASSERT_NE(money, nullptr);
    for (const Report& r : GetParam().reports) {
        Seconds(r.afterSeconds);
        money->UpdateUserMoney(r.value);
        EXPECT_EQ(Shown(*money), r.shownAtOnce) << r.value;
        Seconds(1.5);
        EXPECT_EQ(Shown(*money), r.shownLater) << r.value;
        EXPECT_EQ(money->LastValue(), r.value);
    }
}

// In DropDuringCountUp the report of 30 fen comes 0.5 s into the first count. The check 1.5 s
// later lies past that count's end at 1 s, so a count still running would have replaced 0.30 with
// 12.50.
INSTANTIATE_TEST_SUITE_P(
    Balances, MoneyReports,
    ::testing::Values(
        // A withdrawal drops the balance: shown at once; a later rise counts up from the
        // amount on screen, never showing its end value first.
        ReportCase{"DropThenRise", {{1.5, 30, "0.30元", "0.30元"}, {0.5, 500, "0.30元", "5.00元"}}},
        // A drop arriving mid count-up is not overwritten by the running count.
        ReportCase{"DropDuringCountUp", {{0.5, 30, "0.30元", "0.30元"}}},
        ReportCase{"EqualIsShownAtOnce", {{1.5, 1250, "12.50元", "12.50元"}}},
        ReportCase{"RiseAboveLastCounts", {{1.5, 3025, "12.50元", "30.25元"}}},
        // Amounts single precision cannot hold keep their last fen.
        ReportCase{"LargeBalanceExact", {{1.5, 12345678, "12.50元", "123456.78元"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoneyInfoTest, ARiseAboveTheLastValueCountsAgain) {
    auto money = MountWithBalance("12.5");
    Seconds(1.5);
    money->UpdateUserMoney(2000);
    Frames(30);
    const double midway = std::stod(Shown(*money));
    EXPECT_GT(midway, 12.5);
    EXPECT_LT(midway, 20.0);
}

// A rise in the middle of a count-up goes on from the amount on screen: the text never jumps
// to either end value.
TEST_F(MoneyInfoTest, ARiseDuringACountUpGoesOnFromTheScreen) {
    auto money = MountWithBalance("12.5");
    Frames(30);
    const money::Fen midway = money->ShownValue();
    // Guards the premise: half a second in, the count must be strictly between its ends, or the
    // checks below would prove nothing.
    ASSERT_GT(midway, 0);
    ASSERT_LT(midway, 1250);
    money->UpdateUserMoney(2000);
    EXPECT_EQ(money->ShownValue(), midway) << "nothing shown at once";
    money::Fen last = midway;
    for (int frame = 0; frame < 60; ++frame) {
        Frames(1);
        EXPECT_GE(money->ShownValue(), last);
        last = money->ShownValue();
    }
    EXPECT_EQ(Shown(*money), "20.00元");
}

TEST_F(MoneyInfoTest, TheSdkBalanceMessageReachesTheWidget) {
    auto money = MountWithBalance("0");
    Frames(1);
    EXPECT_EQ(Shown(*money), "0.00元");
    testing::Stub::DebugUserMoney = "0.3";
    // The message names only the action and carries no amount, so the stub's balance has to be
    // changed before it is sent.
    testing::Stub::SimSendCallback(R"({"action":"sync_amount"})");
    Seconds(1.1);
    EXPECT_EQ(Shown(*money), "0.30元");
    EXPECT_EQ(money->LastValue(), 30);
}

// A balance report that is no amount keeps the last good balance on screen and in the record.
TEST_F(MoneyInfoTest, ABalanceThatIsNoMoneyKeepsTheLastGoodOne) {
    auto money = MountWithBalance("123456.78");
    Seconds(1.1);
    EXPECT_EQ(Shown(*money), "123456.78元");
    for (const char* bad : {"abc", "1e39", "-5", "NaN", "Infinity", ""}) {
        testing::Stub::DebugUserMoney = bad;
        testing::Stub::SimSendCallback(R"({"action":"sync_amount"})");
        // Longer than a full count, so a bad value that had started one would be on screen by now.
        Seconds(1.1);
        EXPECT_EQ(Shown(*money), "123456.78元") << bad;
        EXPECT_EQ(UserMan::Instance().UserMoney(), 12345678) << bad;
    }
}

TEST_F(MoneyInfoTest, PopSwellsOnARaisedLayerThenSettles) {
    auto money = MountWithBalance("1");
    auto* layer = money->FindUI<Node*>("canvas_money")->GetComponent<DrawingLayer>();
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(money->IsRaised());
    EXPECT_FALSE(layer->OverrideSorting()) << "drawn in the normal order at first";

    // With a delay of 0.8 s the text keeps scale 1.0 until 0.8 s, reaches 1.2 by 1.1 s, still
    // holds it at 2.1 s and is back at 1.0 just after 2.6 s. The layer is raised from the call
    // itself, not from the end of the delay.
    money->StartMoneyPop(0.8f);
    EXPECT_TRUE(money->IsRaised());
    EXPECT_GT(layer->SortingOrder(), 0);
    Seconds(0.8);
    EXPECT_NEAR(TextScale(*money), 1.0f, 1e-4) << "waits out the delay";
    Seconds(0.3);
    EXPECT_NEAR(TextScale(*money), 1.2f, 1e-4);
    Seconds(1.0);
    EXPECT_NEAR(TextScale(*money), 1.2f, 1e-4) << "holds";
    EXPECT_TRUE(money->IsRaised());
    Seconds(0.5);
    Frames(1);
    EXPECT_NEAR(TextScale(*money), 1.0f, 1e-4);
    EXPECT_FALSE(money->IsRaised());
    EXPECT_FALSE(money->IsPopping());
    EXPECT_FALSE(layer->OverrideSorting());
}

TEST_F(MoneyInfoTest, StopEndsThePopAtOnce) {
    auto money = MountWithBalance("1");
    money->StartMoneyPop(0.0f);
    Seconds(0.2);
    EXPECT_GT(TextScale(*money), 1.0f);
    money->StopMoneyPop();
    EXPECT_FLOAT_EQ(TextScale(*money), 1.0f);
    EXPECT_FALSE(money->IsRaised());
    // With no delay the whole pop lasts about 1.8 s, so 2.2 s after the start any leftover step
    // would have run.
    Seconds(2.0);
    EXPECT_FLOAT_EQ(TextScale(*money), 1.0f) << "nothing of the stopped sequence runs on";
}

TEST_F(MoneyInfoTest, WithdrawButtonOpensTheSdkPage) {
    auto money = MountWithBalance("1");
    // The capture has to exist before the click, whose log line is the evidence that the page was
    // asked for.
    log::Capture capture;
    ASSERT_TRUE(money->FindUI<Button*>("btn_withdraw")->Click());
    EXPECT_TRUE(capture.Contains("[BusiStub] SDK打开提现页面"));
}

TEST_F(MoneyInfoTest, IconPositionIsTheIconsWorldPosition) {
    auto money = MountWithBalance("1");
    const Vec3 icon = money->FindUI<Image*>("icon")->GetNode()->WorldPosition();
    EXPECT_EQ(money->IconPos().x, icon.x);
    EXPECT_EQ(money->IconPos().y, icon.y);
}

}  // namespace
}  // namespace bb
