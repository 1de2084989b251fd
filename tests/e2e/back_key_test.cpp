// The back key (Escape on the desktop) goes back from popups, and with none showing asks before
// the game quits: the program itself, keys pressed through the window's key translation.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "script_process.h"

namespace bb::e2e {
namespace {

using Json = nlohmann::json;

// Runs the real game as a child process with its own temporary data directory, sending it one
// script command at a time and reading one JSON answer for each. The directory has to exist before
// the process starts, because the save data and the stderr file go into it, and the process is
// ended before the directory is deleted. Tests wait for the guide popup, press the back key in
// some state, then judge the result by the popup list and by whether an answer carries "quit".
// Finish comes last, after a command that ends the game, and gives the exit code.
class BackKeyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bb_e2e_back_XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so it needs a writable buffer, and the real
        // directory name is in `pattern` only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        game = std::make_unique<ScriptProcess>(
            std::vector<std::string>{"--headless", "--data-dir", (dir / "data").string(), "--seed",
                                     "7", "--script", "-"},
            (dir / "stderr.txt").string());
    }
    void TearDown() override {
        game.reset();
        std::filesystem::remove_all(dir);
    }
    Json Must(const std::string& command) {
        Json answer = game->Ask(command);
        // EXPECT rather than ASSERT, since a method that returns a value cannot use ASSERT: a
        // refused command marks the test failed, but the answer is still returned.
        EXPECT_TRUE(answer.is_object() && !answer.contains("error"))
            << command << " -> " << answer.dump();
        return answer;
    }
    Json Popups() { return game->Ask("state")["popups"]; }

    std::filesystem::path dir;
    std::unique_ptr<ScriptProcess> game;
};

TEST_F(BackKeyTest, ClosesThePopupOnTopAndQuitsOnlyWithNoneShowing) {
    Must("until popup:popup_guide_money 10");
    Must("click popup_guide_money/btn_play");
    Must("until tappable 10");
    Must("click window_main_view/btn_settings");
    Must("until popup:popup_setting 2");

    const Json closing = Must("key back");
    EXPECT_FALSE(closing.contains("quit")) << "the back key quit from under the settings page";
    Must("until nopopup 2");
    EXPECT_EQ(Popups(), Json::array());

    // With no popup showing it asks first; the back key on the question means "continue".
    const Json asking = Must("key escape");
    EXPECT_FALSE(asking.contains("quit")) << "with no popup the back key asks before it quits";
    Must("until popup:popup_quit_confirm 2");
    Must("seconds 0.5");
    Must("key back");
    Must("until nopopup 2");

    // The earlier key press dismissed the question, so another one has to raise it again before
    // its quit button can be clicked.
    Must("key back");
    Must("until popup:popup_quit_confirm 2");
    Must("seconds 0.5");
    const Json quitting = Must("click popup_quit_confirm/btn_quit");
    EXPECT_EQ(quitting.value("quit", false), true) << quitting.dump();
    EXPECT_EQ(game->Finish(), 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "block_saved_user_data.bin"))
        << "the quit saves";
}

// A toast has nothing to close: the back key goes past it to the popup under it, or asks.
TEST_F(BackKeyTest, AToastOnTopDoesNotSwallowTheKey) {
    Must("until popup:popup_guide_money 10");
    Must("click popup_guide_money/btn_play");
    Must("until tappable 10");
    Must("click window_main_view/btn_settings");
    Must("until popup:popup_setting 2");
    Must("seconds 0.6");
    Must("click popup_setting/btn_login");  // 您还未登录账号
    // The list runs from bottom to top, so this also proves that the toast lies above the settings
    // page when the key arrives.
    ASSERT_EQ(Popups(), Json::array({"popup_setting", "popup_toast"}));
    Must("key back");
    Must("seconds 0.5");
    EXPECT_EQ(Popups(), Json::array({"popup_toast"})) << "the settings page stayed";

    Must("key escape");
    Must("frames 2");
    const Json popups = Popups();
    // Searched for rather than compared with a whole list, as the toast may or may not still be
    // showing by now.
    const bool asked =
        std::find(popups.begin(), popups.end(), "popup_quit_confirm") != popups.end();
    EXPECT_TRUE(asked) << popups.dump();
    Must("quit");
    EXPECT_EQ(game->Finish(), 0);
}

TEST_F(BackKeyTest, PopupWithoutACloseButtonKeepsTheGameRunning) {
    Must("until popup:popup_guide_money 10");

    const Json answer = Must("key back");
    EXPECT_FALSE(answer.contains("quit"));
    EXPECT_EQ(Popups(), Json::array({"popup_guide_money"}));
    // Checked again some frames later, so that a close or a quit question that only appears after
    // the key press is caught too.
    Must("frames 5");
    EXPECT_EQ(Popups(), Json::array({"popup_guide_money"}));
    Must("quit");
    EXPECT_EQ(game->Finish(), 0);
}

}  // namespace
}  // namespace bb::e2e
