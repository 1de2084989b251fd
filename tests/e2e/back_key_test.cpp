// The back key (Escape on the desktop) goes back from popups before it quits the game.
#include "app/back_key.h"
#include "game_fixture.h"
#include "platform/input/input_router.h"

namespace bb::e2e {
namespace {

class BackKeyTest : public GameFixture {
  protected:
    void PressBack() {
        InputRouter::Instance().QueueKey(Key::Escape);
        Must("frames 1");
    }
    bool QuitAsked() const { return InputRouter::Instance().QuitRequested(); }
};

TEST_F(BackKeyTest, ClosesThePopupOnTopAndQuitsOnlyWithNoneShowing) {
    Boot();
    app::InstallBackKey();
    PlayUntilTappable();
    Must("click window_main_view/btn_settings");
    Must("until popup:popup_setting 2");

    PressBack();
    Must("until nopopup 2");
    EXPECT_FALSE(QuitAsked()) << "the back key quit from under the settings page";

    PressBack();
    EXPECT_FALSE(QuitAsked()) << "with no popup the back key asks before it quits";
    Must("until popup:popup_quit_confirm 2");
}

TEST_F(BackKeyTest, PopupWithoutACloseButtonKeepsTheGameRunning) {
    Boot();
    app::InstallBackKey();
    Must("until popup:popup_guide_money");

    PressBack();
    EXPECT_FALSE(QuitAsked());
    EXPECT_EQ(State()["popups"], Json::array({"popup_guide_money"}));
}

}  // namespace
}  // namespace bb::e2e
