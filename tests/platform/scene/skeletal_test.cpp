// The skeletal player stand-in: clips on tracks, completion notices, clearing.
#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/scene/skeletal.h"
#include "recorder.h"

namespace bb::test {
namespace {

// The caller's pointer owns the node; the returned component is valid only while that node lives.
// At 60 frames a second "start" lasts 30 frames and "idle" 15.
Skeletal* MakeSkeleton(std::shared_ptr<Node>& node) {
    node = Node::Create("tx_redbagfly");
    auto* s = node->AddComponent<Skeletal>();
    s->AddClip({"start", 0.5f});
    s->AddClip({"idle", 0.25f});
    return s;
}

TEST(Skeletal, SinglePlayCompletesOnceAtItsDurationAndHolds) {
    std::shared_ptr<Node> node;
    auto* s = MakeSkeleton(node);
    int completions = 0;
    auto entry = s->SetAnimation(0, "start", false);
    ASSERT_NE(entry, nullptr);
    entry->SetOnComplete([&](TrackEntry&) { ++completions; });
    // One frame short of 0.5 s, so a completion that fires early is caught here.
    RunFrames(29);
    EXPECT_EQ(completions, 0);
    RunFrames(1);
    EXPECT_EQ(completions, 1);
    RunFrames(60);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(s->CurrentAnimation(0), "start");
    // The time stays at the clip's end after 60 more frames instead of running on or wrapping.
    EXPECT_NEAR(s->CurrentTime(0), 0.5f, 1e-5);
}

TEST(Skeletal, LoopCompletesEveryCycleAndACallbackMayStopListening) {
    std::shared_ptr<Node> node;
    auto* s = MakeSkeleton(node);
    int every = 0;
    int once = 0;
    auto looping = s->SetAnimation(1, "idle", true);
    looping->SetOnComplete([&](TrackEntry& e) {
        ++every;
        if (every == 1) {
            ++once;
        }
    });
    RunFrames(60);  // four cycles of 0.25 s
    EXPECT_EQ(every, 4);
    EXPECT_EQ(once, 1);
    // A listener that removes itself from inside its own call.
    int selfRemoved = 0;
    looping->SetOnComplete([&](TrackEntry& e) {
        // Counted first, because the next call replaces the very function that is running; the
        // captures are not touched after it.
        ++selfRemoved;
        e.SetOnComplete(nullptr);
    });
    RunFrames(60);
    EXPECT_EQ(selfRemoved, 1);
}

TEST(Skeletal, ReplacedOrClearedEntriesNeverComplete) {
    std::shared_ptr<Node> node;
    auto* s = MakeSkeleton(node);
    int completions = 0;
    auto first = s->SetAnimation(0, "start", false);
    first->SetOnComplete([&](TrackEntry&) { ++completions; });
    // A third of the way through "start", so its completion is still pending when it is replaced.
    RunFrames(10);
    auto second = s->SetAnimation(0, "idle", false);
    EXPECT_FALSE(first->IsCurrent());
    RunFrames(60);
    EXPECT_EQ(completions, 0);
    // "idle" ended 15 frames into the last run, so a listener added now has missed the completion
    // and must not be called for it.
    second->SetOnComplete([&](TrackEntry&) { ++completions; });
    // A mix-out of 0.2 s takes 12 frames: the track has no current animation at once, yet its
    // state stays listed until the mix ends.
    s->ClearTrack(0, 0.2f);
    EXPECT_EQ(s->CurrentAnimation(0), "");
    ASSERT_EQ(s->TrackStates().size(), 1u);  // mixing out
    EXPECT_EQ(s->TrackStates()[0].animation, "idle");
    RunFrames(30);
    EXPECT_TRUE(s->TrackStates().empty());
    EXPECT_EQ(completions, 0);
}

TEST(Skeletal, UnknownClipLogsAndLeavesTheTrackAlone) {
    std::shared_ptr<Node> node;
    auto* s = MakeSkeleton(node);
    // Set before the capture starts, so the count below covers only the failing call.
    s->SetAnimation(0, "idle", true);
    log::Capture capture;
    EXPECT_EQ(s->SetAnimation(0, "missing", false), nullptr);
    EXPECT_EQ(capture.Count(), 1u);
    EXPECT_EQ(s->CurrentAnimation(0), "idle");
}

TEST(Skeletal, InactiveNodePausesPlayback) {
    std::shared_ptr<Node> node;
    auto* s = MakeSkeleton(node);
    int completions = 0;
    s->SetAnimation(0, "start", false)->SetOnComplete([&](TrackEntry&) { ++completions; });
    RunFrames(15);
    node->SetActive(false);
    // Twice the clip's length, yet none of it counts: 15 active frames before and 15 after make up
    // the 30 needed.
    RunFrames(60);
    EXPECT_EQ(completions, 0);
    node->SetActive(true);
    RunFrames(15);
    EXPECT_EQ(completions, 1);
}

TEST(Skeletal, CompletionCallbackMayDestroyTheNode) {
    std::shared_ptr<Node> node;
    auto* s = MakeSkeleton(node);
    std::weak_ptr<Node> weak = node;
    Node* raw = node.get();
    // Drops the test's own reference. The component is still used below, so the scene has to keep
    // the node alive until Destroy.
    node.reset();
    s->SetAnimation(0, "idle", true)->SetOnComplete([raw](TrackEntry&) { Destroy(raw); });
    // This track ends on the same frame as track 0, so the player has more work at hand when the
    // callback destroys its node.
    s->SetAnimation(1, "idle", true);
    RunFrames(20);
    EXPECT_TRUE(weak.expired());
}

}  // namespace
}  // namespace bb::test
