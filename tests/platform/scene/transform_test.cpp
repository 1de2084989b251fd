// Rect transform: anchored and local positions, stretched sizes, world positions and the
// world matrix through scaled, rotated and anchored parents.
#include <gtest/gtest.h>

#include "platform/scene/node.h"

namespace bb::test {
namespace {

// Defaults describe a centred 100 by 100 box with no turn and unit scale, so a case names just
// what differs. Designated initialisers must follow the order of these fields.
struct Placement {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 size{100, 100};
    Vec2 anchored{};
    Vec3 scale{1, 1, 1};
    float angle = 0;
};

void Apply(Node& n, const Placement& p) {
    n.SetAnchors(p.anchorMin, p.anchorMax);
    n.SetPivot(p.pivot);
    n.SetSizeDelta(p.size);
    n.SetAnchoredPosition(p.anchored);
    n.SetLocalScale(p.scale);
    // The angle is in degrees about z, and positive turns go anticlockwise.
    n.SetLocalRotation({0, 0, p.angle});
}

// One parent and one child. The child's pivot is scaled, then turned, then moved by the parent:
// (10, 20) doubled is (20, 40), turned by 180 is (-20, -40), and moved by (5, 5) is (-15, -35).
struct WorldCase {
    const char* name;
    Placement parent;
    Placement child;
    Vec2 world;  // expected world position of the child's pivot
};

// The parent root sits at the origin (its anchored position is its local position).
const WorldCase kWorldCases[] = {
    {"centred", {}, {.anchored = {10, 20}}, {10, 20}},
    {"parent scaled",
     {.anchored = {100, 0}, .scale = {2, 3, 1}},
     {.anchored = {10, 20}},
     {120, 60}},
    {"parent turned 90", {.angle = 90}, {.anchored = {10, 0}}, {0, 10}},
    {"parent turned and scaled",
     {.anchored = {5, 5}, .scale = {2, 2, 1}, .angle = 180},
     {.anchored = {10, 20}},
     {-15, -35}},
    {"child anchored top-right",
     {.size = {400, 200}},
     {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .anchored = {-10, -10}},
     {190, 90}},
    {"parent pivot bottom-left",
     {.pivot = {0, 0}, .size = {400, 200}},
     {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .anchored = {30, 40}},
     {30, 40}},
    {"stretched child, pivot bottom",
     {.size = {400, 200}},
     {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .pivot = {0.5f, 0}, .size = {0, 0}},
     {0, -100}},
};

TEST(Transform, WorldPositionThroughParents) {
    for (const auto& c : kWorldCases) {
        SCOPED_TRACE(c.name);
        auto parent = Node::Create("parent");
        Apply(*parent, c.parent);
        // The returned owner is dropped at the end of this statement; the parent keeps the child
        // alive.
        Node* child = Node::Create("child", parent.get()).get();
        Apply(*child, c.child);
        const Vec3 world = child->WorldPosition();
        EXPECT_NEAR(world.x, c.world.x, 1e-3);
        EXPECT_NEAR(world.y, c.world.y, 1e-3);
        // The pivot is the origin of a node's own space, so mapping (0, 0) through the matrix must
        // agree with WorldPosition.
        const Vec2 viaMatrix = child->WorldMatrix().Apply({0, 0});
        EXPECT_NEAR(viaMatrix.x, c.world.x, 1e-3);
        EXPECT_NEAR(viaMatrix.y, c.world.y, 1e-3);
        // Writing the world position back lands on the same local values.
        const Vec2 anchored = child->AnchoredPosition();
        // Runs the conversion backwards through the parent, which checks that the scale, turn and
        // anchor offset are undone as well as applied.
        child->SetWorldPosition(world);
        EXPECT_NEAR(child->AnchoredPosition().x, anchored.x, 1e-3);
        EXPECT_NEAR(child->AnchoredPosition().y, anchored.y, 1e-3);
    }
}

TEST(Transform, LocalAndAnchoredPositionAreTwoViewsOfOneValue) {
    auto parent = Node::Create("parent");
    parent->SetSizeDelta({400, 200});
    Node* child = Node::Create("child", parent.get()).get();
    child->SetAnchors({0, 1}, {0, 1});  // top-left corner of the parent
    child->SetAnchoredPosition({50, -20});
    // The corner lies at (-200, 100) from the parent's centre, and adding (50, -20) gives (-150,
    // 80).
    EXPECT_EQ(child->LocalPosition(), (Vec3{-150, 80, 0}));
    child->SetLocalPosition({0, 0, 5});
    // The same sum the other way: (0, 0) minus (-200, 100). Depth has no part in the anchored
    // position.
    EXPECT_EQ(child->AnchoredPosition(), (Vec2{200, -100}));
    // Resizing the parent moves an anchored child with its corner.
    parent->SetSizeDelta({600, 200});
    // The anchored position is what stays fixed: the corner moves to (-300, 100), and adding (200,
    // -100) gives (-100, 0). The depth of 5 survives.
    EXPECT_EQ(child->LocalPosition(), (Vec3{-100, 0, 5}));
}

TEST(Transform, StretchedSizeFollowsTheParent) {
    auto parent = Node::Create("parent");
    parent->SetSizeDelta({1080, 1920});
    Node* band = Node::Create("band", parent.get()).get();
    // Spans the parent's full width but is pinned to its top edge, so the size delta is added to
    // 1080 across and to 0 down.
    band->SetAnchors({0, 1}, {1, 1});
    band->SetSizeDelta({-40, 80});
    EXPECT_EQ(band->Size(), (Vec2{1040, 80}));
    band->SetSize({1000, 100});
    // SetSize stores the difference from the anchored span: 1000 - 1080 = -80, while the height
    // has no span to subtract.
    EXPECT_EQ(band->SizeDelta(), (Vec2{-80, 100}));
    EXPECT_EQ(band->LocalRect(), (Rect{-500, -50, 1000, 100}));
}

TEST(Transform, CornersAndHitTestingFollowRotationAndScale) {
    auto root = Node::Create("root");
    root->SetLocalPosition({100, 100, 0});
    root->SetLocalScale({2, 2, 1});
    Node* box = Node::Create("box", root.get()).get();
    box->SetSizeDelta({20, 10});
    box->SetPivot({0, 0});
    box->SetLocalRotation({0, 0, 90});
    Vec2 corners[4];
    box->WorldCorners(corners);
    // Local (0,0) (0,10) (20,10) (20,0), turned 90 degrees, doubled, moved by (100, 100).
    const Vec2 expected[4] = {{100, 100}, {80, 100}, {80, 140}, {100, 140}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(corners[i].x, expected[i].x, 1e-3) << i;
        EXPECT_NEAR(corners[i].y, expected[i].y, 1e-3) << i;
    }
    // Undoing the move, scale and turn takes (90, 120) to (10, 5), inside the 20 by 10 box; (110,
    // 120) becomes (10, -5), just outside.
    EXPECT_TRUE(box->ContainsWorldPoint({90, 120}));
    EXPECT_FALSE(box->ContainsWorldPoint({110, 120}));
    box->SetLocalScale({0, 0, 0});
    // The point is the pivot itself, which would lie on the box's corner at any other scale; a
    // zero scale cannot be inverted.
    EXPECT_FALSE(box->ContainsWorldPoint({100, 100}));  // degenerate: nothing is hit
}

TEST(Transform, YawOfHalfATurnMirrorsHorizontally) {
    auto root = Node::Create("root");
    Node* child = Node::Create("child", root.get()).get();
    root->SetLocalRotation({0, 180, 0});
    child->SetLocalPosition({30, 10, 0});
    // Half a turn about y negates x and leaves y alone, which is how a node is flipped without a
    // negative scale.
    EXPECT_NEAR(child->WorldPosition().x, -30, 1e-3);
    EXPECT_NEAR(child->WorldPosition().y, 10, 1e-3);
}

}  // namespace
}  // namespace bb::test
