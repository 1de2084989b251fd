/*
 * Checks the one-off popups (money guide, first flower, first withdrawal claim), the focus halo
 * and the default focus. The fixture registers these popups, and the tests open them by address or
 * by their helper functions, press buttons and then run frames. What the SDK was asked to do is
 * read from the stub's log lines, so a capture has to start before the action it watches. Much of
 * the checking is about order: the guide's hook runs before its close, the flower's after it, and
 * presses made during a close have no effect.
 */
#include "ui/popups/one_off_popups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/ui/g_address.h"
#include "platform/scene/version.h"
#include "popups_fixture.h"
#include "ui/main/popup_registry/popup_registry.h"
#include "ui/popups/popup_focus.h"
#include "ui/popups/popup_quit_confirm.h"

namespace bb::test {
namespace {

using Stub = TamselBusiSDKStub;

TEST_F(PopupsTest, EachAddressOpensItsOwnPopupFromTheRegistry) {
    EXPECT_NE(std::dynamic_pointer_cast<PopupGuideMoney>(
                  PopupRegistry::Open(G::Address::PopupGuideMoney)),
              nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<PopupFirstFlower>(
                  PopupRegistry::Open(G::Address::PopupFirstFlower)),
              nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<PopupFirstWithdrawClaim>(
                  PopupRegistry::Open(G::Address::PopupFirstWithdrawClaim)),
              nullptr);
    // Opening one popup does not replace another; all three are listed together.
    EXPECT_EQ(UIMan::Instance().Popups().size(), 3u);
}

// Which buttons each part offers: the close rules depend on there being no other way out.
TEST_F(PopupsTest, PartsOfferExactlyTheirButtons) {
    auto guide = OpenPopupGuideMoney(nullptr);
    auto flower = OpenPopupFirstFlower(nullptr);
    auto claim = OpenPopupFirstWithdrawClaim();
    ASSERT_TRUE(guide && flower && claim);
    // The names are not sorted here, so the lists also fix the order in which the buttons are
    // found in the part. Inactive buttons count too.
    EXPECT_EQ(ButtonNames(*guide), std::vector<std::string>{"btn_play"});
    EXPECT_EQ(ButtonNames(*flower), (std::vector<std::string>{"btn_get", "btn_close"}));
    EXPECT_EQ(ButtonNames(*claim), std::vector<std::string>{"btn_go"});
    // The node lookup above says nothing about the bound references, so these are checked
    // separately; the code of each popup works through them.
    EXPECT_NE(guide->btnPlay.Get(), nullptr);
    EXPECT_NE(flower->btnGet.Get(), nullptr);
    EXPECT_NE(flower->btnClose.Get(), nullptr);
    EXPECT_NE(claim->btnGo.Get(), nullptr);
    EXPECT_NE(claim->txtInfo.Get(), nullptr);
    EXPECT_NE(claim->root.Get(), nullptr);
}

// One opening of a voiced popup with the tip switch on or off.
struct VoiceCase {
    const char* name;
    bool tipSwitch;
    bool claim;  // the withdrawal claim, else the money guide
};

void PrintTo(const VoiceCase& c, std::ostream* os) {
    *os << c.name;
}

class PopupVoiceTest : public PopupsTest, public ::testing::WithParamInterface<VoiceCase> {};

TEST_P(PopupVoiceTest, VoicePromptPlaysOnOpenOnlyWhileTheTipSwitchIsOn) {
    const VoiceCase& c = GetParam();
    // Set before opening, since the decision to play is made while the popup opens. The switch is
    // static, so each case writes it, even when it is off.
    Stub::DebugSwitchOWTip = c.tipSwitch;
    log::Capture capture;
    std::shared_ptr<PopupBase> popup;
    if (c.claim) {
        popup = OpenPopupFirstWithdrawClaim();
    } else {
        popup = OpenPopupGuideMoney(nullptr);
    }
    ASSERT_NE(popup, nullptr);
    const int voice = c.claim ? PopupFirstWithdrawClaim::VOICE : PopupGuideMoney::VOICE;
    // The first check looks for the line with this popup's own voice number, the second for any
    // sound line. Together they rule out a wrong prompt as well as an extra one.
    EXPECT_EQ(capture.CountContaining(VoiceLine(voice)), c.tipSwitch ? 1u : 0u);
    EXPECT_EQ(capture.CountContaining("播放音效"), c.tipSwitch ? 1u : 0u) << "only its own prompt";
    // Counted again after the open transition, in case the prompt is played a second time when it
    // ends.
    Settle();
    EXPECT_EQ(capture.CountContaining("播放音效"), c.tipSwitch ? 1u : 0u) << "once";
}

INSTANTIATE_TEST_SUITE_P(Cases, PopupVoiceTest,
                         ::testing::Values(VoiceCase{"GuideTipOn", true, false},
                                           VoiceCase{"GuideTipOff", false, false},
                                           VoiceCase{"ClaimTipOn", true, true},
                                           VoiceCase{"ClaimTipOff", false, true}),
                         [](const auto& info) { return info.param.name; });

// The hook notes whether the popup is still listed when it is called. Click takes effect at once,
// so the count is checked before any frame runs.
TEST_F(PopupsTest, GuideCallsItsHookOnPlayBeforeClosingAndOnlyOnce) {
    int calls = 0;
    bool showingAtCall = false;
    // Declared ahead of the call because the hook captures it by reference and reads it only when
    // pressed, by which time it has been assigned.
    std::shared_ptr<PopupGuideMoney> guide;
    guide = OpenPopupGuideMoney([&] {
        ++calls;
        showingAtCall = Showing(guide.get());
    });
    ASSERT_NE(guide, nullptr);
    Settle();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(Showing(guide.get()));
    EXPECT_TRUE(Click(*guide, "root/btn_play"));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(showingAtCall) << "the hook runs before the close transition";
    EXPECT_TRUE(guide->IsClosing());
    // The result is ignored: whether the button still accepts the press is not the point, only
    // that the hook does not run again.
    Click(*guide, "root/btn_play");  // a second press during the close
    EXPECT_EQ(calls, 1);
    Settle();
    EXPECT_FALSE(Showing(guide.get()));
    // The test still holds the popup object, so it can be asked for its node after that node has
    // been destroyed.
    EXPECT_EQ(guide->GetNode(), nullptr) << "its part is destroyed after the close";
    EXPECT_EQ(calls, 1);
}

// An empty hook is allowed and must not be called; the press still has to close the popup.
TEST_F(PopupsTest, GuideWithoutHookStillCloses) {
    auto guide = OpenPopupGuideMoney(nullptr);
    Settle();
    EXPECT_TRUE(Click(*guide, "root/btn_play"));
    Settle();
    EXPECT_FALSE(Showing(guide.get()));
}

// One way out of the flower popup: which button is pressed, and whether that press opens the
// withdrawal page.
struct FlowerCase {
    const char* name;
    const char* button;
    bool opensWithdraw;
};

void PrintTo(const FlowerCase& c, std::ostream* os) {
    *os << c.name;
}

class FirstFlowerTest : public PopupsTest, public ::testing::WithParamInterface<FlowerCase> {};

// Two effects at different times: the withdrawal page opens on the press itself, the hook waits
// until the popup has left the list.
TEST_P(FirstFlowerTest, EitherButtonClosesAndTheHookRunsAfterTheClose) {
    const FlowerCase& c = GetParam();
    int calls = 0;
    std::shared_ptr<PopupFirstFlower> flower;
    // Starts as true, so the false expected at the end can only come from the hook having run
    // after the popup was gone.
    bool showingAtCall = true;
    flower = OpenPopupFirstFlower([&] {
        ++calls;
        showingAtCall = Showing(flower.get());
    });
    ASSERT_NE(flower, nullptr);
    Settle();
    log::Capture capture;
    EXPECT_TRUE(Click(*flower, c.button));
    EXPECT_EQ(capture.CountContaining(kWithdrawLine), c.opensWithdraw ? 1u : 0u);
    EXPECT_EQ(calls, 0) << "not before the close has finished";
    EXPECT_TRUE(Showing(flower.get()));
    // Matters most in the Close case: a late press on btn_get must not open the withdrawal page
    // after all.
    Click(*flower, "root/btn_get");  // further presses during the close do nothing
    Click(*flower, "root/btn_close");
    EXPECT_EQ(capture.CountContaining(kWithdrawLine), c.opensWithdraw ? 1u : 0u);
    Settle();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(showingAtCall);
    EXPECT_FALSE(Showing(flower.get()));
}

INSTANTIATE_TEST_SUITE_P(Cases, FirstFlowerTest,
                         ::testing::Values(FlowerCase{"Get", "root/btn_get", true},
                                           FlowerCase{"Close", "root/btn_close", false}),
                         [](const auto& info) { return info.param.name; });

// No frames run here, so the hook has to be called inside the first direct close. The second close
// finds nothing left to do.
TEST_F(PopupsTest, FirstFlowerClosedDirectlyStillCallsTheHookOnce) {
    int calls = 0;
    auto flower = OpenPopupFirstFlower([&] { ++calls; });
    flower->CloseDirectly();
    flower->CloseDirectly();
    EXPECT_EQ(calls, 1);
}

TEST_F(PopupsTest, ClaimShowsTheFirstWithdrawalAmountAndGoesToTheWithdrawPage) {
    auto claim = OpenPopupFirstWithdrawClaim();
    ASSERT_NE(claim, nullptr);
    // The stub's first withdrawal price is "0.3".
    EXPECT_EQ(claim->txtInfo->GetText(), "可立即提现 <color=#D52B31>0.3元</color>");
    Settle();
    EXPECT_TRUE(Showing(claim.get()));
    log::Capture capture;
    EXPECT_TRUE(Click(*claim, "root/btn_go"));
    // The second press falls into the close, so the page must have been opened only once.
    Click(*claim, "root/btn_go");
    EXPECT_EQ(capture.CountContaining(kWithdrawLine), 1u);
    Settle();
    EXPECT_FALSE(Showing(claim.get()));
}

// The price is placed in the text as a string, not parsed and formatted again: 12.50 keeps its
// last zero, and an empty price leaves only the unit.
TEST_F(PopupsTest, InfoTextKeepsThePriceAsTheSdkWroteIt) {
    EXPECT_EQ(PopupFirstWithdrawClaim::InfoText("12.50"),
              "可立即提现 <color=#D52B31>12.50元</color>");
    EXPECT_EQ(PopupFirstWithdrawClaim::InfoText(""), "可立即提现 <color=#D52B31>元</color>");
}

// The mask has to catch presses as well as dim: as a raycast target it takes those meant for the
// game behind. Its alpha is read after the open transition.
TEST_F(PopupsTest, PopupsBlockTheScreenBehindThem) {
    auto guide = OpenPopupGuideMoney(nullptr);
    Settle();
    Node* mask = guide->Find("mask");
    ASSERT_NE(mask, nullptr);
    auto* image = mask->GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->RaycastTarget());
    EXPECT_GT(image->Alpha(), 0.5f) << "the open transition dims the game";
}

TEST_F(PopupsTest, TheFocusHaloGlowsInAFewStepsASecondNotEveryFrame) {
    // The fixture does not install the halo, so it is done here before the popup opens.
    ASSERT_NE(PopupFocus::Install(), nullptr);
    auto guide = OpenPopupGuideMoney(nullptr);
    ASSERT_TRUE(guide);
    Settle();
    // Two seconds of a settled popup: nothing moves but the halo, and each step of its glow
    // is a redraw of the button's area.
    Node* ring = guide->GetNode()->Find("root/" + std::string(PopupFocus::RING_NAME));
    ASSERT_NE(ring, nullptr);
    const Image* glow = ring->GetComponent<Image>();
    int changes = 0;
    // The scene version tells whether a frame changed anything. Frames with an unchanged version
    // are skipped; each other one must be a step of the halo.
    std::uint64_t version = SceneVersion();
    float shown = glow->GetColor().a, low = shown, high = shown;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        if (SceneVersion() == version)
            continue;
        version = SceneVersion();
        ++changes;
        // Steps of one size, small enough to look smooth.
        const float alpha = glow->GetColor().a;
        // This also catches changes that are not the halo's: if something else raised the version,
        // alpha would not have moved and the difference would be 0.
        EXPECT_NEAR(std::abs(alpha - shown), 0.1f, 1e-4f) << "frame " << i;
        shown = alpha, low = std::min(low, alpha), high = std::max(high, alpha);
    }
    // From 0.7 to 1.0 in steps of 0.1 is three changes, and three more back, so six in two seconds
    // is one full pulse. Above eleven the glow costs too many redraws.
    EXPECT_GE(changes, 6) << "the halo still glows";
    EXPECT_LE(changes, 11) << "a redraw in most frames";
    EXPECT_NEAR(low, 0.7f, 1e-4f);
    EXPECT_NEAR(high, 1.0f, 1e-4f) << "the whole pulse shows";
}

}  // namespace
}  // namespace bb::test

