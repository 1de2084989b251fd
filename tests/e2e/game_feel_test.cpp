// Moments a new player meets in the first levels: every tap and key answers, texts never
// overlap, switches act at once.
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/back_key.h"
#include "game_fixture.h"
#include "platform/input/input_router.h"
#include "screen_picture.h"

namespace bb::e2e {
namespace {

// Where a test's pictures go, for a person to look at (kept after the run): $BB_SHOT_DIR, else
// the build tree's shots folder, never the shared temporary folder.
std::string ShotPath(const std::string& name) {
    const char* dir = std::getenv("BB_SHOT_DIR");
    // The null check comes before the dereference, so an unset variable and an empty one both fall
    // back to the default folder.
    const std::filesystem::path folder = dir && *dir ? dir : BB_DEFAULT_SHOT_DIR;
    std::error_code ec;
    // The error_code overload does not throw. The error is dropped, so a path comes back even when
    // the folder could not be made.
    std::filesystem::create_directories(folder, ec);
    return (folder / name).string();
}

// The first node named `name` in a `tree` answer, depth first; null Json when none.
Json FindNamed(const Json& node, const std::string& name) {
    // The defaults let a node without a name count as no match and a node without children as a
    // leaf.
    if (node.value("name", "") == name)
        return node;
    // value() returns a copy of the child list, which the loop keeps alive while it runs. The
    // match is handed back as a copy too, so it stays valid after the searched tree is gone.
    for (const auto& child : node.value("children", Json::array())) {
        Json found = FindNamed(child, name);
        if (!found.is_null())
            return found;
    }
    // nullptr turns into a null Json. Callers test is_null() before they read a field of the
    // result.
    return nullptr;
}

// Adds questions about the focus halo, the barrage card and the open popups to GameFixture. Each
// helper asks the driver again when called and keeps nothing, so an answer holds only until the
// next command that runs frames or input.
class GameFeelTest : public GameFixture {
  public:
    // The button of `popup` the focus halo sits behind: the sibling drawn right after the
    // visible "focus_ring" node; "" when no halo shows.
    std::string Focused(const std::string& popup) {
        const Json tree = Must("tree " + popup)["tree"];
        std::string found;
        // A std::function, because the lambda has to call itself through its own name.
        std::function<void(const Json&)> walk = [&](const Json& node) {
            const auto& children = node["children"];
            for (std::size_t i = 0; i < children.size(); ++i) {
                // With the children focus_ring, btn_play the answer is "btn_play". The bound check
                // skips a ring that is the last child, which has no sibling after it. If several
                // rings are visible, the last one visited wins.
                if (children[i]["name"] == "focus_ring" && children[i]["visible"].get<bool>() &&
                    i + 1 < children.size())
                    found = children[i + 1]["name"].get<std::string>();
                walk(children[i]);
            }
        };
        walk(tree);
        return found;
    }

