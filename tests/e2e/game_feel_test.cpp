// Moments a new player meets in the first levels: every tap and key answers, texts never
// overlap, switches act at once.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game_fixture.h"

namespace bb::e2e {
namespace {

// Where a test's pictures go, for a person to look at (kept after the run).
std::string ShotPath(const std::string& name) {
    const char* dir = std::getenv("BB_SHOT_DIR");
    return std::string(dir ? dir : "/tmp") + "/" + name;
}

// The first node named `name` in a `tree` answer, depth first; null Json when none.
Json FindNamed(const Json& node, const std::string& name) {
    if (node.value("name", "") == name)
        return node;
    for (const auto& child : node.value("children", Json::array())) {
        Json found = FindNamed(child, name);
        if (!found.is_null())
            return found;
    }
    return nullptr;
}

class GameFeelTest : public GameFixture {
  protected:
    // The barrage card is on screen.
    bool CardShown() {
        const Json card =
            FindNamed(Must("tree window_main_view/bullet_pop_screen")["tree"], "toast");
        return !card.is_null() && card["visible"].get<bool>();
    }
    // Runs up to `seconds` of game time in steps of 0.25 s; true as soon as the card shows.
    bool CardShowsWithin(double seconds) {
        for (double t = 0; t < seconds; t += 0.25) {
            if (CardShown())
                return true;
            Must("seconds 0.25");
        }
        return CardShown();
    }
    int PopupCount(const std::string& name) {
        int n = 0;
        const Json state = State();
        for (const auto& popup : state["popups"])
            n += popup == name ? 1 : 0;
        return n;
    }
    void OpenSettings() {
        Must("click window_main_view/btn_settings");
        Must("until popup:popup_setting 2");
        Must("seconds 0.6");  // the opening animation lets the buttons work
    }
};

TEST_F(GameFeelTest, ToastsReplaceOneAnotherInsteadOfPilingUp) {
    Boot();
    PlayUntilTappable();
    OpenSettings();
    for (int i = 0; i < 3; ++i) {
        Must("click popup_setting/btn_login");
        Must("seconds 0.2");
    }
    EXPECT_EQ(PopupCount("popup_toast"), 1);
    Must("click popup_setting/btn_logout");
    Must("seconds 0.9");
    EXPECT_EQ(PopupCount("popup_toast"), 1);
    const Json label = Must("tree popup_toast/root/content/canvas_group/label")["tree"];
    EXPECT_EQ(label["text"], "您还未登录账号");
    Must("screenshot " + ShotPath("toast_replaced.png"));
    Must("seconds 2.2");
    EXPECT_EQ(PopupCount("popup_toast"), 0);
}

TEST_F(GameFeelTest, BarrageSwitchActsAtOnceAndIsKeptForTheNextStart) {
    Boot();
    PlayUntilTappable();
    ASSERT_TRUE(CardShowsWithin(12)) << "the first card comes 10 s after the start";
    OpenSettings();
    Must("click popup_setting/toggle_bullet");
    EXPECT_EQ(State()["prefs"]["blocks_bullet_switch"], 0);
    EXPECT_FALSE(CardShown()) << "the card on screen stays after the switch went off";
    Must("click popup_setting/btn_close");
    Must("until nopopup 2");
    EXPECT_FALSE(CardShowsWithin(45)) << "a card came with the switch off";

    OpenSettings();
    Must("click popup_setting/toggle_bullet");
    EXPECT_EQ(State()["prefs"]["blocks_bullet_switch"], 1);
    Must("seconds 9");
    EXPECT_FALSE(CardShown()) << "the schedule starts again from its beginning";
    EXPECT_TRUE(CardShowsWithin(2));
}

TEST_F(GameFeelTest, ALoneBallTapChangesNoRuleAndNoLogLine) {
    Boot();
    PlayUntilTappable();
    const BoardIds before = Board();
    // Cell (3, 0) of the first level has no neighbour of its colour.
    ASSERT_NE(before[0][3], before[0][2]);
    ASSERT_NE(before[0][3], before[0][4]);
    ASSERT_NE(before[0][3], before[1][3]);
    logLines.clear();
    Must("tap 3 0");
    Must("seconds 0.5");
    EXPECT_EQ(Board(), before);
    EXPECT_EQ(State()["score"], 0);
    EXPECT_EQ(LogCount("has been clicked"), 1);
    EXPECT_EQ(LogCount("Not enough tile matched......"), 1);
    EXPECT_EQ(logLines.size(), 2u) << "the wobble adds nothing to the log";
    EXPECT_TRUE(Ask("until tappable 0").contains("ok"));
}

TEST_F(GameFeelTest, ReachingTheGoalStampsOnceWithoutChangingTheLevel) {
    Boot();
    PlayUntilTappable();
    const int goal = State()["goal"].get<int>();
    const auto stampShown = [&] {
        const Json stamp = Must("tree window_main_view/root/info_row/score/goal_stamp")["tree"];
        return stamp["visible"].get<bool>();
    };
    EXPECT_FALSE(stampShown());
    bool seen = false;
    for (int i = 0; i < 100 && !seen && State()["playing"].get<bool>(); ++i) {
        if (TapHintGroup() == 0)
            break;
        for (int f = 0; f < 90 && !seen; ++f) {
            Must("frames 2");
            const int score = State()["score"].get<int>();
            if (score >= goal) {
                seen = stampShown();
                EXPECT_TRUE(seen) << "score " << score << " reached goal " << goal;
                Must("seconds 0.35");
                Must("screenshot " + ShotPath("goal_reached.png"));
                break;
            }
            EXPECT_FALSE(stampShown()) << "stamped below the goal";
            if (Ask("until tappable 0").contains("ok"))
                break;
        }
    }
    ASSERT_TRUE(seen) << "the first level's goal was not reached by the hint strategy";
    Must("seconds 2.2");
    EXPECT_FALSE(stampShown()) << "the stamp shows only for a moment";
    // Further points above the goal stamp nothing more.
    if (State()["playing"].get<bool>() && TapHintGroup() > 0) {
        for (int f = 0; f < 30; ++f) {
            Must("frames 2");
            EXPECT_FALSE(stampShown());
        }
    }
    PlayLevelToEnd();
    Must("until playing 10");
    EXPECT_EQ(State()["level"], 2) << "the level's flow goes on as before";
}

TEST_F(GameFeelTest, AnUnreadableSaveIsToldOnceAfterTheFirstLevelStarts) {
    std::filesystem::create_directories(DataDir());
    {
        std::ofstream out(SaveFile(), std::ios::binary);
        out << "{ this is not a save";
    }
    Boot();
    PlayUntilTappable();
    Must("seconds 0.2");
    EXPECT_EQ(PopupCount("popup_toast"), 1);
    const Json label = Must("tree popup_toast/root/content/canvas_group/label")["tree"];
    EXPECT_EQ(label["text"], "存档无法读取，已从第1关开始");
    EXPECT_EQ(State()["level"], 1);
    Must("seconds 2.5");
    PlayLevelToEnd();
    Must("until playing 10");
    Must("seconds 1");
    EXPECT_EQ(PopupCount("popup_toast"), 0) << "told once only";
}

TEST_F(GameFeelTest, AReadableOrMissingSaveIsNotToldAbout) {
    Boot();
    PlayUntilTappable();
    Must("seconds 0.5");
    EXPECT_EQ(PopupCount("popup_toast"), 0);
}

}  // namespace
}  // namespace bb::e2e
