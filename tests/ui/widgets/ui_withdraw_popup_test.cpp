/*
 * Checks when the withdraw bubble shows and with which text. Each test mounts the bubble hidden,
 * hands ShowInfo a guide record and reads the active flag and the label. The table covers the
 * phases, and the BubbleRules tests cover the conditions that hide the bubble whatever the record
 * says: a user level above 27 and the business switch being off.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "hud_world.h"
#include "platform/scene/text.h"
#include "player/user_man.h"
#include "ui/widgets/ui_withdraw_popup.h"

namespace bb {
namespace {

using testing::Stub;

struct BubbleCase {
    const char* name;
    std::optional<GUIInfoData> info;
    bool flowerMode;
    const char* text;  // empty: hidden
};
void PrintTo(const BubbleCase& c, std::ostream* os) {
    *os << c.name;
}

GUIInfoData Guide(int phase, std::string first, std::string second) {
    GUIInfoData d;
    d.phase = phase;
    d.firstValue = std::move(first);
    d.secondValue = std::move(second);
    return d;
}

class Bubble : public testing::HudWorld, public ::testing::WithParamInterface<BubbleCase> {
  protected:
    std::shared_ptr<UIWithdrawPopup> MountBubble() {
        auto bubble = Mount<UIWithdrawPopup>(HudAddress::WithdrawPopup);
        // Starting hidden means that an active bubble can only be the work of ShowInfo.
        bubble->SetActive(false);  // as the main window parks it
        return bubble;
    }
};

TEST_P(Bubble, ShowsThePhaseText) {
    const BubbleCase& c = GetParam();
    Stub::DebugFlowerSwitch = c.flowerMode;
    auto bubble = MountBubble();
    bubble->ShowInfo(c.info);
    const std::string expected = c.text;
    EXPECT_EQ(bubble->Active(), !expected.empty());
    if (!expected.empty()) {
        EXPECT_EQ(bubble->FindUI<Text*>("txt_info")->GetText(), expected);
    }
}

// Phase 2 takes its wording from the flower switch. In phase 3 the second value is the present
// level and the text names the next, so "5" shows 6; "五" is no number to add one to, and the
// bubble stays hidden.
INSTANTIATE_TEST_SUITE_P(
    Phases, Bubble,
    ::testing::Values(
        BubbleCase{"Money", Guide(1, "5", "0.3"), false,
                   "再赚<color=#DB8C4D>5</color>元\n可提现<color=#FB7E3D>0.3</color>元"},
        BubbleCase{"LevelsToday", Guide(2, "3", ""), false,
                   "今日再过<color=#DB8C4D>3</color>关\n即可<color=#FB7E3D>提现</color>"},
        BubbleCase{"TulipsToday", Guide(2, "3", ""), true,
                   "今日再获取<color=#DB8C4D>3</color>朵郁金香\n即可<color=#FB7E3D>提现</color>"},
        BubbleCase{"LevelUp", Guide(3, "2", "5"), false,
                   "再过<color=#DB8C4D>2</color>关\n即可升级<color=#FB7E3D>6</color>级"},
        BubbleCase{"LevelUpBadLevel", Guide(3, "2", "五"), false, ""},
        BubbleCase{"Rest", Guide(4, "", ""), false, "当日已进入防沉迷\n明日奖励翻倍"},
        BubbleCase{"PhaseZero", Guide(0, "66.5", "300"), false, ""},
        BubbleCase{"UnknownPhase", Guide(9, "1", "2"), true, ""},
        BubbleCase{"NoRecord", std::nullopt, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// These tests run through TEST_F and have no parameter, so GetParam must not be called in them.
class BubbleRules : public Bubble {};

TEST_F(BubbleRules, PastTheLevelLimitEveryPhaseHidesAndTheTextStays) {
    auto bubble = MountBubble();
    bubble->ShowInfo(Guide(4, "", ""));
    ASSERT_TRUE(bubble->Active());
    UserData data = UserMan::Instance().GetUserData();
    data.userLevel = 28;  // the documented limit: above 27
    UserMan::Instance().SetUserData(data);
    // Phase 1 with these values shows in the Money case, so the level alone hides it here. The
    // label keeps the phase 4 text, as hiding leaves it untouched.
    bubble->ShowInfo(Guide(1, "5", "0.3"));
    EXPECT_FALSE(bubble->Active());
    EXPECT_EQ(bubble->FindUI<Text*>("txt_info")->GetText(), "当日已进入防沉迷\n明日奖励翻倍");
}

TEST_F(BubbleRules, LevelTwentySevenStillShows) {
    auto bubble = MountBubble();
    UserData data = UserMan::Instance().GetUserData();
    data.userLevel = 27;
    UserMan::Instance().SetUserData(data);
    bubble->ShowInfo(Guide(4, "", ""));
    EXPECT_TRUE(bubble->Active());
}

TEST_F(BubbleRules, BusinessSwitchOffHides) {
    auto bubble = MountBubble();
    // Switched off only after mounting, so a value remembered from the mount would fail this test.
    Stub::DebugBusiSwitch = false;
    bubble->ShowInfo(Guide(1, "5", "0.3"));
    EXPECT_FALSE(bubble->Active());
}

}  // namespace
}  // namespace bb
