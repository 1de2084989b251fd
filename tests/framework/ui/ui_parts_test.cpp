/*
 * Tests the smaller UI pieces: touch areas, skeletal animation callbacks, the element factory,
 * sub-elements loaded by address, and the callback-style resource loader. Asynchronous calls are
 * checked twice, once right after the call, when nothing may have arrived, and again after a
 * frame. The fixture preloads the templates that the factory and loader tests clone.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/ui/gres.h"
#include "framework/ui/skeletal_animation_util.h"
#include "framework/ui/ui_clickable.h"
#include "framework/ui/ui_element_factory.h"
#include "framework/ui/view_base.h"
#include "platform/scene/graphic.h"
#include "platform/scene/skeletal.h"
#include "platform/scene/text.h"
#include "ui_fixture.h"

namespace bb {
namespace {

using testing::UiWorld;

class PartsTest : public UiWorld {
  protected:
    void SetUp() override {
        UiWorld::SetUp();
        Preload();
    }
};

TEST_F(PartsTest, ClickableFindsItsDrawableOrAddsATransparentOne) {
    auto own = Node::Create("own");
    auto* ownImage = own->AddComponent<Image>();
    // Turned off beforehand so that the check below proves the clickable turned it on.
    ownImage->SetRaycastTarget(false);
    auto nested = Node::Create("nested");
    // The node itself has nothing to draw, so the search has to go on to its child.
    auto* childText = Node::Create("child", nested.get())->AddComponent<Text>();
    auto bare = Node::Create("bare");

    EXPECT_EQ(own->AddComponent<UIClickable>()->Target(), ownImage);
    EXPECT_TRUE(ownImage->RaycastTarget()) << "touch hit-testing is turned on";
    EXPECT_EQ(nested->AddComponent<UIClickable>()->Target(), childText);
    auto* added = bare->AddComponent<UIClickable>()->Target();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetNode(), bare.get());
    // Fully transparent, so the added drawable takes touches without changing the picture.
    EXPECT_EQ(added->GetColor(), (Color{0, 0, 0, 0}));
}

TEST_F(PartsTest, ClickableRelaysPressesToItsHooks) {
    auto node = Node::Create("area");
    auto* clickable = node->AddComponent<UIClickable>();
    std::vector<std::string> got;
    clickable->OnTouchDown = [&] { got.push_back("down"); };
    clickable->OnTouchUp = [&] { got.push_back("up"); };
    clickable->OnClicked = [&] { got.push_back("click"); };
    PointerEvent e;
    // Pointer events are handed over directly, so only the relay is tested and no hit-testing
    // takes part.
    clickable->OnPointerDown(e);
    clickable->OnPointerUp(e);
    clickable->OnPointerClick(e);
    EXPECT_EQ(got, (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(PartsTest, SkeletalCallbackRunsOnceAfterTheFirstCycleOfALoop) {
    auto node = Node::Create("spine");
    auto* skeletal = node->AddComponent<Skeletal>();
    skeletal->AddClip({"idle", 0.5f});
    int calls = 0;
    SkeletalAnimationUtil::PlayAnim(
        skeletal, "idle", [&] { ++calls; }, true);
    // The clip lasts 0.5 s, so at 0.4 s the first cycle is still running and at 0.6 s it has
    // ended. The later wait reaches 2.1 s, after three more cycles have ended.
    Seconds(0.4);
    EXPECT_EQ(calls, 0);
    Seconds(0.2);
    EXPECT_EQ(calls, 1);
    Seconds(1.5);
    EXPECT_EQ(calls, 1) << "a looping clip calls back only once";
    EXPECT_EQ(skeletal->CurrentAnimation(), "idle");
    SkeletalAnimationUtil::StopAnim(skeletal, 0, 0.2f);
    EXPECT_EQ(skeletal->CurrentAnimation(), "");
    // A null target is accepted, and its callback is not run in its place.
    SkeletalAnimationUtil::PlayAnim(nullptr, "idle", [&] { ++calls; });
    EXPECT_EQ(calls, 1);
}

TEST_F(PartsTest, FactoryNeedsATemplateWithABinder) {
    // Making Create public through the using declaration lets the test call it directly.
    class Factory : public UIElementFactory {
      public:
        using UIElementFactory::Create;
    };
    Factory factory;
    EXPECT_THROW(factory.Create(), std::logic_error);
    auto noBinder = Node::CreateDetached("plain");
    factory.SetTemplate(noBinder);
    // A node without a UIBinder is refused, leaving the factory with no template rather than an
    // unusable one.
    EXPECT_EQ(factory.Template(), nullptr);
    auto templ = ResMan::LoadTemplate("ui/popup_anim");
    ASSERT_NE(templ, nullptr);
    factory.SetTemplate(templ->Prototype());
    UIBinder* made = factory.Create();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->GetNode()->InScene());

    int calls = 0;
    // Due at 0.1 s, but the part is reset before any time passes, so the half second below must
    // stay silent.
    made->OnDelay(0.1f, [&] { ++calls; });
    factory.Reset(ComponentRef<UIBinder>(made));
    EXPECT_FALSE(made->GetNode()->ActiveSelf());
    Seconds(0.5);
    EXPECT_EQ(calls, 0) << "a reset part's routines are stopped";
}

TEST_F(PartsTest, AddSubUIByAddressAdoptsTheElementWhenItArrives) {
    auto container = ResMan::CreateUI<ViewBase>("ui/popup_plain");
    ASSERT_NE(container, nullptr);
    std::shared_ptr<ViewBase> arrived;
    int failures = 0;
    container->AddSubUI<ViewBase>("ui/x/popup_anim",
                                  [&](std::shared_ptr<ViewBase> v) { arrived = v; });
    container->AddSubUI<ViewBase>("ui/x/none", [&](std::shared_ptr<ViewBase>) { ++failures; });
    // Loading by address adopts nothing within the call; the child appears with the next frame.
    EXPECT_TRUE(container->Children().empty());
    // Captures log output for the frame in which the missing address fails.
    log::Capture quiet;
    Frames(1);
    ASSERT_NE(arrived, nullptr);
    EXPECT_EQ(container->Children().size(), 1u);
    EXPECT_EQ(arrived->ParentUI(), container.get());
    EXPECT_EQ(arrived->GetNode()->Parent(), container->GetNode());
    EXPECT_EQ(failures, 0) << "a failed load does not call back";

    // This form wraps a node that already exists. It returns an element, yet the container's child
    // list stays at 1.
    auto sub = container->AddSubUI<ViewBase>(arrived->GetNode());
    EXPECT_NE(sub, nullptr);
    EXPECT_EQ(container->Children().size(), 1u) << "the node form does not adopt";
    EXPECT_EQ(container->AddSubUI<ViewBase>(static_cast<Node*>(nullptr)), nullptr);
}

TEST_F(PartsTest, GResCloneHandsOverTheInstanceAndReleasesTheLoad) {
    std::shared_ptr<Node> got;
    bool called = false;
    GRes::Clone("ui/popup_plain/popup_plain", [&](std::shared_ptr<Node> n) {
        called = true;
        got = n;
    });
    EXPECT_FALSE(called);
    Frames(1);
    ASSERT_TRUE(called);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->Name(), "popup_plain");
    EXPECT_TRUE(GRes::Unload(got));
    // The shared pointer keeps the object readable after Unload, so its destroyed state can still
    // be asked for.
    EXPECT_TRUE(got->IsDestroyed());
    EXPECT_FALSE(GRes::Unload(nullptr));

    bool loaded = false;
    GRes::LoadAssetsAsync(
        "sounds", [&](bool ok, const std::vector<Asset>& list) { loaded = ok && !list.empty(); });
    Frames(1);
    EXPECT_TRUE(loaded);
}

}  // namespace
}  // namespace bb
