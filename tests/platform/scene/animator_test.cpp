// The animator stand-in: a popup-style machine with "Open" and "Close" triggers whose clips
// scale the node and fire "open_end" / "close_end".
#include <gtest/gtest.h>

#include "platform/loop/clock.h"
#include "platform/scene/animator.h"
#include "platform/scene/canvas_group.h"
#include "platform/scene/scene.h"
#include "platform/scene/version.h"
#include "recorder.h"

namespace bb::test {
namespace {

// In seconds; at 60 frames a second this is 30 frames, and the frame counts in the tests below
// depend on it.
constexpr float kOpenLength = 0.5f;

// Idle comes first because the first state added is the one the machine starts in. Close has no
// way out except its own trigger, so a closed popup stays there.
Animator* AddPopupAnimator(Node& node) {
    auto* animator = node.AddComponent<Animator>();
    AnimState idle{"Idle", {"idle", 0, false, {}, {}}};
    // The events are listed out of time order on purpose of the checks below, which expect
    // "sparkle" (0.1 s) before "open_end" (0.5 s). Alpha reaches 1 at half the clip and must hold
    // there while the scale goes on growing.
    AnimState open{"Open",
                   {"open",
                    kOpenLength,
                    false,
                    {{"", AnimProperty::Scale, {{0, 0}, {kOpenLength, 1}}},
                     {"", AnimProperty::GroupAlpha, {{0, 0}, {0.25f, 1}}}},
                    {{kOpenLength, "open_end"}, {0.1f, "sparkle"}}}};
    AnimState shown{"Shown", {"shown", 1, true, {}, {}}};
    AnimState close{"Close",
                    {"close",
                     0.25f,
                     false,
                     {{"", AnimProperty::Scale, {{0, 1}, {0.25f, 0}}}},
                     {{0.25f, "close_end"}}}};
    animator->AddState(idle);
    animator->AddState(open);
    animator->AddState(shown);
    animator->AddState(close);
    animator->AddTransition({"Idle", "Open", "Open"});
    // An empty trigger means the transition is taken when the clip has ended; an empty source
    // state, as in the next one, means it can be taken from any state.
    animator->AddTransition({"Open", "Shown", ""});
    animator->AddTransition({"", "Close", "Close"});
    return animator;
}

struct Popup {
    std::shared_ptr<Node> node;
    Animator* animator;
    Journal events;
};

// The scene and the clock outlive a case: a popup left in the scene would keep firing into its
// freed journal in the next case, and a time scale would change every later frame count.
class AnimatorTest : public ::testing::Test {
  protected:
    void SetUp() override { Fresh(); }
    void TearDown() override { Fresh(); }

    // Outlives the scene's clearing, which a Recorder notes into.
    Journal hooks;

