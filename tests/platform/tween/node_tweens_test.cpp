/*
 * Runs the tween helpers for nodes and their components through the real frame loop and reads the
 * animated properties back. A helper call registers a tween and returns a handle; nothing moves
 * until the loop is stepped. The later tests cover lifetime: which object a kill by target finds,
 * and what happens to tweens whose node is deactivated, destroyed or null. The loop is a
 * process-wide singleton shared by the tests.
 */
#include "platform/tween/node_tweens.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/log/log.h"
#include "platform/loop/frame_loop.h"
#include "platform/scene/canvas_group.h"
#include "platform/scene/graphic.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/scene/text.h"

namespace bb {
namespace {

// Runs separate frames of the same length, so 0.1 with two frames finishes a 0.2 s tween in two
// updates.
void Step(double seconds, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
        FrameLoop::Instance().Step(seconds);
    }
}

void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
    EXPECT_NEAR(actual.z, expected.z, 1e-3);
}

TEST(NodeTweens, MoveIsWorldAndLocalMoveIsLocal) {
    auto parent = Node::Create("parent");
    parent->SetLocalPosition({100, 0, 0});
    auto world = Node::Create("world", parent.get());
    auto local = Node::Create("local", parent.get());
    // The parent sits at x = 100, so this node starts at world (100, 0, 0) and is at (50, 25, 0)
    // halfway. Ending at world x = 0 means a local x of -100.
    Move(world.get(), {0, 50, 0}, 0.2f).SetEase(Ease::Linear);
    LocalMove(local.get(), {0, 50, 0}, 0.2f).SetEase(Ease::Linear);
    Step(0.1);
    ExpectNear(world->WorldPosition(), {50, 25, 0});
    Step(0.1);
    ExpectNear(world->WorldPosition(), {0, 50, 0});
    ExpectNear(world->LocalPosition(), {-100, 50, 0});
    ExpectNear(local->LocalPosition(), {0, 50, 0});
}

TEST(NodeTweens, AnchorMoveScaleAndRotate) {
    auto node = Node::Create("n");
    AnchorMove(node.get(), {10, -20}, 0.2f);
    Scale(node.get(), 2.0f, 0.2f);
    // 922.5 is two full turns plus 202.5. This mode stores the value unwrapped, so the check below
    // sees 922.5 itself.
    RotateBeyond360(node.get(), {0, 0, 922.5f}, 0.2f);
    Step(0.1, 2);
    EXPECT_EQ(node->AnchoredPosition(), (Vec2{10, -20}));
    ExpectNear(node->LocalScale(), {2, 2, 2});
    EXPECT_FLOAT_EQ(node->LocalRotation().z, 922.5f);

    Rotate(node.get(), {0, 0, 0}, 0.2f);  // from 202.5 (922.5 read in [0, 360)) the short way
    Step(0.1, 2);
    // Going up from 202.5 takes 157.5 degrees and going down takes 202.5, so the tween ends at 360
    // and is not wrapped back to 0.
    EXPECT_NEAR(node->LocalRotation().z, 360.0f, 1e-3);
}

TEST(NodeTweens, FadeFillAndColourTheirComponents) {
    auto node = Node::Create("n");
    auto* image = node->AddComponent<Image>();
    auto* text = node->AddComponent<Text>();
    auto* group = node->AddComponent<CanvasGroup>();
    Fade(image, 0.0f, 0.2f).SetEase(Ease::Linear);
    Fade(text, 0.5f, 0.2f).SetEase(Ease::Linear);
    Fade(group, 0.0f, 0.2f).SetEase(Ease::Linear);
    // The fill has to be 0 before the first step, because the tween starts from the value it
    // finds: 0 to 1 is 0.5 halfway.
    image->SetFillAmount(0);
    Fill(image, 1.0f, 0.2f).SetEase(Ease::Linear);
    Step(0.1);
    EXPECT_NEAR(image->Alpha(), 0.5f, 1e-5);
    EXPECT_NEAR(text->Alpha(), 0.75f, 1e-5);
    EXPECT_NEAR(group->Alpha(), 0.5f, 1e-5);
    EXPECT_NEAR(image->FillAmount(), 0.5f, 1e-5);
    // The fade of this image is still running and also affects its alpha, so red is the channel to
    // check: 1 to 0 gives 0.5 halfway.
    ColorTo(image, Color{0, 0, 0, 1}, 0.2f).SetEase(Ease::Linear);
    Step(0.1);
    EXPECT_NEAR(image->GetColor().r, 0.5f, 1e-5);
}

