// Moments a new player meets in the first levels: every tap and key answers, texts never
// overlap, switches act at once.
#include <cstdlib>
#include <string>

#include "game_fixture.h"

namespace bb::e2e {
namespace {

// Where a test's pictures go, for a person to look at (kept after the run).
std::string ShotPath(const std::string& name) {
    const char* dir = std::getenv("BB_SHOT_DIR");
    return std::string(dir ? dir : "/tmp") + "/" + name;
}

class GameFeelTest : public GameFixture {
  protected:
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

}  // namespace
}  // namespace bb::e2e