  private:
    static void Fresh() {
        Scene::Instance().Clear();
        Clock::Instance().SetTimeScale(1);
    }
};

// The popup lives on the heap because the listener keeps its raw address: returning a Popup by
// value could move it and leave the listener writing to the old place.
std::unique_ptr<Popup> MakePopup() {
    auto popup = std::make_unique<Popup>();
    popup->node = Node::Create("popup");
    // The open clip drives GroupAlpha, and the tests read that alpha back from this component.
    popup->node->AddComponent<CanvasGroup>();
    popup->animator = AddPopupAnimator(*popup->node);
    popup->animator->AddEventListener(
        [p = popup.get()](const std::string& name) { p->events.push_back(name); });
    return popup;
}

TEST_F(AnimatorTest, OpenTriggerPlaysTheClipAndFiresOpenEndOnceAtItsEnd) {
    auto p = MakePopup();
    p->animator->SetTrigger("Open");
    RunFrames(1);
    EXPECT_EQ(p->animator->CurrentState(), "Open");
    EXPECT_FALSE(p->animator->IsTriggerSet("Open"));
    // The frame that enters a state samples its clip at time 0, so the scale is the first key.
    // This is why the frame counts below have one extra frame for entering.
    EXPECT_EQ(p->node->LocalScale(), (Vec3{0, 0, 0}));
    // 0.5 s at 1/60 s: the event fires on the 30th frame after the state was entered.
    RunFrames(29);
    EXPECT_EQ(p->events, (Journal{"sparkle"}));
    RunFrames(1);
    EXPECT_EQ(p->events, (Journal{"sparkle", "open_end"}));
    EXPECT_NEAR(p->node->LocalScale().x, 1, 1e-5);
    EXPECT_EQ(p->node->GetComponent<CanvasGroup>()->Alpha(), 1);
    EXPECT_EQ(p->animator->CurrentState(), "Shown");  // exit transition after the clip
    // Two full cycles of the looping Shown clip, enough to reveal an "open_end" that fires again.
    RunFrames(120);
    EXPECT_EQ(p->events, (Journal{"sparkle", "open_end"}));
}

TEST_F(AnimatorTest, ClipSamplesInterpolateBetweenKeys) {
    auto p = MakePopup();
    p->animator->SetTrigger("Open");
    RunFrames(1 + 15);  // 0.25 s into the clip
    EXPECT_NEAR(p->node->LocalScale().y, 0.5f, 1e-4);
    EXPECT_NEAR(p->node->GetComponent<CanvasGroup>()->Alpha(), 1, 1e-4);
}

TEST_F(AnimatorTest, ATriggerStaysSetUntilATransitionUsesIt) {
    auto p = MakePopup();
    // No transition names this trigger, so running frames cannot use it up and only ResetTrigger
    // clears it.
    p->animator->SetTrigger("Unused");
    RunFrames(5);
    EXPECT_TRUE(p->animator->IsTriggerSet("Unused"));
    p->animator->ResetTrigger("Unused");
    EXPECT_FALSE(p->animator->IsTriggerSet("Unused"));
    EXPECT_EQ(p->animator->CurrentState(), "Idle");
}

TEST_F(AnimatorTest, CloseFromAnyStateFiresCloseEndAndTheListenerMayDestroyTheNode) {
    auto p = MakePopup();
    std::weak_ptr<Node> weak = p->node;
    Node* raw = p->node.get();
    // Gives up the test's own reference, so that the weak pointer can show whether Destroy really
    // freed the node.
    p->node.reset();
    bool destroyed = false;
    p->animator->AddEventListener([&](const std::string& name) {
        if (name == "close_end") {
            destroyed = true;
            Destroy(raw);
        }
    });
    p->animator->SetTrigger("Open");
    RunFrames(10);
    // Ten frames put Open at 9 / 60 = 0.15 s, so Close interrupts it midway. One frame then enters
    // Close and 15 more play its 0.25 s.
    p->animator->SetTrigger("Close");
    RunFrames(1 + 15);
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(weak.expired());
    // The journal belongs to the Popup and not to the node, so it can still be read after the node
    // has gone.
    EXPECT_EQ(p->events.back(), "close_end");
}

TEST_F(AnimatorTest, InactiveNodeFiresNothingAndRestartsFromTheDefaultState) {
    auto p = MakePopup();
    p->animator->SetTrigger("Open");
    RunFrames(10);
    p->node->SetActive(false);
    RunFrames(60);
    EXPECT_EQ(p->events, (Journal{"sparkle"}));
    p->animator->SetTrigger("Open");  // dropped while inactive
    p->node->SetActive(true);
    EXPECT_FALSE(p->animator->IsTriggerSet("Open"));
    // Long enough for a whole Open clip: had the old clip resumed or the dropped trigger survived,
    // "open_end" would appear in the journal.
    RunFrames(60);
    EXPECT_EQ(p->animator->CurrentState(), "Idle");
    EXPECT_EQ(p->events, (Journal{"sparkle"}));
}

TEST_F(AnimatorTest, EventsReachBehavioursOnTheSameNode) {
    auto p = MakePopup();
    p->node->AddComponent<Recorder>(&hooks, "binder");
    hooks.clear();
    p->animator->SetTrigger("Open");
    RunFrames(31);
    Journal events;
    // Keeps just the event lines, so the check does not depend on what else the recorder notes
    // while frames run.
    for (const auto& line : hooks) {
        if (line.find(":event ") != std::string::npos) {
            events.push_back(line);
        }
    }
    EXPECT_EQ(events, (Journal{"binder:event sparkle", "binder:event open_end"}));
}

TEST_F(AnimatorTest, LoopingClipFiresItsEventsEveryCycle) {
    auto node = Node::Create("spinner");
    auto* animator = node->AddComponent<Animator>();
    animator->AddState({"Spin", {"spin", 0.5f, true, {}, {{0, "tick"}, {0.25f, "half"}}}});
    int ticks = 0;
    int halves = 0;
    animator->AddEventListener(
        [&](const std::string& name) { (name == "tick" ? ticks : halves)++; });
    RunFrames(1 + 60);  // entered, then exactly two cycles
    // "tick" sits at time 0, so it fires on entry, at 0.5 s and again at 1 s as the third cycle
    // begins. "half" fires at 0.25 s and 0.75 s.
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(halves, 2);
}

TEST_F(AnimatorTest, AnimationRunsOnScaledTime) {
    auto p = MakePopup();
    p->animator->SetTrigger("Open");
    RunFrames(1);
    // Stopped after the entering frame, the clip stays at time 0 and never reaches "sparkle" at
    // 0.1 s.
    Clock::Instance().SetTimeScale(0);
    RunFrames(100);
    EXPECT_TRUE(p->events.empty());
    Clock::Instance().SetTimeScale(2);
    // At double speed 15 frames cover 15 * 2 / 60 = 0.5 s, the whole clip. No extra frame is
    // needed, as Open was entered before the stop.
    RunFrames(15);
    EXPECT_EQ(p->events, (Journal{"sparkle", "open_end"}));
}

TEST_F(AnimatorTest, AHeldFinalPoseLeavesTheSceneUnchanged) {
    auto node = Node::Create("badge");
    auto* animator = node->AddComponent<Animator>();
    animator->AddState(
        {"Pop", {"pop", 0.1f, false, {{"", AnimProperty::Scale, {{0, 0}, {0.1f, 1}}}}, {}}});
    // One frame enters the state and six play the 0.1 s clip, so the pose is already held when the
    // version is read. Holding it must not count as a change to the scene.
    RunFrames(10);
    EXPECT_EQ(node->LocalScale(), (Vec3{1, 1, 1}));
    const auto version = SceneVersion();
    RunFrames(10);
    EXPECT_EQ(SceneVersion(), version);  // a windowed loop may skip drawing
}

TEST_F(AnimatorTest, InstancedAnimatorStartsFresh) {
    auto p = MakePopup();
    p->animator->SetTrigger("Open");
    RunFrames(5);
    auto copy = Instantiate(*p->node);
    auto* animator = copy->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->States().size(), 4u);
    // The copy takes over the four states but not the original's progress through Open: it has no
    // current state until its first frame puts it in Idle.
    EXPECT_EQ(animator->CurrentState(), "");
    RunFrames(1);
    EXPECT_EQ(animator->CurrentState(), "Idle");
}

}  // namespace
}  // namespace bb::test