TEST(NodeTweens, TargetIsTheAnimatedObject) {
    auto node = Node::Create("n");
    auto* image = node->AddComponent<Image>();
    Move(node.get(), {1, 1, 0}, 1.0f);
    Scale(node.get(), 3.0f, 1.0f);
    Fade(image, 0.0f, 1.0f);
    // Node helpers use the node as target and component helpers use the component. Were the fade
    // filed under the node, this would return 3 and the next call 0.
    EXPECT_EQ(KillTweensOf(node.get()), 2);
    EXPECT_EQ(KillTweensOf(image), 1);
}

TEST(NodeTweens, DeactivatingTheNodeDoesNotStopItsTweens) {
    auto node = Node::Create("n");
    TweenHandle h = LocalMove(node.get(), {10, 0, 0}, 0.2f);
    node->SetActive(false);
    // The node stays inactive for both steps and the tween must still reach its end.
    Step(0.1, 2);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FLOAT_EQ(node->LocalPosition().x, 10);
}

TEST(NodeTweens, DestroyedNodeKillsItsTweensSafely) {
    std::weak_ptr<Node> weak;
    TweenHandle move, fade;
    int completes = 0;
    {
        auto node = Node::Create("doomed");
        weak = node;
        auto* image = node->AddComponent<Image>();
        // Both handles outlive the block, so they can be asked about their tweens after the node
        // is gone. A tween ended by destruction must not report completion.
        move = LocalMove(node.get(), {10, 0, 0}, 1.0f).OnComplete([&] { ++completes; });
        fade = Fade(image, 0.0f, 1.0f).OnComplete([&] { ++completes; });
        Step(0.1);
        Destroy(node.get());
    }
    Step(0.1, 20);  // ASan reports any write to the released node
    EXPECT_TRUE(weak.expired());
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(completes, 0);
}

TEST(NodeTweens, NodeDestroyedEarlierInTheSamePassIsNotWritten) {
    auto node = Node::Create("doomed");  // this reference keeps the destroyed node readable
    std::weak_ptr<Node> weak = node;
    // This tween is created first and so runs first in the pass, destroying the node just before
    // the move would write to it. It captures a weak pointer because a shared one would keep the
    // node alive after the reset below.
    To<float>([] { return 0.0f; },
              [weak](float) {
                  if (auto n = weak.lock()) {
                      Destroy(n.get());
                  }
              },
              1.0f, 1.0f);
    TweenHandle h = LocalMove(node.get(), {10, 0, 0}, 1.0f);
    Step(0.1, 3);
    EXPECT_TRUE(node->IsDestroyed());
    EXPECT_EQ(node->LocalPosition().x, 0);
    node.reset();
    Step(0.1);
    EXPECT_FALSE(h.IsActive());
}

TEST(NodeTweens, NullObjectsLogAndGiveEmptyHandles) {
    log::Capture capture;
    EXPECT_FALSE(Move(nullptr, {}, 1.0f).IsActive());
    EXPECT_FALSE(Rotate(nullptr, {}, 1.0f).IsActive());
    // Fade is overloaded for graphics and canvas groups, so a bare nullptr would not select one;
    // the cast does.
    EXPECT_FALSE(Fade(static_cast<Graphic*>(nullptr), 0.0f, 1.0f).IsActive());
    EXPECT_EQ(capture.Count(), 3u);
}

}  // namespace
}  // namespace bb
