// Data components: registry, buttons, group alpha and input gating, drawing layers, text
// versions, image fill, and the scene's change counter.
#include <gtest/gtest.h>

#include "platform/scene/animator.h"
#include "platform/scene/button.h"
#include "platform/scene/canvas_group.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/graphic.h"
#include "platform/scene/scene.h"
#include "platform/scene/skeletal.h"
#include "platform/scene/text.h"
#include "platform/scene/version.h"
#include "recorder.h"

namespace bb::test {
namespace {

// The names go through the string overload of AddComponent, so each one has to match both its
// registration and the component's own TypeName(). An unknown name gives null from the registry,
// and a type of the test's own can be added by name once it is registered.
TEST(Components, RegistryBuildsEveryEngineComponentByName) {
    auto node = Node::Create("n");
    for (const char* name : {"Image", "RawImage", "Text", "Button", "Clickable", "CanvasGroup",
                             "DrawingLayer", "Animator", "Skeletal"}) {
        SCOPED_TRACE(name);
        Component* c = node->AddComponent(std::string_view(name));
        // ASSERT rather than EXPECT, since the next lines dereference the pointer.
        ASSERT_NE(c, nullptr);
        EXPECT_STREQ(c->TypeName(), name);
        EXPECT_EQ(c->GetNode(), node.get());
    }
    EXPECT_EQ(ComponentRegistry::Instance().Create("Nope"), nullptr);
    ComponentRegistry::Instance().Register<Recorder>("Recorder");
    EXPECT_NE(node->AddComponent(std::string_view("Recorder")), nullptr);
}

// What a template carries into its copies: settings such as the interactable flag and press
// feedback go along, listeners do not. A listener is a closure that may refer to things around the
// template, so each copy starts with none and has to be wired anew.
TEST(Components, ClonesCopyDataButNotRuntimeWiring) {
    auto templ = Node::CreateDetached("t");
    auto* button = templ->AddComponent<Button>();
    // Both flags are set to values the copy is then checked for, and the listener is added last so
    // that there is wiring that could leak into it.
    button->SetInteractable(false);
    button->SetPressFeedback(true);
    button->AddListener([] {});
    auto copy = Instantiate(*templ);
    auto* copied = copy->GetComponent<Button>();
    ASSERT_NE(copied, nullptr);
    EXPECT_FALSE(copied->Interactable());
    EXPECT_TRUE(copied->PressFeedback());
    EXPECT_EQ(copied->ListenerCount(), 0u);
}

// The first listener removes the third while the click is still going through the list. The third
// must then be skipped although it was registered when the click began, and the second, which sits
// between them, must still run.
TEST(Components, ButtonListenersRunInOrderAndRemovalDuringAClickIsHonoured) {
    auto node = Node::Create("btn");
    auto* button = node->AddComponent<Button>();
    std::vector<int> calls;
    // Declared before the listeners because the first one captures it by reference: the id is
    // filled in only when the third is added, and is read during the click.
    int third = 0;
    button->AddListener([&] {
        calls.push_back(1);
        button->RemoveListener(third);
    });
    button->AddListener([&] { calls.push_back(2); });
    third = button->AddListener([&] { calls.push_back(3); });
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    // The id is already gone, so a second removal reports false instead of taking out some other
    // listener.
    EXPECT_FALSE(button->RemoveListener(third));
    button->RemoveAllListeners();
    button->Click();
    // Still the two calls of the first click: with the list emptied, the second click adds
    // nothing.
    EXPECT_EQ(calls.size(), 2u);
}

TEST(Components, ButtonClickMayDestroyItsOwnNode) {
    auto node = Node::Create("btn");
    std::weak_ptr<Node> weak = node;
    auto* button = node->AddComponent<Button>();
    button->SetPressFeedback(true);
    Node* raw = node.get();
    // Gives up the test's own reference. The node lives on in the scene, which keeps raw and
    // button valid until the listener destroys it, and weak can expire only if nobody else holds
    // on to it.
    node.reset();
    int after = 0;
    button->AddListener([raw] { Destroy(raw); });
    button->AddListener([&] { ++after; });
    // Pressing first leaves the button in its pressed, scaled state, so the click has feedback in
    // progress when the node goes away. After the click, button and raw dangle and must not be
    // touched.
    button->OnPointerDown({});
    button->OnPointerClick({});
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(after, 1);  // the pass already started goes on
}

// Whether a click gets through: button flag, enabled, node activity, groups above.
struct GateCase {
    const char* name;
    // groupInteractable is set on the outer group, while outerIgnored makes the inner group stop
    // the search before it gets there. The inner group itself stays interactable in every row.
    bool interactable, enabled, active, groupInteractable, outerIgnored;
    bool clicks;
};

// The first row opens every gate and the next four each close just one, so a failing row names the
// gate that broke. The last row closes the outer group but has the inner one ignore it, and the
// click gets through again.
TEST(Components, ButtonIsGatedByItsFlagsAndTheGroupsAbove) {
    const GateCase cases[] = {
        {"all open", true, true, true, true, false, true},
        {"button off", false, true, true, true, false, false},
        {"disabled", true, false, true, true, false, false},
        {"inactive", true, true, false, true, false, false},
        {"group off", true, true, true, false, false, false},
        {"outer group ignored", true, true, true, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto outer = Node::Create("outer");
        outer->AddComponent<CanvasGroup>()->SetInteractable(c.groupInteractable);
        Node* inner = Node::Create("inner", outer.get()).get();
        inner->AddComponent<CanvasGroup>()->SetIgnoreParentGroups(c.outerIgnored);
        Node* node = Node::Create("btn", inner).get();
        auto* button = node->AddComponent<Button>();
        button->SetInteractable(c.interactable);
        button->SetEnabled(c.enabled);
        node->SetActive(c.active);
        int clicks = 0;
        button->AddListener([&] { ++clicks; });
        // Calls the handler directly, so no hit testing is involved and the button alone has to
        // refuse the click.
        button->OnPointerClick({});
        EXPECT_EQ(clicks, c.clicks ? 1 : 0);
        // The listener refers to this pass's clicks, so the tree is taken down before that counter
        // goes out of scope.
        Destroy(outer.get());
    }
}

TEST(Components, PressFeedbackScalesWhilePressed) {
    auto node = Node::Create("btn");
    node->SetLocalScale({2, 2, 1});
    auto* button = node->AddComponent<Button>();
    button->SetPressFeedback(true);
    button->OnPointerDown({});
    // The press factor multiplies the node's own scale of 2 instead of replacing it.
    EXPECT_NEAR(node->LocalScale().x, 2 * Button::kPressScale, 1e-6);
    button->OnPointerUp({});
    // Compared exactly: the release has to give back the very scale from before the press, or
    // repeated presses would let the node drift in size.
    EXPECT_EQ(node->LocalScale(), (Vec3{2, 2, 1}));
}

TEST(Components, GroupAlphaMultipliesDownTheTree) {
    auto root = Node::Create("root");
    root->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Node* mid = Node::Create("mid", root.get()).get();
    auto* midGroup = mid->AddComponent<CanvasGroup>();
    midGroup->SetAlpha(0.5f);
    Node* leaf = Node::Create("leaf", mid).get();
    // Both groups count: 0.5 * 0.5 = 0.25. The leaf has no group of its own and takes the product
    // of those above it.
    EXPECT_FLOAT_EQ(EffectiveGroupAlpha(leaf), 0.25f);
    midGroup->SetEnabled(false);
    // A disabled group is passed over but does not end the walk, so this 0.5 is the root's.
    EXPECT_FLOAT_EQ(EffectiveGroupAlpha(leaf), 0.5f);
    midGroup->SetEnabled(true);
    midGroup->SetIgnoreParentGroups(true);
    // The same number from the other group: mid counts again, and the walk ends there without
    // reaching the root.
    EXPECT_FLOAT_EQ(EffectiveGroupAlpha(leaf), 0.5f);
    // Alpha is held to the range up to 1, so 7 is stored as 1.
    midGroup->SetAlpha(7);
    EXPECT_EQ(midGroup->Alpha(), 1);
    EXPECT_TRUE(GroupsBlockRaycasts(leaf));
    root->GetComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    EXPECT_TRUE(GroupsBlockRaycasts(leaf));  // mid ignores the root
    EXPECT_FALSE(GroupsBlockRaycasts(root.get()));
}

// A layer's order counts only while it overrides sorting. The child has no layer and takes 10 from
// the popup above it; the root, above the popup, keeps the default 0, so the order passes down and
// never up.
TEST(Components, DrawingLayerOrderIsInheritedFromTheNearestOverride) {
    auto root = Node::Create("root");
    Node* popup = Node::Create("popup", root.get()).get();
    Node* child = Node::Create("child", popup).get();
    auto* layer = popup->AddComponent<DrawingLayer>();
    layer->SetSortingOrder(10);
    EXPECT_EQ(EffectiveSortingOrder(child), 0);  // not overriding yet
    layer->SetOverrideSorting(true);
    EXPECT_EQ(EffectiveSortingOrder(child), 10);
    EXPECT_EQ(EffectiveSortingOrder(root.get()), 0);
}

// The steps run in order on one Text, each starting from what the last one left. That is why the
// second step, which sets the same string again, must not count as a change.
TEST(Components, TextVersionChangesWithLookButNotWithAlphaAlone) {
    auto node = Node::Create("label");
    auto* text = node->AddComponent<Text>();
    struct Step {
        const char* name;
        std::function<void()> change;
        bool bumps;
    };
    const Step steps[] = {
        {"text", [&] { text->SetText("<size=40>3.00</size>"); }, true},
        {"same text", [&] { text->SetText("<size=40>3.00</size>"); }, false},
        {"font size", [&] { text->SetFontSize(48); }, true},
        {"alignment", [&] { text->SetAlignment(TextAnchor::MiddleCenter); }, true},
        {"colour", [&] { text->SetColor(Color::FromRgb(0xF4D405)); }, true},
        {"alpha only", [&] { text->SetAlpha(0.5f); }, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const auto version = text->Version();
        const auto scene = SceneVersion();
        step.change();
        EXPECT_EQ(text->Version() != version, step.bumps);
        // Steps that leave the text version alone say nothing here about the scene's counter, so
        // it is checked only for the others.
        if (step.bumps) {
            EXPECT_GT(SceneVersion(), scene);
        }
    }
    EXPECT_GT(SceneVersion(), 0u);
}

TEST(Components, SceneVersionMovesWithVisibleChangesOnly) {
    auto node = Node::Create("n");
    auto* image = node->AddComponent<Image>();
    const struct {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"position",
         [&] {
             node->SetLocalPosition({1, 2, 0});
         }},
        {"scale",
         [&] {
             node->SetLocalScale({2, 2, 2});
         }},
        {"active", [&] { node->SetActive(false); }},
        {"fill", [&] { image->SetFillAmount(0.5f); }},
        {"colour",
         [&] {
             image->SetColor({1, 0, 0, 1});
         }},
        {"new child", [&] { Node::Create("c", node.get()); }},
        {"sibling order", [&] { Node::Create("d", node.get())->SetAsFirstSibling(); }},
    };
    // The rows share one node and run in order. From the "active" row on the node is inactive, and
    // the fill, colour and child changes after it must move the counter all the same.
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        const auto before = SceneVersion();
        c.change();
        EXPECT_GT(SceneVersion(), before);
    }
    const auto idle = SceneVersion();
    // Frames in which nothing changes leave the counter where it is; a window that compares it can
    // then skip drawing.
    RunFrames(3);
    EXPECT_EQ(SceneVersion(), idle);
}

TEST(Components, SettingWhatIsAlreadySetLeavesTheSceneVersion) {
    // Code that places a node every frame (a halo following its button) must not make the
    // window redraw every frame.
    auto node = Node::Create("n");
    auto* image = node->AddComponent<Image>();
    const struct {
        const char* name;
        std::function<void()> set;
    } setters[] = {
        {"anchors",
         [&] {
             node->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
         }},
        {"pivot",
         [&] {
             node->SetPivot({0.2f, 0.8f});
         }},
        {"anchored position",
         [&] {
             node->SetAnchoredPosition({3, 4});
         }},
        {"size",
         [&] {
             node->SetSizeDelta({30, 40});
         }},
        {"scale",
         [&] {
             node->SetLocalScale({2, 2, 1});
         }},
        {"colour",
         [&] {
             image->SetColor({1, 0, 0, 0.5f});
         }},
        {"active", [&] { node->SetActive(true); }},
    };
    // The first pass puts every value in place, and only the second is measured. Because all
    // setters run before any is repeated, a setter that disturbed another one's value would show
    // up as a change in the second pass.
    for (const auto& s : setters)
        s.set();
    for (const auto& s : setters) {
        SCOPED_TRACE(s.name);
        const auto before = SceneVersion();
        s.set();
        EXPECT_EQ(SceneVersion(), before);
    }
}

TEST(Components, ImageFillAmountIsClamped) {
    auto node = Node::Create("bar");
    auto* image = node->AddComponent<Image>();
    const struct {
        // Values below 0 give 0 and values above 1 give 1. NaN has to be caught as well: it
        // compares false with everything, so a stored NaN would slip past plain range checks and
        // fail the equality below.
        float in, out;
    } cases[] = {{0.3f, 0.3f}, {-1, 0}, {1.4f, 1}, {std::nanf(""), 0}};
    for (const auto& c : cases) {
        image->SetFillAmount(c.in);
        EXPECT_EQ(image->FillAmount(), c.out) << c.in;
    }
}

TEST(Components, SetNativeSizeUsesTheSpritePixels) {
    auto node = Node::Create("icon");
    auto* image = node->AddComponent<Image>();
    auto bitmap = std::make_shared<Bitmap>(64, 32);
    auto sprite = MakeSprite("ball", bitmap);
    // Has to be set before SetNativeSize, which divides by it: 64 x 32 pixels at 2 per unit give a
    // node of 32 x 16.
    sprite->pixelsPerUnit = 2;
    image->SetSprite(sprite);
    image->SetNativeSize();
    EXPECT_EQ(node->Size(), (Vec2{32, 16}));
    // Four bytes for each pixel, 8192 in all.
    EXPECT_EQ(bitmap->Pixels().size(), 64u * 32u * 4u);
    EXPECT_NE(bitmap->Id(), std::make_shared<Bitmap>(1, 1)->Id());
}

}  // namespace
}  // namespace bb::test
