// Where the main window's parts land on phone, long phone and tablet screens: the background
// covers the whole screen, and the HUD around the board keeps clear of the top bar (which long
// screens lower by the safe band) and of the board itself.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>

#include "framework/ui/canvas_scaler.h"
#include "game/flow/controller/game_controller.h"
#include "game/flow/entry/game_entry.h"
#include "platform/loop/drivers.h"
#include "platform/random/random.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "player/prefs/flow_prefs.h"
#include "ui/main/window_main_view.h"
#include "ui/widgets/ui_lucky_draw_progress.h"

namespace bb {
namespace {

// The top bar's art ends in a soft shadow this many design units tall; parts may sit under it.
constexpr float kTopBarShadow = 24;

struct Box {
    float left, bottom, right, top;
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "[" << b.left << ", " << b.bottom << " .. " << b.right << ", " << b.top << "]";
}

Box WorldBox(const Node& node) {
    Vec2 c[4];
    node.WorldCorners(c);
    Box b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const Vec2& p : c) {
        b.left = std::min(b.left, p.x);
        b.right = std::max(b.right, p.x);
        b.bottom = std::min(b.bottom, p.y);
        b.top = std::max(b.top, p.y);
    }
    return b;
}

bool Overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

bool Inside(const Box& inner, const Box& outer) {
    constexpr float e = 0.5f;
    return inner.left >= outer.left - e && inner.right <= outer.right + e &&
           inner.bottom >= outer.bottom - e && inner.top <= outer.top + e;
}

struct Screen {
    int width, height;
};

void PrintTo(const Screen& s, std::ostream* os) {
    *os << s.width << "x" << s.height;
}

class MainLayoutTest : public ::testing::TestWithParam<Screen> {
  protected:
    void SetUp() override {
        dataDir = std::filesystem::temp_directory_path() /
                  ("bb_layout_" + std::to_string(::getpid()) + "_" +
                   std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height));
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        storage::SetDataDir(dataDir);
        storage::Prefs::Reload();
        storage::Prefs::Instance().SetInt(FlowPrefs::K_HAS_SHOW_GUIDE_MONEY, 1);
        random::Seed(7);
        SetScreenSize(GetParam().width, GetParam().height);
        GameEntry::Create();
        for (int i = 0; i < 600 && !GameEntry::IsStarted(); ++i)
            driver.RunFrames(1);
        ASSERT_TRUE(GameEntry::IsStarted());
        window = GameController::Instance()->Window()->GetNode();
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }

    Box At(const std::string& path) {
        Node* node = window->Find(path);
        EXPECT_NE(node, nullptr) << path;
        return node ? WorldBox(*node) : Box{};
    }

    std::filesystem::path dataDir;
    HeadlessDriver driver;
    Node* window = nullptr;
};

TEST_P(MainLayoutTest, BackgroundCoversTheScreenAndTheTopBarItsWidth) {
    const Box screen = WorldBox(*window);
    const Box bg = At("root/bg");
    EXPECT_TRUE(Inside(screen, bg)) << "screen " << screen << " background " << bg;
    // Cropped, never stretched: the moon stays round.
    EXPECT_NEAR((bg.right - bg.left) / (bg.top - bg.bottom), 1080.0f / 1920.0f, 1e-3f) << bg;
    const bool fitsWidth = std::abs((bg.right - bg.left) - (screen.right - screen.left)) < 0.5f;
    const bool fitsHeight = std::abs((bg.top - bg.bottom) - (screen.top - screen.bottom)) < 0.5f;
    EXPECT_TRUE(fitsWidth || fitsHeight) << "covers with more than it needs: " << bg;
    const Box bar = At("root/top/top_bg");
    EXPECT_NEAR(bar.left, screen.left, 0.5f);
    EXPECT_NEAR(bar.right, screen.right, 0.5f);
    // Also over the band long screens keep free above the bar: no strip of sky above it.
    EXPECT_GE(bar.top, screen.top - 0.5f) << "bar " << bar << " screen " << screen;
}

