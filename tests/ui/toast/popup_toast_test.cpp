/*
 * Drives toasts through UIMan in a running test world and checks how long they stay open, how
 * their body moves and fades, and which popups they replace. The fixture preloads and installs the
 * popup toast before a test calls Toast. Tests then advance time with Seconds or Frames and read
 * the popup list, the toast's nodes and the loading screen. The last test takes the boot demo from
 * a filling bar to its toast.
 */
#include <gtest/gtest.h>

#include "../../framework/ui/ui_fixture.h"
#include "framework/ui/ui_man.h"
#include "platform/scene/canvas_group.h"
#include "platform/scene/text.h"
#include "ui/toast/boot_demo.h"
#include "ui/toast/popup_toast.h"

namespace bb {
namespace {

class ToastTest : public testing::UiWorld {
  protected:
    void SetUp() override {
        UiWorld::SetUp();
        Preload();
        InstallPopupToast();
    }
};

TEST_F(ToastTest, AToastKeepsAPopupShowingUntilItHasClosedItself) {
    auto toast = std::dynamic_pointer_cast<PopupToast>(UIMan::Instance().Toast("您还未登录账号"));
    ASSERT_NE(toast, nullptr);
    ASSERT_NE(toast->label, nullptr);
    EXPECT_EQ(toast->label->GetText(), "您还未登录账号");
    EXPECT_TRUE(UIMan::Instance().IsPopupShowing());
    // Held as a NodeRef because the node is expected to be gone by the end, when the reference
    // must test false. The checks at 1.9 s and 2.1 s bracket the closing time.
    NodeRef part(toast->GetNode());
    Seconds(1.9);
    EXPECT_TRUE(UIMan::Instance().IsPopupShowing());
    Seconds(0.2);
    EXPECT_FALSE(UIMan::Instance().IsPopupShowing());
    EXPECT_FALSE(part);
}

TEST_F(ToastTest, TheBodyRisesAndFadesInThenFadesOut) {
    // The second argument is the starting height: the body begins at y = 50 and settles 100 units
    // higher, at 150.
    auto toast = std::dynamic_pointer_cast<PopupToast>(UIMan::Instance().Toast("hello", 50));
    ASSERT_NE(toast, nullptr);
    Node* body = toast->canvasGroup;
    ASSERT_NE(body, nullptr);
    auto* group = body->GetComponent<CanvasGroup>();
    EXPECT_EQ(group->Alpha(), 0);
    EXPECT_EQ(body->LocalPosition().y, 50);
    // Readable from its first frames, while it still rises.
    Seconds(0.1);
    EXPECT_GT(group->Alpha(), 0.6f);
    EXPECT_LT(body->LocalPosition().y, 100);
    Seconds(0.1);
    EXPECT_NEAR(group->Alpha(), 1, 1e-4);
    Seconds(0.8);
    EXPECT_NEAR(group->Alpha(), 1, 1e-4);
    EXPECT_NEAR(body->LocalPosition().y, 150, 1e-3);
    // This is 1.75 s after opening, so alpha strictly between 0 and 1 means the fade-out is under
    // way.
    Seconds(0.75);
    EXPECT_GT(group->Alpha(), 0.0f);
    EXPECT_LT(group->Alpha(), 1.0f);
}

TEST_F(ToastTest, ANewToastTakesThePlaceOfTheOneOnScreen) {
    auto first = std::dynamic_pointer_cast<PopupToast>(UIMan::Instance().Toast("one"));
    ASSERT_NE(first, nullptr);
    NodeRef firstPart(first->GetNode());
    Seconds(0.5);
    auto second = UIMan::Instance().Toast("two");
    // No time passes between the second and third toasts, so replacement has to work at once and
    // not wait for a frame.
    auto third = std::dynamic_pointer_cast<PopupToast>(UIMan::Instance().Toast("three"));
    ASSERT_NE(third, nullptr);
    EXPECT_FALSE(firstPart) << "the replaced toast stays on screen";
    ASSERT_EQ(UIMan::Instance().Popups().size(), 1u);
    EXPECT_EQ(UIMan::Instance().Popups().front(), third);
    EXPECT_EQ(third->label->GetText(), "three");
    // The newest toast keeps its own full time.
    Seconds(1.9);
    EXPECT_TRUE(UIMan::Instance().IsPopupShowing());
    Seconds(0.2);
    EXPECT_FALSE(UIMan::Instance().IsPopupShowing());
}

TEST_F(ToastTest, AToastLeavesOtherPopupsOpen) {
    UIMan& ui = UIMan::Instance();
    // Opened as a plain PopupBase from the toast's own address, so replacing toasts by address
    // would wrongly close it.
    auto other = ui.OpenPopup<PopupBase>(G::Address::PopupToast);  // any part will do
    ASSERT_NE(other, nullptr);
    ui.Toast("one");
    ui.Toast("two");
    ASSERT_EQ(ui.Popups().size(), 2u);
    EXPECT_EQ(ui.Popups().front(), other);
}

TEST_F(ToastTest, BootScreenFillsTheBarThenShowsAToast) {
    StartBootDemo();
    UIMan& ui = UIMan::Instance();
    EXPECT_TRUE(ui.loading.Get()->ActiveSelf());
    // Starts below any valid progress so that a first reading of 0 passes. It is updated only
    // while the loading node is active, and so ends as the last value shown before hiding.
    float last = -1;
    bool rose = true;
    for (int i = 0; i < 120 && !BootDemoDone(); ++i) {
        Frames(1);
        if (ui.loading.Get()->ActiveSelf()) {
            rose = rose && ui.LoadingProgress() >= last;
            last = ui.LoadingProgress();
        }
    }
    ASSERT_TRUE(BootDemoDone());
    EXPECT_TRUE(rose) << "the bar never moves back";
    EXPECT_FLOAT_EQ(last, 1);
    EXPECT_FALSE(ui.loading.Get()->ActiveSelf());
    EXPECT_NE(ui.FindPopup<PopupToast>(), nullptr);
}

}  // namespace
}  // namespace bb