namespace bb::test {
namespace {

// The button a keyboard player finds focused is the one a mouse player would press.
TEST_F(PopupsTest, FocusStartsOnTheButtonAMousePlayerWouldPress) {
    Settle();
    // Returns an empty name when no default button is found, so a missing one fails the comparison
    // instead of crashing.
    const auto defaultOf = [](const PopupBase& popup) {
        Node* button = PopupFocus::DefaultButton(PopupFocus::Buttons(popup));
        return button != nullptr ? button->Name() : std::string();
    };
    auto guide = OpenPopupGuideMoney(nullptr);
    auto flower = OpenPopupFirstFlower(nullptr);
    auto claim = OpenPopupFirstWithdrawClaim();
    auto quit = OpenPopupQuitConfirm(nullptr);
    ASSERT_TRUE(guide && flower && claim && quit);
    EXPECT_EQ(defaultOf(*guide), "btn_play");
    EXPECT_EQ(defaultOf(*flower), "btn_get");
    EXPECT_EQ(defaultOf(*claim), "btn_go");
    // For the quit question the default is to stay, not to leave the game.
    EXPECT_EQ(defaultOf(*quit), "btn_close");
    // Reading order: 继续游戏 on the left before 退出 on the right.
    std::vector<std::string> order;
    for (Node* b : PopupFocus::Buttons(*quit))
        order.push_back(b->Name());
    EXPECT_EQ(order, (std::vector<std::string>{"btn_close", "btn_quit"}));
}

}  // namespace
}  // namespace bb::test
