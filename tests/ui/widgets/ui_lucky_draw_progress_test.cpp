/*
 * Checks the lucky draw progress widget in its two modes, first withdrawal and lucky score, and
 * what its button opens. The fixture mounts one widget, and its helpers set the stub values that
 * select a mode. A test then calls UpdateInfo and reads the texts, the bar's fill and the hint,
 * letting time pass where the bar glides. The button tests skip UpdateInfo and read the outcome
 * from the opener callback and the log.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "hud_world.h"
#include "platform/scene/graphic.h"
#include "platform/scene/text.h"
#include "ui/widgets/ui_lucky_draw_progress.h"

namespace bb {
namespace {

using testing::Stub;

class LuckyDraw : public testing::HudWorld {
  protected:
    // The world must be up before the widget can be mounted. A failed assertion here is fatal, so
    // GoogleTest skips the test body and the null pointers are not used.
    void SetUp() override {
        HudWorld::SetUp();
        progress = Mount<UILuckyDrawProgress>(HudAddress::LuckyDrawProgress);
        ASSERT_NE(progress, nullptr);
        bar = progress->FindUI<Image*>("progress_bar");
        hint = progress->FindUI<Node*>("hint");
    }
    std::string ProgressText() const { return progress->FindUI<Text*>("txt_progress")->GetText(); }
    std::string InfoText() const { return progress->FindUI<Text*>("txt_info")->GetText(); }
    // Turning the switch on selects the first-withdrawal display. The count and the limit give the
    // ratio, but reaching the limit counts as full only when `has3` is set too.
    static void FirstWithdrawMode(int succ, int limit, bool has3) {
        Stub::DebugSwitchOWTip = true;
        Stub::DebugSUCCCount = succ;
        Stub::DebugWithdraw3Limit = limit;
        Stub::DebugHasWithdraw3 = has3;
    }
    // An empty `data` means no draw is pending, and the bar then shows score over next. Non-empty
    // data marks a pending draw, which is shown as full.
    static void LuckyMode(int score, int next, const char* data) {
        Stub::DebugSwitchOWTip = false;
        Stub::DebugLuckyScore = score;
        Stub::DebugNextLuckyScore = next;
        Stub::DebugLuckyData = std::string(data);
    }

    std::shared_ptr<UILuckyDrawProgress> progress;
    Image* bar = nullptr;
    Node* hint = nullptr;
};

TEST_F(LuckyDraw, HintIsHiddenAtCreation) {
    EXPECT_FALSE(hint->ActiveSelf());
    // The view file hides it too; the widget must hide it whatever the file says.
    int shownInFile = 0;
    // Mounts a second copy whose hint is switched on before binding, so only the widget's own code
    // can hide it.
    auto shown = Mount<UILuckyDrawProgress>(HudAddress::LuckyDrawProgress, [&](Node* part) {
        // Stored in a std::function because the lambda has to call itself by name to walk the
        // whole tree.
        const std::function<void(Node*)> show = [&](Node* node) {
            if (node->Name() == "hint") {
                node->SetActive(true);
                ++shownInFile;
            }
            for (const auto& child : node->Children())
                show(child.get());
        };
        show(part);
    });
    // Without this count the test would pass even if no node named "hint" had been found and
    // switched on.
    ASSERT_EQ(shownInFile, 1);
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->FindUI<Node*>("hint")->ActiveSelf());
    EXPECT_FALSE(shown->IsHintShown());
}

TEST_F(LuckyDraw, FirstWithdrawalProgressGlidesToItsRatio) {
    // 3 of 5 leaves 2 to go and a target fill of 0.6. The bar is still short of it after 6 frames
    // and has arrived by 0.4 s.
    FirstWithdrawMode(3, 5, false);
    progress->UpdateInfo();
    EXPECT_EQ(ProgressText(), "3/5");
    EXPECT_EQ(InfoText(),
              "再过 <color=#FFFF00>2</color> 关，即可提现 <color=#FFFF00>0.3</color> 元");
    const float before = bar->FillAmount();
    Frames(6);
    EXPECT_GT(bar->FillAmount(), before);
    EXPECT_LT(bar->FillAmount(), 0.6f) << "still gliding after 0.1 s";
    Seconds(0.3);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.6f);
    EXPECT_FALSE(progress->IsFull());
    EXPECT_FALSE(hint->ActiveSelf());
}

TEST_F(LuckyDraw, FirstWithdrawalReachedWithItsFlagIsFull) {
    FirstWithdrawMode(5, 5, true);
    progress->UpdateInfo();
    EXPECT_EQ(ProgressText(), "可提现");
    EXPECT_EQ(InfoText(), "目标达成，可立即提现<color=#FFFF00>0.3</color>元");
    EXPECT_FLOAT_EQ(bar->FillAmount(), 1.0f) << "set at once";
    EXPECT_TRUE(hint->ActiveSelf());
}

TEST_F(LuckyDraw, FirstWithdrawalReachedWithoutItsFlagFallsBackToLuckyTexts) {
    // The count is past the limit but the flag is off, so the widget uses the lucky score instead:
    // 1 of 4, with 3 to go.
    FirstWithdrawMode(6, 5, false);
    Stub::DebugLuckyScore = 1;
    Stub::DebugNextLuckyScore = 4;
    Stub::DebugLuckyData = std::string();
    progress->UpdateInfo();
    EXPECT_EQ(ProgressText(), "1/4");
    EXPECT_EQ(InfoText(),
              "再过<color=#FB7E3D> 3 </color>关, 即可获得额外<color=#FFFF00>提现</color>机会");
}

TEST_F(LuckyDraw, PendingDrawIsFullAtOnceAndASecondRefreshChangesNothing) {
    LuckyMode(4, 4, "1700000000000");
    progress->UpdateInfo();
    EXPECT_EQ(ProgressText(), "可抽奖");
    EXPECT_EQ(InfoText(), "获得额外抽奖，立即<color=#FFFF00>提现</color>");
    EXPECT_FLOAT_EQ(bar->FillAmount(), 1.0f);
    EXPECT_TRUE(hint->ActiveSelf());

    // The hint bounces 40 units up and back every second.
    const float startY = hint->LocalPosition().y;
    Seconds(0.5);
    EXPECT_NEAR(hint->LocalPosition().y, startY + 40, 1e-3);
    Seconds(0.5);
    EXPECT_NEAR(hint->LocalPosition().y, startY, 1e-3);

    // The marker reveals any rewrite of the label. The score drops to 0 while the data stays
    // pending, so a refresh that redrew the texts would erase the marker.
    progress->FindUI<Text*>("txt_progress")->SetText("marker");
    Stub::DebugLuckyScore = 0;
    progress->UpdateInfo();
    EXPECT_EQ(ProgressText(), "marker") << "a pending draw already shown is left alone";
    EXPECT_TRUE(hint->ActiveSelf());
}

TEST_F(LuckyDraw, LeavingFullJumpsAndLaterChangesGlide) {
    LuckyMode(4, 4, "1700000000000");
    progress->UpdateInfo();
    // Emptying the data ends the pending draw, so the bar goes from 1.0 straight to 1/4 = 0.25.
    // The next change, to 2/4, starts from a bar that is not full and therefore takes time.
    LuckyMode(1, 4, "");
    progress->UpdateInfo();
    EXPECT_EQ(ProgressText(), "1/4");
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.25f) << "jumps when it leaves full";
    EXPECT_FALSE(hint->ActiveSelf());
    LuckyMode(2, 4, "");
    progress->UpdateInfo();
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.25f) << "glides from there";
    Seconds(0.35);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.5f);
}

TEST_F(LuckyDraw, AZeroGoalLeavesAValidBar) {
    // A plain division would give 0/0 = NaN here and 3/0 = infinity below. Both must come out as
    // an empty bar. Equal score and goal don't count as full either, since no draw is pending.
    LuckyMode(0, 0, "");
    progress->UpdateInfo();
    Seconds(0.35);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.0f);
    LuckyMode(3, 0, "");
    progress->UpdateInfo();
    Seconds(0.35);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.0f);
}

struct ButtonCase {
    const char* name;
    bool flowers;
    const char* luckyData;
    bool opensWheel;
};
void PrintTo(const ButtonCase& c, std::ostream* os) {
    *os << c.name;
}

class LuckyButton : public LuckyDraw, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(LuckyButton, OpensTheWheelOnlyForAPendingDrawWithFlowersOn) {
    // The widget was mounted before these stub values are set and is not refreshed, so the click
    // itself must read them.
    const ButtonCase& c = GetParam();
    Stub::DebugFlowerSwitch = c.flowers;
    Stub::DebugLuckyData = std::string(c.luckyData);
    // Starts as "none" so that an opener that was never called differs from one called with an
    // empty string.
    std::string wheelData = "none";
    UILuckyDrawProgress::SetLuckyDrawOpener([&](const std::string& data) { wheelData = data; });
    log::Capture capture;
    ASSERT_TRUE(progress->FindUI<Button*>("btn_withdraw")->Click());
    // The opener belongs to the class, not to this widget, and its lambda refers to the local
    // `wheelData`. It is cleared before that variable goes out of scope.
    UILuckyDrawProgress::SetLuckyDrawOpener(nullptr);
    EXPECT_EQ(wheelData, c.opensWheel ? c.luckyData : "none");
    EXPECT_EQ(capture.Contains("SDK打开提现页面"), !c.opensWheel);
}

// Covers all four combinations of the two conditions. Only flowers on with a pending draw opens
// the wheel, and the other three must log the withdraw page.
INSTANTIATE_TEST_SUITE_P(
    Modes, LuckyButton,
    ::testing::Values(ButtonCase{"PendingWithFlowers", true, "1700000000000", true},
                      ButtonCase{"PendingMoneyMode", false, "1700000000000", false},
                      ButtonCase{"NoneWithFlowers", true, "", false},
                      ButtonCase{"NoneMoneyMode", false, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Same conditions as the case that opens the wheel, but no opener is set. The click must still
// lead somewhere, and the log must carry the pending draw's data.
TEST_F(LuckyDraw, WithoutAWheelAPendingDrawOpensTheWithdrawPageAndLogs) {
    Stub::DebugFlowerSwitch = true;
    Stub::DebugLuckyData = std::string("1700000000000");
    log::Capture capture;
    ASSERT_TRUE(progress->FindUI<Button*>("btn_withdraw")->Click());
    EXPECT_TRUE(capture.Contains("SDK打开提现页面"));
    EXPECT_TRUE(capture.Contains("1700000000000"));
}

}  // namespace
}  // namespace bb