TEST_P(MainLayoutTest, HudPartsStayOnScreenBelowTheTopBarAndOffTheBoard) {
    const Box screen = WorldBox(*window);
    Box topBar = At("root/top");
    topBar.bottom += kTopBarShadow;
    const Box board = At("root/board/board_frame");
    // The barrage card's host is the place the card slides to and stays at.
    for (const char* path :
         {"root/info_row", "root/luckydraw_progress", "root/bullet_pop_screen",
          "root/activity_new_year", "root/user_flower_info", "root/flower_progress",
          "root/withdraw_popup_2/hud_withdraw_popup/root/body",
          "root/withdraw_popup_2/hud_withdraw_popup/root/tail"}) {
        const Box part = At(path);
        EXPECT_TRUE(Inside(part, screen)) << path << " " << part << " screen " << screen;
        EXPECT_FALSE(Overlap(part, topBar)) << path << " " << part << " top bar " << topBar;
        EXPECT_FALSE(Overlap(part, board)) << path << " " << part << " board " << board;
    }
}

// The pointer bouncing over the lucky draw's button points at the button without covering the
// level, goal or score panels anywhere on its way up.
TEST_P(MainLayoutTest, LuckyDrawPointerBouncesClearOfTheInfoPanels) {
    const std::string lucky = "root/luckydraw_progress/hud_luckydraw_progress/root/";
    Box pointer = At(lucky + "hint");
    const Box button = At(lucky + "btn_withdraw");
    EXPECT_GT(pointer.right, button.left);
    EXPECT_LT(pointer.left, button.right);
    EXPECT_GE(pointer.bottom, button.top - 30) << "pointer " << pointer << " button " << button;
    Box risen = pointer;
    risen.top += UILuckyDrawProgress::kHintRise;
    risen.bottom += UILuckyDrawProgress::kHintRise;
    for (const char* panel :
         {"root/info_row/level/bg", "root/info_row/goal/bg", "root/info_row/score/bg"}) {
        for (const Box& at : {pointer, risen})
            EXPECT_FALSE(Overlap(at, At(panel))) << panel << " " << At(panel) << " pointer " << at;
    }
}

// The "目标达成" stamp lands where it hides nothing the player reads: no caption or number of
// the three plaques, nothing of the top bar's balance, avatar or settings.
TEST_P(MainLayoutTest, GoalStampCoversNoCaptionOrNumber) {
    const Box stamp = At("root/info_row/score/goal_stamp");
    for (const char* read :
         {"root/info_row/level/caption", "root/info_row/level/txt_level",
          "root/info_row/goal/caption", "root/info_row/goal/txt_goal",
          "root/info_row/score/caption", "root/info_row/score/txt_score",
          "root/top/user_money_info", "root/top/avatar", "root/top/btn_settings"}) {
        EXPECT_FALSE(Overlap(stamp, At(read))) << read << " " << At(read) << " stamp " << stamp;
    }
}

TEST_P(MainLayoutTest, BarrageCardSlidesOutFromUnderTheTopBar) {
    const auto order = [&](const char* name) {
        Node* node = window->Find(std::string("root/") + name);
        return node ? node->SiblingIndex() : -1;
    };
    ASSERT_GE(order("bullet_pop_screen"), 0);
    EXPECT_LT(order("bullet_pop_screen"), order("top")) << "the card is drawn over the top bar";
}

INSTANTIATE_TEST_SUITE_P(Screens, MainLayoutTest,
                         ::testing::Values(Screen{1080, 1920}, Screen{1080, 2340},
                                           Screen{1080, 2400}, Screen{1536, 2048},
                                           // 9:21, 4:3 and a window longer than any phone
                                           Screen{900, 2100}, Screen{1440, 1080},
                                           Screen{420, 1900}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace bb
