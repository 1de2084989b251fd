// Tree structure: paths, sibling order, reparenting, instancing and stale handles.
#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/scene/graphic.h"
#include "platform/scene/scene.h"
#include "platform/scene/text.h"
#include "recorder.h"

namespace bb::test {
namespace {

// root/{panel/{label, icon/{glow}}, footer}
std::shared_ptr<Node> BuildTree() {
    // The raw pointers below stay valid because a parent owns its children; the caller has to keep
    // or look up just the root.
    auto root = Node::Create("root");
    Node* panel = Node::Create("panel", root.get()).get();
    Node::Create("label", panel);
    Node* icon = Node::Create("icon", panel).get();
    Node::Create("glow", icon);
    Node::Create("footer", root.get());
    return root;
}

TEST(NodeTree, FindWalksRelativePathsAndSceneFindStartsAtARoot) {
    auto root = BuildTree();
    struct Case {
        const char* path;
        const char* found;  // null: nothing
    };
    // An empty path means the node itself and empty segments are skipped, so "panel//label" works.
    // "glow" finds nothing because a name is matched against direct children, not searched for
    // deeper down.
    const Case relative[] = {
        {"panel/icon/glow", "glow"}, {"panel", "panel"}, {"", "root"},
        {"panel/missing", nullptr},  {"glow", nullptr},  {"panel//label", "label"},
    };
    for (const auto& c : relative) {
        Node* n = root->Find(c.path);
        SCOPED_TRACE(c.path);
        if (c.found) {
            ASSERT_NE(n, nullptr);
            EXPECT_EQ(n->Name(), c.found);
        } else {
            EXPECT_EQ(n, nullptr);
        }
    }
    // A scene path starts with the name of a root, with or without a leading slash. "panel" alone
    // fails because it is not a root.
    EXPECT_EQ(Scene::Instance().Find("root/panel/icon/glow"), root->Find("panel/icon/glow"));
    EXPECT_EQ(Scene::Instance().Find("/root/footer"), root->Find("footer"));
    EXPECT_EQ(Scene::Instance().Find("panel"), nullptr);
    root->Find("panel")->SetActive(false);
    EXPECT_NE(root->Find("panel/label"), nullptr);  // inactive nodes are still found
    EXPECT_EQ(root->Find("panel/icon/glow")->Path(), "root/panel/icon/glow");
}

TEST(NodeTree, SiblingOrderMoves) {
    auto root = Node::Create("root");
    for (const char* name : {"a", "b", "c", "d"}) {
        Node::Create(name, root.get());
    }
    auto order = [&] {
        std::string s;
        for (const auto& c : root->Children()) {
            s += c->Name();
        }
        return s;
    };
    root->Find("a")->SetAsLastSibling();
    EXPECT_EQ(order(), "bcda");
    root->Find("d")->SetAsFirstSibling();
    EXPECT_EQ(order(), "dbca");
    // The index counts after the node has been taken out: "dbca" without a is "dbc", and a put in
    // at 1 gives "dabc".
    root->Find("a")->SetSiblingIndex(1);
    EXPECT_EQ(order(), "dabc");
    // An index past the end is clamped, so the node becomes the last one.
    root->Find("d")->SetSiblingIndex(99);
    EXPECT_EQ(order(), "abcd");
    EXPECT_EQ(root->Find("c")->SiblingIndex(), 2);
}

TEST(NodeTree, ReparentingIntoOwnSubtreeIsRefused) {
    auto root = BuildTree();
    Node* panel = root->Find("panel");
    log::Capture capture;
    // glow lies inside panel, so this would close a loop and cut both off from root. The call
    // leaves the parent as it was and logs one line.
    panel->SetParent(root->Find("panel/icon/glow"));
    EXPECT_EQ(panel->Parent(), root.get());
    EXPECT_EQ(capture.Count(), 1u);
}

TEST(NodeTree, ReparentingKeepsWorldPositionWhenAsked) {
    auto a = Node::Create("a");
    a->SetLocalPosition({100, 50, 0});
    a->SetLocalScale({2, 2, 1});
    auto b = Node::Create("b");
    b->SetLocalPosition({-30, 10, 0});
    Node* child = Node::Create("child", a.get()).get();
    child->SetLocalPosition({10, 10, 0});
    // (100 + 2 * 10, 50 + 2 * 10) = (120, 70), because a's scale applies to the child's offset.
    const Vec3 before = child->WorldPosition();
    // To stay at (120, 70) under b, which sits at (-30, 10) unscaled, the local position becomes
    // (150, 60) and the local scale takes over a's factor of 2.
    child->SetParent(b.get(), true);
    EXPECT_NEAR(child->WorldPosition().x, before.x, 1e-4);
    EXPECT_NEAR(child->WorldPosition().y, before.y, 1e-4);
    EXPECT_NEAR(child->LossyScale().x, 2, 1e-6);
    child->SetParent(a.get());
    EXPECT_EQ(child->LocalPosition().xy(), (Vec2{150, 60}));  // local values kept
}

TEST(NodeTree, MovingANodeOutOfAnInactiveParentActivatesIt) {
    Journal j;
    auto hidden = Node::Create("hidden");
    hidden->SetActive(false);
    Node* n = Node::Create("n", hidden.get()).get();
    n->AddComponent<Recorder>(&j, "r");
    EXPECT_TRUE(j.empty());
    auto shown = Node::Create("shown");
    // Only the parent changes, but the node is now active in the hierarchy, so the hooks held back
    // under hidden run inside this call.
    n->SetParent(shown.get());
    EXPECT_EQ(j, (Journal{"r:OnCreate", "r:OnEnable"}));
}

TEST(NodeTree, InstantiateDeepCopiesAndLeavesTheTemplateAlone) {
    Journal j;
    auto templ = Node::CreateDetached("popup");
    auto titleHolder = Node::CreateDetached("title");
    Node* title = titleHolder.get();
    title->SetParent(templ.get());
    // The template owns title from here on, so the raw pointer stays valid without the holder.
    titleHolder.reset();
    title->SetLocalPosition({0, 300, 0});
    title->AddComponent<Text>()->SetText("<color=#FFFF00>hi</color>");
    auto* image = templ->AddComponent<Image>();
    image->SetFillAmount(0.25f);
    templ->AddComponent<Recorder>(&j, "popup");
    // A child created under a detached parent belongs to the template and stays out of the scene
    // as well.
    Node* hiddenChild = Node::Create("hidden", templ.get()).get();
    hiddenChild->SetActive(false);
    EXPECT_TRUE(j.empty());  // a template is not in the scene: no hooks
    EXPECT_FALSE(templ->ActiveInHierarchy());

    auto layer = Node::Create("layer");
    auto copy = Instantiate(*templ, layer.get());
    EXPECT_EQ(copy->Parent(), layer.get());
    // The copied Recorder writes to the same journal. One pair of lines shows that the copy was
    // created and the template still was not.
    EXPECT_EQ(j, (Journal{"popup:OnCreate", "popup:OnEnable"}));
    ASSERT_NE(copy->Find("title"), nullptr);
    EXPECT_NE(copy->Find("title"), title);
    EXPECT_EQ(copy->Find("title")->LocalPosition().y, 300);
    // The child's own active flag is copied along with the tree.
    EXPECT_FALSE(copy->Find("hidden")->ActiveSelf());

    auto* copiedText = copy->Find("title")->GetComponent<Text>();
    ASSERT_NE(copiedText, nullptr);
    // The changes go to the copy; the checks below read the template, which would show them if the
    // two shared a component or a node.
    copiedText->SetText("changed");
    copy->GetComponent<Image>()->SetFillAmount(1);
    copy->Find("title")->SetLocalPosition({1, 2, 0});
    EXPECT_EQ(title->GetComponent<Text>()->GetText(), "<color=#FFFF00>hi</color>");
    EXPECT_EQ(image->FillAmount(), 0.25f);
    EXPECT_EQ(title->LocalPosition().y, 300);
    // A copied component must name its new node as owner, not the template's.
    EXPECT_EQ(copy->GetComponent<Image>()->GetNode(), copy.get());
    EXPECT_EQ(templ->ChildCount(), 2u);
    EXPECT_EQ(copy->ChildCount(), 2u);
}

// Points at another node of its tree, as a toggle points at its icons.
class Pointer final : public Component {
  public:
    const char* TypeName() const override { return "Pointer"; }
    // The copied target still points into the source tree until RemapAfterClone runs.
    std::shared_ptr<Component> Clone() const override { return std::make_shared<Pointer>(*this); }
    // Map gives the copy of a node that was cloned along and returns other nodes unchanged, so
    // references out of the tree are kept.
    void RemapAfterClone(const CloneMap& map) override { target = map.Map(target); }
    Node* target = nullptr;
};

TEST(NodeTree, InstantiateRemapsReferencesIntoTheCopy) {
    auto templ = Node::CreateDetached("toggle");
    Node* icon = Node::Create("icon_on", templ.get()).get();
    auto outside = Node::Create("outside");
    auto* inner = templ->AddComponent<Pointer>();
    inner->target = icon;
    auto* outer = Node::Create("holder", templ.get())->AddComponent<Pointer>();
    // Points outside the template, so the copy must keep the same target, unlike inner, whose icon
    // has a counterpart in the copy.
    outer->target = outside.get();
    auto copy = Instantiate(*templ);
    EXPECT_EQ(copy->GetComponent<Pointer>()->target, copy->Find("icon_on"));
    EXPECT_EQ(copy->Find("holder")->GetComponent<Pointer>()->target, outside.get());
    EXPECT_EQ(inner->target, icon);
}

TEST(NodeTree, InstantiateWithoutParentMakesARoot) {
    auto templ = Node::CreateDetached("thing");
    auto copy = Instantiate(*templ);
    // The template itself is detached and cannot be found by the scene, so this can be nothing but
    // the copy.
    EXPECT_EQ(Scene::Instance().Find("thing"), copy.get());
    EXPECT_TRUE(copy->ActiveInHierarchy());
}

TEST(NodeTree, HandlesLapseWhenTheNodeIsDestroyed) {
    auto root = BuildTree();
    Node* icon = root->Find("panel/icon");
    std::weak_ptr<Node> weakIcon = icon->Weak();
    std::weak_ptr<Node> weakGlow = root->Find("panel/icon/glow")->Weak();
    std::weak_ptr<Image> weakImage = WeakOf(icon->AddComponent<Image>());
    NodeRef ref(icon);
    // Outside a frame the memory goes at once: the node, its child glow and its Image have all
    // expired on return.
    Destroy(icon);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_TRUE(weakIcon.expired());
    EXPECT_TRUE(weakGlow.expired());
    EXPECT_TRUE(weakImage.expired());
    EXPECT_EQ(root->Find("panel/icon"), nullptr);
    // label is the one child left.
    EXPECT_EQ(root->Find("panel")->ChildCount(), 1u);
    Destroy(static_cast<Node*>(nullptr));  // harmless
}

TEST(NodeTree, AHeldDestroyedNodeIsInertAndReportsDestroyed) {
    auto root = BuildTree();
    // Keeps the object alive after Destroy, which takes it out of the tree but cannot free it
    // while this reference exists.
    std::shared_ptr<Node> held = root->Find("footer")->shared_from_this();
    Destroy(held.get());
    EXPECT_TRUE(held->IsDestroyed());
    EXPECT_FALSE(held->ActiveInHierarchy());
    EXPECT_EQ(held->Parent(), nullptr);
    log::Capture capture;
    // A destroyed node cannot be put back into a tree: the call changes nothing and logs one line.
    held->SetParent(root.get());
    EXPECT_EQ(held->Parent(), nullptr);
    EXPECT_EQ(capture.Count(), 1u);
    Destroy(held.get());  // twice is harmless
}

TEST(NodeTree, DestroyingTheParentOfAHeldChildLeavesNoDanglingParent) {
    auto root = BuildTree();
    std::shared_ptr<Node> label = root->Find("panel/label")->shared_from_this();
    Destroy(root->Find("panel"));
    EXPECT_TRUE(label->IsDestroyed());
    EXPECT_EQ(label->Parent(), nullptr);
    // The parent link was cleared with the panel, so the path shrinks to the node's own name.
    EXPECT_EQ(label->Path(), "label");
}

TEST(NodeTree, ComponentsAreFoundInChildrenSkippingInactiveOnes) {
    auto root = BuildTree();
    auto* glowImage = root->Find("panel/icon/glow")->AddComponent<Image>();
    auto* footerImage = root->Find("footer")->AddComponent<Image>();
    // The search goes depth first: glow lies deeper than footer but comes earlier, because panel
    // is the first child.
    EXPECT_EQ(root->GetComponentInChildren<Image>(), glowImage);
    // Hides the whole branch from the default search, though glow's own flag is still on; passing
    // true brings it back.
    root->Find("panel")->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Image>(), footerImage);
    EXPECT_EQ(root->GetComponentInChildren<Image>(true), glowImage);
    EXPECT_EQ(root->GetComponentsInChildren<Graphic>(true).size(), 2u);
    // The upward search begins at the node itself, and glow being inactive in the hierarchy does
    // not stop it.
    EXPECT_EQ(root->Find("panel/icon/glow")->GetComponentInParent<Image>(), glowImage);
}

TEST(NodeTree, RemovingAComponentRunsItsHooksAndDropsIt) {
    Journal j;
    auto node = Node::Create("n");
    auto* r = node->AddComponent<Recorder>(&j, "r");
    std::weak_ptr<Recorder> weak = WeakOf(r);
    j.clear();
    // This overload takes a component: its hooks run and it is freed, while the node stays.
    Destroy(r);
    EXPECT_EQ(j, (Journal{"r:OnDisable", "r:OnDestroy"}));
    EXPECT_EQ(node->GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(weak.expired());
}

}  // namespace
}  // namespace bb::test
