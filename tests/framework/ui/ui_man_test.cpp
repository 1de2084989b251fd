/*
 * Tests how UIMan opens, finds, layers and closes popups, windows and toasts, and how it runs the
 * loading screen. Small traced subclasses note what had already happened when a hook or event
 * reached them, which lets the tests check order as well as results. The fixture preloads the
 * assets and replaces the clip loader with one that only logs addresses, so sounds can be compared
 * as text. Animated steps are driven by stepping the headless loop past or into the known clip
 * lengths.
 */
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "framework/services/sound_man.h"
#include "framework/ui/ui_man.h"
#include "platform/scene/canvas_group.h"
#include "ui_fixture.h"

namespace bb {
namespace {

using testing::UiWorld;

// Notes when the open has finished, which for an animated popup comes only after its open clip.
class TracedPopup : public PopupBase {
  public:
    bool finishedOpen = false;
    bool registeredWhenOpened = false;
    void OnFinishOpen() override {
        PopupBase::OnFinishOpen();
        finishedOpen = true;
    }
};
// Adds nothing but a distinct type, needed to tell an exact type match from a match through
// inheritance.
class DerivedPopup : public TracedPopup {};

class TracedWindow : public WindowBase {
  public:
    bool registeredBeforeOpen = false;
    // Asks UIMan for this very type from inside the hook. The lookup succeeds only if the window
    // was registered before being opened.
    void OnBeforeOpen() override {
        registeredBeforeOpen = UIMan::Instance().FindWindow<TracedWindow>() != nullptr;
    }
};

// Keeps the formatted amount and the type it was given, so the test can read the text UIMan
// produced.
class RecordingMoneyPopup : public MoneyPopupBase {
  public:
    std::string money;
    int type = -1;
    void InitData(const std::string& moneyNum, int t, const std::vector<std::any>&) override {
        money = moneyNum;
        type = t;
    }
};

class UIManTest : public UiWorld {
  protected:
    void SetUp() override {
        UiWorld::SetUp();
        Preload();
        // Logs every address asked for and returns a null clip, so no audio is loaded.
        SoundMan::Instance().SetClipLoader([this](const std::string& address) {
            sounds.push_back(address);
            return AudioClipPtr();
        });
    }
    UIMan& ui() { return UIMan::Instance(); }
    std::vector<std::string> sounds;
};

TEST_F(UIManTest, RootHasTheLayersInDrawingOrder) {
    Node* layerRoot = ui().root.Get();
    ASSERT_NE(layerRoot, nullptr);
    // Listed from back to front: later siblings are drawn on top, so Content must be child 0 and
    // Tutorial child 4.
    const std::vector<UILayer> layers = {UILayer::Content, UILayer::Popup, UILayer::Toast,
                                         UILayer::Top, UILayer::Tutorial};
    for (std::size_t i = 0; i < layers.size(); ++i) {
        Node* n = UIMan::GetRootNode(layers[i]);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->Parent(), layerRoot);
        EXPECT_EQ(n->SiblingIndex(), static_cast<int>(i));
    }
    EXPECT_EQ(ui().GetNode()->Name(), "UIRoot");
    EXPECT_NE(ui().loadingBar.Get(), nullptr);
}

TEST_F(UIManTest, OpenPopupSendsItsEventAfterOpenHasRun) {
    std::vector<std::string> order;
    std::shared_ptr<PopupBase> sent;
    GEvent::Bind(Events::OpenPopup, EventHandler(this, "t", [&](const EventPayload& p) {
                     // The cast needs the payload to hold exactly a shared_ptr to PopupBase; a
                     // pointer to the concrete type would throw. The concrete popup is recovered
                     // by the dynamic cast that follows.
                     sent = std::any_cast<std::shared_ptr<PopupBase>>(p);
                     auto traced = std::dynamic_pointer_cast<TracedPopup>(sent);
                     // The plain template has no animator, so the open finishes within the
                     // OpenPopup call, and the event must come after that.
                     order.push_back(traced && traced->finishedOpen ? "event after open"
                                                                    : "event before open");
                     order.push_back(ui().IsPopupShowing() ? "registered" : "not registered");
                 }));
    auto popup = ui().OpenPopup<TracedPopup>("ui/popup_plain/popup_plain");
    ASSERT_NE(popup, nullptr);
    // The handler has already run by the time OpenPopup returns, and it received the same object.
    EXPECT_EQ(sent, popup);
    EXPECT_EQ(order, (std::vector<std::string>{"event after open", "registered"}));
    EXPECT_EQ(popup->GetNode()->Parent(), UIMan::GetRootNode(UILayer::Popup));
}

TEST_F(UIManTest, WindowIsRegisteredBeforeItOpens) {
    int events = 0;
    GEvent::Bind(Events::OpenWindow,
                 EventHandler(this, "w", [&](const EventPayload&) { ++events; }));
    auto window = ui().OpenWindow<TracedWindow>("game/window_test");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->registeredBeforeOpen);
    EXPECT_EQ(events, 1);
    EXPECT_FALSE(ui().IsPopupShowing()) << "windows are not popups";
}

