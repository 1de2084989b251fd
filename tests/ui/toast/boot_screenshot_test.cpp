// What the boot screen looks like, drawn by the software renderer at the design size.
// Set BB_SHOT_DIR to keep the pictures.
#include <gtest/gtest.h>

#include <cstdlib>

#include "../../framework/ui/ui_fixture.h"
#include "framework/ui/canvas_scaler.h"
#include "framework/ui/ui_man.h"
#include "platform/render/scene_drawer.h"
#include "platform/render/soft/soft_renderer.h"
#include "ui/toast/boot_demo.h"
#include "ui/toast/popup_toast.h"

// fontconfig keeps its configuration cache for the life of the process on purpose; that is not
// a leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace bb {
namespace {

class BootShot : public testing::UiWorld {
  protected:
    std::shared_ptr<Bitmap> Draw(const char* shotName) {
        SoftRenderer renderer(ScreenWidth(), ScreenHeight());
        SceneDrawer drawer;
        DrawList list;
        drawer.Build(list);
        renderer.Draw(list);
        auto shot = renderer.Capture();
        if (const char* dir = std::getenv("BB_SHOT_DIR")) {
            SavePng(*shot, std::filesystem::path(dir) / shotName);
        }
        return shot;
    }
    static const std::uint8_t* Pixel(const Bitmap& b, int x, int yFromTop) {
        return &b.Pixels()[(static_cast<std::size_t>(yFromTop) * b.Width() + x) * 4];
    }
};

TEST_F(BootShot, LoadingBarFillEndsAtItsProgress) {
    SetScreenSize(1080, 1920);
    UIMan& ui = UIMan::Instance();
    ui.ShowLoadNode();
    ui.SetLoadingProgress(0.5f, true);
    auto shot = Draw("boot_loading.png");
    ASSERT_NE(shot, nullptr);
    // The fill is 812 units wide, centred: it starts at x = 134; half of it ends at x = 540.
    const int row = 960 + 558;
    const std::uint8_t* filled = Pixel(*shot, 300, row);
    const std::uint8_t* empty = Pixel(*shot, 780, row);
    EXPECT_GT(filled[0], 200);
    EXPECT_GT(filled[1], 150);
    EXPECT_LT(filled[2], 120);
    EXPECT_LT(empty[0], 90) << "the track past the fill stays dark";
    EXPECT_GT(Pixel(*shot, 530, row)[1], 150);
    EXPECT_LT(Pixel(*shot, 552, row)[0], 90);
}

TEST_F(BootShot, ToastCardIsDrawnOverTheScreen) {
    SetScreenSize(1080, 1920);
    Preload();
    InstallPopupToast();
    UIMan::Instance().Toast("您还未登录账号");
    Seconds(1.2);
    auto shot = Draw("boot_toast.png");
    ASSERT_NE(shot, nullptr);
    // The card (dark violet) sits 100 units above the centre once it has risen.
    const std::uint8_t* card = Pixel(*shot, 200, 960 - 100);
    EXPECT_LT(card[0], 60);
    EXPECT_LT(card[1], 40);
    EXPECT_GT(card[2], card[1]);
}

TEST_F(BootShot, LoadingScreenCoversALongScreenToItsEdges) {
    SetScreenSize(1080, 2340);
    UIMan::Instance().ShowLoadNode();
    auto shot = Draw("boot_loading_long.png");
    ASSERT_NE(shot, nullptr);
    for (int row : {2, 1170, 2337}) {
        const std::uint8_t* p = Pixel(*shot, 540, row);
        EXPECT_GT(p[0] + p[1] + p[2], 30) << "row " << row << " is not covered";
        EXPECT_GT(p[2], p[1]) << "row " << row << " is not the night sky";
    }
}

TEST_F(BootShot, BootEndsOnTheBackdropWithAToast) {
    SetScreenSize(1080, 1920);
    StartBootDemo();
    for (int i = 0; i < 120 && !BootDemoDone(); ++i)
        Frames(1);
    Seconds(1.0);
    auto shot = Draw("boot_done.png");
    ASSERT_NE(shot, nullptr);
    const std::uint8_t* sky = Pixel(*shot, 540, 100);
    EXPECT_GT(sky[2], sky[1]) << "the backdrop shows behind the toast";
    // The welcome toast's card (dark violet) has risen to 320 units below the centre, clearly
    // darker than the sky beside it.
    const int row = 960 + 320;
    const std::uint8_t* card = Pixel(*shot, 200, row);
    const std::uint8_t* beside = Pixel(*shot, 60, row);
    EXPECT_LT(card[0], 45);
    EXPECT_LT(card[1], 30);
    EXPECT_GT(card[2], card[1]);
    EXPECT_GT(beside[0] + beside[1] + beside[2], card[0] + card[1] + card[2] + 90)
        << "no toast card over the backdrop";
}

}  // namespace
}  // namespace bb