  protected:
    // The barrage card is on screen.
    bool CardShown() {
        // The card is looked up by name below the screen node, so a card that does not exist and
        // one that is hidden both read as not shown.
        const Json card =
            FindNamed(Must("tree window_main_view/bullet_pop_screen")["tree"], "toast");
        return !card.is_null() && card["visible"].get<bool>();
    }
    // Runs up to `seconds` of game time in steps of 0.25 s; true as soon as the card shows.
    bool CardShowsWithin(double seconds) {
        // Looks before each step and once more after the last. For 2 seconds that is eight steps,
        // with looks at 0, 0.25 and so on to 1.75, and the final one at 2.0.
        for (double t = 0; t < seconds; t += 0.25) {
            if (CardShown())
                return true;
            Must("seconds 0.25");
        }
        return CardShown();
    }
    // Counts entries instead of testing for presence, so two open popups of the same name give 2.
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

// Presses the same button three times, 0.2 s apart, then a different one. Toasts that piled up
// would give a count above 1, and the label shows that the latest message is the one left.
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
    // With the 0.9 s above, this is 3.1 s after the last press, when the toast must have closed by
    // itself.
    Must("seconds 2.2");
    EXPECT_EQ(PopupCount("popup_toast"), 0);
}

TEST_F(GameFeelTest, BarrageSwitchActsAtOnceAndIsKeptForTheNextStart) {
    Boot();
    PlayUntilTappable();
    ASSERT_TRUE(CardShowsWithin(12)) << "the first card comes 10 s after the start";
    OpenSettings();
    Must("click popup_setting/toggle_bullet");
    // Read while the settings are still open, so the switch has to store its value on the click
    // and not when the popup closes.
    EXPECT_EQ(State()["prefs"]["blocks_bullet_switch"], 0);
    EXPECT_FALSE(CardShown()) << "the card on screen stays after the switch went off";
    Must("click popup_setting/btn_close");
    Must("until nopopup 2");
    // Far longer than the 10 s to a first card, so a switch that merely delayed the next card
    // would be caught.
    EXPECT_FALSE(CardShowsWithin(45)) << "a card came with the switch off";

    OpenSettings();
    Must("click popup_setting/toggle_bullet");
    EXPECT_EQ(State()["prefs"]["blocks_bullet_switch"], 1);
    // No card at 9 s and one by 11 s brackets the 10 s delay of a fresh start. A schedule that had
    // run on while the switch was off could show a card too early.
    Must("seconds 9");
    EXPECT_FALSE(CardShown()) << "the schedule starts again from its beginning";
    EXPECT_TRUE(CardShowsWithin(2));
}

TEST_F(GameFeelTest, ALoneBallTapChangesNoRuleAndNoLogLine) {
    Boot();
    PlayUntilTappable();
    // The board is indexed row first, so cell (3, 0) is before[0][3]. Its neighbours are columns 2
    // and 4 of the same row and column 3 of row 1. The asserts stop the test if the seeded layout
    // changes and the tap would match a group.
    const BoardIds before = Board();
    // Cell (3, 0) of the first level has no neighbour of its colour.
    ASSERT_NE(before[0][3], before[0][2]);
    ASSERT_NE(before[0][3], before[0][4]);
    ASSERT_NE(before[0][3], before[1][3]);
    // Cleared right before the tap, so the exact count of two lines below covers only what the tap
    // and the half second after it wrote.
    logLines.clear();
    Must("tap 3 0");
    Must("seconds 0.5");
    EXPECT_EQ(Board(), before);
    EXPECT_EQ(State()["score"], 0);
    EXPECT_EQ(LogCount("has been clicked"), 1);
    EXPECT_EQ(LogCount("Not enough tile matched......"), 1);
    EXPECT_EQ(logLines.size(), 2u) << "the wobble adds nothing to the log";
    // A zero wait that succeeds means the board takes input again and the failed match has not
    // left it locked.
    EXPECT_TRUE(Ask("until tappable 0").contains("ok"));
}

// Plays by the hint until the score first reaches the goal, watching the stamp after every two
// frames. It must be hidden below the goal, visible in the first look at or above it, and hidden
// again later.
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
        // One tap is watched for at most 90 looks, or 180 frames. The watch ends early once the
        // board is tappable again, and then the next hint is played.
        for (int f = 0; f < 90 && !seen; ++f) {
            Must("frames 2");
            // No frame runs between reading the score and reading the stamp, so both describe the
            // same moment.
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
    // Together with the 0.35 s before the picture, this looks 3.75 s after the goal was seen.
    Must("seconds 3.4");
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
        // The inner block closes the stream, so the broken text is on disk before Boot() starts
        // the game that reads it.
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
    // Lets the first toast close. Otherwise the count after the next level starts could still see
    // the old one.
    Must("seconds 2.5");
    PlayLevelToEnd();
    Must("until playing 10");
    Must("seconds 1");
    EXPECT_EQ(PopupCount("popup_toast"), 0) << "told once only";
}

// The counterpart of the test above. SetUp gives an empty data directory, so this start finds no
// save and must stay silent.
TEST_F(GameFeelTest, AReadableOrMissingSaveIsNotToldAbout) {
    Boot();
    PlayUntilTappable();
    Must("seconds 0.5");
    EXPECT_EQ(PopupCount("popup_toast"), 0);
}

TEST_F(GameFeelTest, BackKeyAsksBeforeQuittingAndContinueKeepsPlaying) {
    Boot();
    app::InstallBackKey();
    PlayUntilTappable();
    // InputRouter is one instance for the whole process, so a quit request left by an earlier test
    // would otherwise be seen here.
    InputRouter::Instance().ClearQuitRequest();
    Must("key back");
    Must("until popup:popup_quit_confirm 2");
    EXPECT_FALSE(InputRouter::Instance().QuitRequested()) << "the back key quit without asking";
    Must("seconds 0.5");
    Must("screenshot " + ShotPath("quit_confirm.png"));
    const Json title = Must("tree popup_quit_confirm/root/ribbon/txt_title")["tree"];
    EXPECT_EQ(title["text"], "退出游戏？");
    EXPECT_EQ(Must("tree popup_quit_confirm/root/btn_close/txt_label")["tree"]["text"], "继续游戏");
    EXPECT_EQ(Must("tree popup_quit_confirm/root/btn_quit/txt_label")["tree"]["text"], "退出");

    // The back key on the question means "continue", as 继续游戏 does.
    Must("key escape");
    Must("until nopopup 2");
    EXPECT_FALSE(InputRouter::Instance().QuitRequested());
    Must("key back");
    Must("until popup:popup_quit_confirm 2");
    Must("seconds 0.5");
    Must("click popup_quit_confirm/btn_close");
    Must("until nopopup 2");
    EXPECT_FALSE(InputRouter::Instance().QuitRequested());
    EXPECT_TRUE(Ask("until tappable 1").contains("ok")) << "the game goes on";
}

TEST_F(GameFeelTest, QuitOnTheQuestionAsksTheAppToQuitAndTheQuitSaves) {
    Boot();
    app::InstallBackKey();
    PlayUntilTappable();
    InputRouter::Instance().ClearQuitRequest();
    Must("key back");
    Must("until popup:popup_quit_confirm 2");
    Must("seconds 0.5");
    // Removes any earlier save, so a record found at the end must have been written after this
    // line.
    std::filesystem::remove(SaveFile());
    Must("click popup_quit_confirm/btn_quit");
    // The button only raises the request. No app loop runs in the test, so the quit command below
    // has to send the notice.
    EXPECT_TRUE(InputRouter::Instance().QuitRequested());
    EXPECT_EQ(PopupCount("popup_quit_confirm"), 0);
    // The app ends its loop on the request and sends the quit notice, which saves.
    Must("quit");
    EXPECT_FALSE(SavedRecord().is_null()) << "quitting lost the progress";
    InputRouter::Instance().ClearQuitRequest();
}

TEST_F(GameFeelTest, PagesOnlyTheSdkHasTellPlayersTheyAreNotOpenYetWithTheOfflineSdk) {
    Boot();
    PlayUntilTappable();
    const auto toastText = [&] {
        // Ask and not Must, because having no toast is a valid answer here and gives "".
        const Json label = Ask("tree popup_toast/root/content/canvas_group/label");
        return label.contains("tree") ? label["tree"]["text"].get<std::string>() : "";
    };
    struct Case {
        const char* button;
        const char* toast;
    };
    const Case cases[] = {
        {"window_main_view/root/top/user_money_info/hud_user_money_info/root/btn_withdraw",
         "提现功能暂未开放，敬请期待"},
        {"window_main_view/root/activity_new_year/hud_entry_vidade/root/btn_entry",
         "福卡活动暂未开放，敬请期待"},
    };
    for (const Case& c : cases) {
        Must("click " + std::string(c.button));
        Must("frames 2");
        EXPECT_EQ(toastText(), c.toast) << c.button;
        // The toast has to be gone before the next press, or its text could be taken for the next
        // answer.
        Must("seconds 2.5");
    }
    OpenSettings();
    Must("click popup_setting/btn_feed");
    Must("frames 2");
    EXPECT_EQ(toastText(), "意见反馈暂未开放，敬请期待");
}

// Starts the level by hand, because PlayUntilTappable would run past the fall of the balls that is
// compared here.
TEST_F(GameFeelTest, EnteringBallsStayInsideTheBoardFrame) {
    Boot();
    Must("until popup:popup_guide_money");
    Must("click popup_guide_money/btn_play");
    Must("until playing");
    const std::string before = ShotPath("entry_start.png"), during = ShotPath("entry_falling.png");
    Must("screenshot " + before);
    Must("frames 14");  // the first columns are half way down
    Must("screenshot " + during);
    Picture a(before), b(during);
    ASSERT_TRUE(a.Ok() && b.Ok());
    // A band of the screen just above the frame (design units from the centre, y up): the
    // falling balls cross it unless they are clipped.
    constexpr float frameTop = -140 + 1064 / 2.0f;  // the board frame on the design screen
    // frameTop is -140 + 532 = 392, so the rows sampled are 402 to 442, five rows of 101 points
    // each. No point may differ between the two pictures.
    int changed = 0;
    for (float y = frameTop + 10; y < frameTop + 60; y += 10) {
        for (float x = -500; x <= 500; x += 10)
            changed += Distance(a.AtDesign(x, y), b.AtDesign(x, y)) > 24 ? 1 : 0;
    }
    EXPECT_EQ(changed, 0) << "balls drawn outside the board frame";
    // Inside the frame they do show.
    int inside = 0;
    // Guards against an empty pass: two identical pictures would also give zero changes above the
    // frame. This row lies 92 units below the frame's top edge.
    for (float x = -480; x <= 480; x += 10)
        inside += Distance(a.AtDesign(x, 300), b.AtDesign(x, 300)) > 24 ? 1 : 0;
    EXPECT_GT(inside, 5);
}

TEST_F(GameFeelTest, KeyboardOnlyPlayerStartsAndPlaysTheGame) {
    Boot();
    Must("until popup:popup_guide_money");
    Must("seconds 0.5");
    // The halo is already on the default button although no key has been pressed yet.
    EXPECT_EQ(Focused("popup_guide_money"), "btn_play");
    Must("screenshot " + ShotPath("focus_guide.png"));
    Must("key enter");
    Must("until nopopup 2");
    ASSERT_TRUE(Ask("until tappable 10").contains("ok")) << "Enter did not start the game";
    // The board's ring: the first arrow shows it, Enter taps the ball under it.
    Must("key up");
    const Json cursor =
        FindNamed(Must("tree window_main_view/root/board/tile_node")["tree"], "cursor_ring");
    // Stops here when the ring node is missing, since its fields are read next.
    ASSERT_FALSE(cursor.is_null());
    EXPECT_TRUE(cursor["visible"].get<bool>());
    logLines.clear();
    Must("key space");
    EXPECT_EQ(LogCount("has been clicked"), 1);
}

TEST_F(GameFeelTest, TabAndArrowsMoveThePopupFocusAndAPointerHidesTheRings) {
    Boot();
    app::InstallBackKey();
    PlayUntilTappable();
    // Done before the popup opens, so that the tap further down has a visible board ring to hide.
    Must("key left");  // shows the board's ring
    Must("key back");
    Must("until popup:popup_quit_confirm 2");
    Must("seconds 0.5");
    EXPECT_EQ(Focused("popup_quit_confirm"), "btn_close") << "继续游戏 is the default";
    Must("key tab");
    EXPECT_EQ(Focused("popup_quit_confirm"), "btn_quit");
    // The popup has two buttons, so right from btn_quit wraps to btn_close, and left then wraps
    // back to btn_quit.
    Must("key right");
    EXPECT_EQ(Focused("popup_quit_confirm"), "btn_close") << "the focus wraps round";
    Must("key left");
    EXPECT_EQ(Focused("popup_quit_confirm"), "btn_quit");
    Must("screenshot " + ShotPath("focus_quit.png"));
    // Up moves the focus from btn_quit to btn_close. Enter then closes the question, and the
    // missing quit request shows which button was pressed.
    Must("key up");
    Must("key enter");
    Must("until nopopup 2");
    EXPECT_FALSE(InputRouter::Instance().QuitRequested());

    // A click anywhere hides both rings; the next arrow brings the board's back.
    Must("tap 0 9");
    const auto boardRing = [&] {
        const Json ring =
            FindNamed(Must("tree window_main_view/root/board/tile_node")["tree"], "cursor_ring");
        return !ring.is_null() && ring["visible"].get<bool>();
    };
    EXPECT_FALSE(boardRing());
    Must("key down");
    EXPECT_TRUE(boardRing());
    Must("click window_main_view/btn_settings");
    Must("until popup:popup_setting 2");
    Must("seconds 0.6");
    // The settings were opened by a click, so no ring is visible and Focused returns "".
    EXPECT_EQ(Focused("popup_setting"), "") << "the halo waits for a key after a click";
    Must("key tab");
    EXPECT_EQ(Focused("popup_setting"), "btn_close") << "the first key shows the default";
    Must("key enter");
    Must("until nopopup 2");
}

}  // namespace
}  // namespace bb::e2e