TEST_F(UIManTest, AnimatedPopupOpensAndClosesThroughItsAnimator) {
    auto popup = ui().OpenPopup<TracedPopup>("ui/popup_anim/popup_anim");
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->UIDIsabled()) << "busy while the open animation runs";
    EXPECT_FALSE(popup->finishedOpen);
    // The open clip lasts 0.2 s, so 0.3 s is enough to reach open_end.
    Seconds(0.3);
    EXPECT_TRUE(popup->finishedOpen);
    EXPECT_FALSE(popup->UIDIsabled());

    // A NodeRef turns false once its node is destroyed, so it can be tested after the close, where
    // a raw pointer could not.
    NodeRef part(popup->GetNode());
    popup->Close();
    // The sound is requested by Close itself, before the close clip has played.
    EXPECT_EQ(sounds, (std::vector<std::string>{"sounds/ui_window_close"}));
    EXPECT_TRUE(ui().IsPopupShowing()) << "registered until close_end";
    // Halfway through the 0.2 s close clip, the popup must still be registered; the next wait
    // brings the total to 0.3 s.
    Seconds(0.1);
    EXPECT_TRUE(ui().IsPopupShowing());
    Seconds(0.2);
    EXPECT_FALSE(ui().IsPopupShowing());
    EXPECT_FALSE(part) << "the part is destroyed when the close finishes";
}

TEST_F(UIManTest, ThePopupPresetOpensAndClosesOnItsEvents) {
    Write("ui/popup_preset/popup_preset.json", R"({"name": "popup_preset", "root": {
      "name": "popup_preset", "children": [{"name": "card", "components": [
        {"type": "CanvasGroup"}]}],
      "components": [{"type": "Animator", "preset": "popup", "target": "card"}]}})");
    Preload();
    auto popup = ui().OpenPopup<TracedPopup>("ui/popup_preset/popup_preset");
    ASSERT_NE(popup, nullptr);
    // The preset animates this child instead of the popup's root, so scale and alpha are read from
    // the card.
    Node* card = popup->Find("card");
    Frames(1);
    EXPECT_LT(card->LocalScale().x, 1.0f) << "pops in from small";
    EXPECT_FALSE(popup->finishedOpen);
    // Together with the one frame above, this outlasts the opening, and the card must have settled
    // at full scale.
    Seconds(0.35);
    EXPECT_TRUE(popup->finishedOpen);
    EXPECT_FLOAT_EQ(card->LocalScale().x, 1);
    popup->Close();
    Seconds(0.1);
    EXPECT_TRUE(ui().IsPopupShowing());
    EXPECT_LT(card->GetComponent<CanvasGroup>()->Alpha(), 1.0f);
    // Brings the time since Close to 0.25 s, by which the fade is over and the popup gone.
    Seconds(0.15);
    EXPECT_FALSE(ui().IsPopupShowing());
}

TEST_F(UIManTest, CloseDirectlyFinishesAtOnceWithTheSoundAndNoAnimation) {
    auto popup = ui().OpenPopup<TracedPopup>("ui/popup_anim/popup_anim");
    Seconds(0.3);
    // Opened with no frames run afterwards, so it is still in its open animation when it is closed
    // below.
    auto quiet = ui().OpenPopup<TracedPopup>("ui/popup_anim/popup_anim");
    NodeRef part(popup->GetNode());
    Animator* animator = popup->StateMachine();
    // An animator is present, so closing at once really does skip a close clip.
    ASSERT_NE(animator, nullptr);

    popup->CloseDirectly(true);
    EXPECT_EQ(sounds, (std::vector<std::string>{"sounds/ui_window_close"}));
    // No frame has run since the call, so the node is destroyed within CloseDirectly.
    EXPECT_FALSE(part);
    EXPECT_EQ(ui().Popups().size(), 1u);
    // Closes a popup that never finished opening, and without the sound argument.
    quiet->CloseDirectly();
    EXPECT_EQ(sounds.size(), 1u) << "no sound unless asked";
    EXPECT_FALSE(ui().IsPopupShowing());
}

