/*
 * Tests the money label and its pop animation. A reported balance is written at once, and if it is
 * above the last counted value the label then counts up to it over one second; a drop leaves
 * LastValue where it was. Balances come from the stub at mount, from UpdateUserMoney or from an
 * SDK message. The pop is a separate timed sequence that scales the text on a raised drawing layer
 * and can be cut short.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud_world.h"
#include "platform/scene/canvas_group.h"
#include "platform/scene/text.h"
#include "ui/widgets/ui_user_money_info.h"

namespace bb {
namespace {

class MoneyInfoTest : public testing::HudWorld {
  protected:
    // The balance has to be in the stub before mounting, because that is when the first count
    // starts.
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
        // The currency sign is three bytes in UTF-8. The stod call below stops at it, so the
        // suffix need not be cut off.
        ASSERT_EQ(text.substr(text.size() - 3), "元");
        seen.push_back(std::stod(text));
        // Checked only up to frame 54: the label has two decimals and may already round to 12.50
        // shortly before the count is over.
        if (frame < 55) {
            EXPECT_LT(seen.back(), 12.5) << "frame " << frame;
        }
        if (frame == 59) {
            EXPECT_FLOAT_EQ(money->LastValue(), 0.0f) << "not done before 1 s";
        }
    }
    EXPECT_EQ(Shown(*money), "12.50元");
    EXPECT_FLOAT_EQ(money->LastValue(), 12.5f);
    EXPECT_LT(seen.front(), 1.0) << "starts near 0.00";
    for (std::size_t i = 1; i < seen.size(); ++i)
        EXPECT_GE(seen[i], seen[i - 1]) << "the count never goes back";
}

struct Report {
    // In a case's first report, 0.5 falls inside the count that mounting started and 1.5 falls
    // after it.
    double afterSeconds;  // game time since the previous report
    float value;
    // Read before a frame runs, so even a rise shows its full new balance here; the count takes
    // over the label in the frames that follow.
    const char* shownAtOnce;
    const char* shownLater;  // 1.5 s after the report
    float lastValue;         // then
};
struct ReportCase {
    const char* name;
    std::vector<Report> reports;
};
void PrintTo(const ReportCase& c, std::ostream* os) {
    *os << c.name;
}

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
        EXPECT_FLOAT_EQ(money->LastValue(), r.lastValue) << r.value;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Balances, MoneyReports,
    ::testing::Values(
        // A withdrawal drops the balance: shown at once, and a later smaller rise too, since
        // the last counted value stays 12.5.
        ReportCase{
            "DropThenSmallerRise",
            {{1.5, 0.3f, "0.30元", "0.30元", 12.5f}, {0.5, 5.0f, "5.00元", "5.00元", 12.5f}}},
        // A drop arriving mid count-up is not overwritten by the running count.
        ReportCase{"DropDuringCountUp", {{0.5, 0.3f, "0.30元", "0.30元", 12.5f}}},
        // A rise mid count-up ends on the new balance.
        ReportCase{"RiseDuringCountUp", {{0.5, 20.0f, "20.00元", "20.00元", 20.0f}}},
        ReportCase{"EqualIsShownAtOnce", {{1.5, 12.5f, "12.50元", "12.50元", 12.5f}}},
        ReportCase{"RiseAboveLastCounts", {{1.5, 30.25f, "30.25元", "30.25元", 30.25f}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoneyInfoTest, ARiseAboveTheLastValueCountsAgain) {
    auto money = MountWithBalance("12.5");
    Seconds(1.5);
    money->UpdateUserMoney(20);
    // Thirty frames are half of the one-second count, so the label has to lie between the old and
    // the new balance.
    Frames(30);
    const double midway = std::stod(Shown(*money));
    EXPECT_GT(midway, 12.5);
    EXPECT_LT(midway, 20.0);
}

TEST_F(MoneyInfoTest, TheSdkBalanceMessageReachesTheWidget) {
    auto money = MountWithBalance("0");
    Frames(1);
    EXPECT_EQ(Shown(*money), "0.00元");
    testing::Stub::DebugUserMoney = "0.3";
    // The message names only an action and carries no amount, so the new balance must already be
    // in the stub when it is sent.
    testing::Stub::SimSendCallback(R"({"action":"sync_amount"})");
    // Going from 0 to 0.3 is a rise and counts for one second; 1.1 s is enough to finish it.
    Seconds(1.1);
    EXPECT_EQ(Shown(*money), "0.30元");
    EXPECT_FLOAT_EQ(money->LastValue(), 0.3f);
}

TEST_F(MoneyInfoTest, PopSwellsOnARaisedLayerThenSettles) {
    auto money = MountWithBalance("1");
    auto* layer = money->FindUI<Node*>("canvas_money")->GetComponent<DrawingLayer>();
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(money->IsRaised());
    EXPECT_FALSE(layer->OverrideSorting()) << "drawn in the normal order at first";

    // From this call the text waits 0.8 s, has swollen to 1.2 by 1.1 s, still holds that at 2.1 s
    // and is back to 1 by 2.6 s. The layer is raised from the start, before the scale changes.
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
    // One more frame lets the end of the sequence run, which puts the layer back.
    Frames(1);
    EXPECT_NEAR(TextScale(*money), 1.0f, 1e-4);
    EXPECT_FALSE(money->IsRaised());
    EXPECT_FALSE(money->IsPopping());
    EXPECT_FALSE(layer->OverrideSorting());
}

TEST_F(MoneyInfoTest, StopEndsThePopAtOnce) {
    auto money = MountWithBalance("1");
    money->StartMoneyPop(0.0f);
    // With no delay this falls inside the 0.3 s swell, so Stop has a half-grown text to reset.
    Seconds(0.2);
    EXPECT_GT(TextScale(*money), 1.0f);
    money->StopMoneyPop();
    EXPECT_FLOAT_EQ(TextScale(*money), 1.0f);
    EXPECT_FALSE(money->IsRaised());
    // Without a delay the whole pop takes at most 1.8 s, so by now any step left running would
    // have changed the scale.
    Seconds(2.0);
    EXPECT_FLOAT_EQ(TextScale(*money), 1.0f) << "nothing of the stopped sequence runs on";
}

TEST_F(MoneyInfoTest, WithdrawButtonOpensTheSdkPage) {
    auto money = MountWithBalance("1");
    log::Capture capture;
    ASSERT_TRUE(money->FindUI<Button*>("btn_withdraw")->Click());
    EXPECT_TRUE(capture.Contains("[BusiStub] SDK打开提现页面"));
}

TEST_F(MoneyInfoTest, IconPositionIsTheIconsWorldPosition) {
    auto money = MountWithBalance("1");
    // The expected place is read from the icon's own node, so the test holds even when the layout
    // of the part changes.
    const Vec3 icon = money->FindUI<Image*>("icon")->GetNode()->WorldPosition();
    EXPECT_EQ(money->IconPos().x, icon.x);
    EXPECT_EQ(money->IconPos().y, icon.y);
}

}  // namespace
}  // namespace bb