TEST_F(UIManTest, WindowCloseFadesItsGroupAlphaForHalfASecond) {
    auto faded = ui().OpenWindow<WindowBase>("game/window_fade");
    auto plain = ui().OpenWindow<WindowBase>("game/window_test");
    ASSERT_NE(faded, nullptr);
    ASSERT_NE(plain, nullptr);
    CanvasGroup* group = faded->GroupAlpha();
    ASSERT_NE(group, nullptr);
    // This template has no CanvasGroup, so there is nothing to fade and the window leaves the list
    // within the call.
    plain->Close();
    EXPECT_EQ(ui().Windows().size(), 1u) << "no group alpha: closed at once";
    faded->Close();
    // Half of the 0.5 s fade: the window is still listed and its alpha lies strictly between 0 and
    // 1.
    Seconds(0.25);
    EXPECT_EQ(ui().Windows().size(), 1u);
    EXPECT_GT(group->Alpha(), 0.0f);
    EXPECT_LT(group->Alpha(), 1.0f);
    // Makes 0.55 s in total, just past the end of the fade.
    Seconds(0.3);
    EXPECT_TRUE(ui().Windows().empty());
}

TEST_F(UIManTest, FindPopupWithoutANameMatchesTheExactTypeOnly) {
    auto derived = ui().OpenPopup<DerivedPopup>("ui/popup_plain/popup_plain");
    auto base = ui().OpenPopup<TracedPopup>("ui/popup_plain/popup_plain");
    // The derived popup was opened first and is also a TracedPopup, so a lookup that accepted
    // subclasses would return it here instead.
    EXPECT_EQ(ui().FindPopup<TracedPopup>(), base);
    EXPECT_EQ(ui().FindPopup<DerivedPopup>(), derived);
    // With a name, the first entry of that name is taken and a subclass is accepted, unlike the
    // lookup by type.
    EXPECT_EQ(ui().FindPopup<TracedPopup>("popup_plain"), derived) << "by name: first entry";
    EXPECT_EQ(ui().FindPopup<TracedPopup>("nothing"), nullptr);
    // A named entry of an unrelated type throws, while a name that is not found gives null.
    EXPECT_THROW(ui().FindPopup<RecordingMoneyPopup>("popup_plain"), std::logic_error);
}

TEST_F(UIManTest, LoadingProgressIsClampedAndMovesLinearlyOverThreeTenths) {
    struct Case {
        float from;
        float to;
        bool immediately;
        float atHalf;  // after 0.15 s
        float atEnd;   // after 0.3 s
    };
    // The target is clamped before the move starts: 0 to 1.4 becomes 0 to 1 and stands at 0.5
    // halfway, where an unclamped move would be at 0.7. From 1 to -3 likewise passes 0.5 on its
    // way to 0.
    const Case cases[] = {
        {0, 1.4f, false, 0.5f, 1},      {0, -1, true, 0, 0},
        {0, 0.5f, false, 0.25f, 0.5f},  {1, -3, false, 0.5f, 0},
        {0.2f, 0.8f, true, 0.8f, 0.8f},
    };
    for (const Case& c : cases) {
        // Sets the start value at once, which also keeps the previous case from influencing this
        // one.
        ui().SetLoadingProgress(c.from, true);
        ui().SetLoadingProgress(c.to, c.immediately);
        // Nine frames make 0.15 s, half of the move; the second nine complete it.
        Frames(9);
        EXPECT_NEAR(ui().LoadingProgress(), c.atHalf, 1e-4) << c.from << " -> " << c.to;
        Frames(9);
        EXPECT_NEAR(ui().LoadingProgress(), c.atEnd, 1e-4) << c.from << " -> " << c.to;
    }
    ui().SetLoadingProgress(0.7f, true);
    ui().ShowLoadNode();
    // Showing the loading node puts progress back to 0, whatever it was before.
    EXPECT_EQ(ui().LoadingProgress(), 0);
    EXPECT_TRUE(ui().loading.Get()->ActiveSelf());
    ui().HideLoadNode();
    EXPECT_FALSE(ui().loading.Get()->ActiveSelf());
}

TEST_F(UIManTest, TheLoadingArtIsLetGoOnceHiddenAndFoundAgainWhenShown) {
    ui().ShowLoadNode();
    Image* bar = ui().loadingBar.Get();
    ASSERT_TRUE(bar && bar->GetSprite());
    const std::string name = bar->GetSprite()->name;
    // A weak pointer does not keep the bitmap alive, so it expires only when the last owner has
    // let go. Holding a shared one here would defeat the check.
    std::weak_ptr<const Bitmap> art = bar->GetSprite()->bitmap;
    ui().HideLoadNode();
    EXPECT_FALSE(bar->GetSprite());
    EXPECT_TRUE(art.expired());
    ui().ShowLoadNode();
    ASSERT_TRUE(bar->GetSprite());
    // The same art has to return by name, though the bitmap itself was dropped in between.
    EXPECT_EQ(bar->GetSprite()->name, name);
    EXPECT_GT(bar->GetSprite()->bitmap->Width(), 0);
}

TEST_F(UIManTest, MoneyPopupGetsTheAmountWithTwoDecimals) {
    ui().RegisterPopupFactory(G::Address::PopupMoney,
                              [] { return std::make_shared<RecordingMoneyPopup>(); });
    struct Case {
        double amount;
        const char* text;
    };
    // 0.125 is held exactly in binary and is a true tie: rounding half to even would give 0.12,
    // but 0.13 is expected. 3 and 0.3 check that trailing zeros are kept.
    for (const Case& c :
         {Case{3, "3.00"}, Case{0.3, "0.30"}, Case{2.945, "2.95"}, Case{0.125, "0.13"}}) {
        // The factory registered above supplies the concrete type, so the cast yields null if
        // UIMan ignored it.
        auto popup =
            std::dynamic_pointer_cast<RecordingMoneyPopup>(ui().OpenPopupMoney(c.amount, 2));
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->money, c.text);
        EXPECT_EQ(popup->type, 2);
    }
}

TEST_F(UIManTest, EmptyToastCallsBackAtOnceAndShowsNothing) {
    int called = 0;
    // With no text there is nothing to wait for, so the callback runs inside the call and no popup
    // is returned.
    EXPECT_EQ(ui().Toast("", 0, 0, [&] { ++called; }), nullptr);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(ui().IsPopupShowing());
}

// Its Show does nothing, not even call back, so the toast stays in its layer while other popups
// are opened.
class SilentToast : public ToastPopupBase {
  public:
    void Show(const std::string&, float, std::function<void()>, float) override {}
};

TEST_F(UIManTest, AToastStaysDrawnAbovePopupsOpenedAfterIt) {
    ui().RegisterPopupFactory(G::Address::PopupToast,
                              [] { return std::make_shared<SilentToast>(); });
    auto first = ui().OpenPopup<TracedPopup>("ui/popup_plain/popup_plain");
    auto toast = ui().Toast("message", 0, 0, nullptr);
    ASSERT_NE(toast, nullptr);
    auto second = ui().OpenPopup<TracedPopup>("ui/popup_anim/popup_anim");
    auto third = ui().OpenPopup<TracedPopup>("ui/popup_plain/popup_plain");
    Node* layer = UIMan::GetRootNode(UILayer::Popup);
    ASSERT_EQ(layer->ChildCount(), 4u);
    // The children are the three popups and the toast. Each later popup must slot in below the
    // toast, which leaves the toast at index 3 and the popups in opening order.
    EXPECT_EQ(toast->GetNode()->SiblingIndex(), 3) << "the toast is drawn last";
    EXPECT_LT(first->GetNode()->SiblingIndex(), second->GetNode()->SiblingIndex());
    EXPECT_LT(second->GetNode()->SiblingIndex(), third->GetNode()->SiblingIndex());
}

TEST_F(UIManTest, CloseAllPopupsEmptiesTheSet) {
    ui().OpenPopup<TracedPopup>("ui/popup_plain/popup_plain");
    ui().OpenPopup<TracedPopup>("ui/popup_anim/popup_anim");
    ui().CloseAllPopups();
    // The set is empty as soon as the call returns; the nodes are checked only after half a
    // second.
    EXPECT_FALSE(ui().IsPopupShowing());
    Seconds(0.5);
    EXPECT_EQ(UIMan::GetRootNode(UILayer::Popup)->ChildCount(), 0u);
}

}  // namespace
}  // namespace bb
