// Behaviour life hooks, inherited activity, routines owned by behaviours, and safety when
// hooks change the tree while the scene iterates.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/log/log.h"
#include "platform/loop/routine.h"
#include "platform/scene/scene.h"
#include "recorder.h"

namespace bb::test {
namespace {

// Checks when behaviour hooks run, how activity passes down the tree, and what happens to routines
// and memory when nodes are switched off or destroyed, even from inside a hook. Recorder writes
// its hooks to a Journal, and its on... callbacks let a test change the tree in the middle of a
// pass. Activation and destruction call their hooks at once, while Start, Update and LateUpdate
// wait for RunFrames. CountFrames is the endless routine that several tests start: it counts once
// on start and once per frame, so its counter shows exactly when it stopped.
Routine CountFrames(int* counter) {
    for (;;) {
        ++*counter;
        co_await WaitNextFrame();
    }
}

TEST(Lifecycle, HooksRunInOrderThroughAWholeLife) {
    Journal j;
    auto node = Node::Create("n");
    node->AddComponent<Recorder>(&j, "r");
    RunFrames(1);
    // Both calls run their hooks at once, outside a frame. The second OnEnable is not followed by
    // another Start, which comes once in a life.
    node->SetActive(false);
    node->SetActive(true);
    RunFrames(1);
    Destroy(node.get());
    EXPECT_EQ(j, (Journal{"r:OnCreate", "r:OnEnable", "r:Start", "r:Update", "r:LateUpdate",
                          "r:OnDisable", "r:OnEnable", "r:Update", "r:LateUpdate", "r:OnDisable",
                          "r:OnDestroy"}));
}

// Each step toggles one node of root/a/b; expected: activity in the hierarchy of root, a, b
// and the hooks the step caused.
struct ActivityStep {
    const char* node;
    bool active;
    bool root, a, b;
    Journal hooks;
};

TEST(Lifecycle, ActivityIsInheritedAndHooksRunParentFirst) {
    Journal j;
    auto root = Node::Create("root");
    Node* a = Node::Create("a", root.get()).get();
    Node* b = Node::Create("b", a).get();
    root->AddComponent<Recorder>(&j, "root");
    a->AddComponent<Recorder>(&j, "a");
    b->AddComponent<Recorder>(&j, "b");
    // Drops the creation hooks so that the steps are compared with their own hooks alone.
    j.clear();
    // Each step starts from the state the one before left. In the third, root comes back but a was
    // switched off itself in the second, so just root is enabled; b gets its hook only when root,
    // a and b are all on.
    const ActivityStep steps[] = {
        {"root", false, false, false, false, {"root:OnDisable", "a:OnDisable", "b:OnDisable"}},
        {"a", false, false, false, false, {}},
        {"root", true, true, false, false, {"root:OnEnable"}},
        {"b", false, true, false, false, {}},
        {"a", true, true, true, false, {"a:OnEnable"}},
        {"b", true, true, true, true, {"b:OnEnable"}},
        {"a", false, true, false, false, {"a:OnDisable", "b:OnDisable"}},
        {"a", false, true, false, false, {}},
    };
    for (const auto& step : steps) {
        j.clear();
        // Find takes a path relative to root, so b needs "a/b". Building a std::string makes the
        // comparison one of text and not of pointers.
        Node* target = root->Name() == step.node
                           ? root.get()
                           : root->Find(step.node == std::string("a") ? "a" : "a/b");
        target->SetActive(step.active);
        SCOPED_TRACE(std::string(step.node) + (step.active ? " on" : " off"));
        EXPECT_EQ(root->ActiveInHierarchy(), step.root);
        EXPECT_EQ(a->ActiveInHierarchy(), step.a);
        EXPECT_EQ(b->ActiveInHierarchy(), step.b);
        EXPECT_EQ(target->ActiveSelf(), step.active);
        EXPECT_EQ(j, step.hooks);
    }
}

TEST(Lifecycle, BehaviourOnInactiveNodeWaitsForActivation) {
    Journal j;
    auto node = Node::Create("n");
    node->SetActive(false);
    auto* r = node->AddComponent<Recorder>(&j, "r");
    RunFrames(3);
    // Even OnCreate is held back: adding a behaviour to an inactive node calls nothing until the
    // node is activated.
    EXPECT_TRUE(j.empty());
    EXPECT_FALSE(r->HasStarted());
    node->SetActive(true);
    EXPECT_EQ(j, (Journal{"r:OnCreate", "r:OnEnable"}));
    RunFrames(1);
    EXPECT_EQ(j, (Journal{"r:OnCreate", "r:OnEnable", "r:Start", "r:Update", "r:LateUpdate"}));
}

TEST(Lifecycle, DisabledBehaviourIsCreatedButNotStartedUntilEnabled) {
    Journal j;
    auto node = Node::Create("n");
    auto* r = node->AddComponent<Recorder>(&j, "r");
    // OnCreate and OnEnable already ran inside AddComponent. Disabling before the first frame
    // holds back Start, which then comes on the first frame after enabling.
    r->SetEnabled(false);
    RunFrames(2);
    EXPECT_EQ(j, (Journal{"r:OnCreate", "r:OnEnable", "r:OnDisable"}));
    j.clear();
    r->SetEnabled(true);
    RunFrames(1);
    EXPECT_EQ(j, (Journal{"r:OnEnable", "r:Start", "r:Update", "r:LateUpdate"}));
}

TEST(Lifecycle, BehaviourActivatedDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
    Journal j;
    auto first = Node::Create("first");
    auto second = Node::Create("second");
    second->SetActive(false);
    auto* late = second->AddComponent<Recorder>(&j, "late");
    // Has no journal, so j shows the late behaviour alone.
    auto* trigger = first->AddComponent<Recorder>(nullptr, "trigger");
    trigger->onUpdate = [&] { second->SetActive(true); };
    RunFrames(1);
    // Activation inside Update calls OnCreate and OnEnable at once, but the behaviour joins
    // neither the Update nor the LateUpdate of that frame.
    EXPECT_EQ(j, (Journal{"late:OnCreate", "late:OnEnable"}));
    EXPECT_EQ(late->updates, 0);
    RunFrames(1);
    EXPECT_EQ(j, (Journal{"late:OnCreate", "late:OnEnable", "late:Start", "late:Update",
                          "late:LateUpdate"}));
}

TEST(Lifecycle, RoutinesStopWithTheNodeAndNeverResume) {
    auto root = Node::Create("root");
    Node* child = Node::Create("child", root.get()).get();
    auto* r = child->AddComponent<Recorder>();
    int counter = 0;
    RoutineHandle handle = r->StartRoutine(CountFrames(&counter));
    EXPECT_EQ(counter, 1);  // the first step runs inside Start
    RunFrames(2);
    // One step at the start and one in each of the two frames.
    EXPECT_EQ(counter, 3);
    root->SetActive(false);  // an ancestor
    EXPECT_FALSE(handle.IsRunning());
    RunFrames(3);
    // Activation does not revive a stopped routine; the counter stays at 3 and the owner has to
    // start a new one.
    root->SetActive(true);
    RunFrames(3);
    EXPECT_EQ(counter, 3);
    EXPECT_EQ(r->Routines().RunningCount(), 0u);
}

TEST(Lifecycle, StartingARoutineOnAnInactiveBehaviourLogsAndRunsNothing) {
    auto node = Node::Create("n");
    auto* r = node->AddComponent<Recorder>();
    node->SetActive(false);
    // Opened after the set-up so that the one line it counts comes from StartRoutine.
    log::Capture capture;
    int counter = 0;
    RoutineHandle handle = r->StartRoutine(CountFrames(&counter));
    // Not even the first step ran, though on an active behaviour it runs inside StartRoutine.
    EXPECT_EQ(counter, 0);
    EXPECT_FALSE(handle.IsRunning());
    ASSERT_EQ(capture.Count(), 1u);
    EXPECT_EQ(capture.Lines()[0].level, log::Level::Error);
}

TEST(Lifecycle, DestroyingTheNodeStopsItsRoutines) {
    auto node = Node::Create("n");
    auto* r = node->AddComponent<Recorder>();
    int counter = 0;
    RoutineHandle handle = r->StartRoutine(CountFrames(&counter));
    Destroy(node.get());
    node.reset();
    RunFrames(2);
    // The handle can still be asked after the behaviour that owned the routine is gone.
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(counter, 1);
}

// Who destroys whom during the Update pass. The victim comes after the destroyer in update
// order unless noted, so the pass must skip it.
struct DestroyCase {
    const char* name;
    bool destroySelf;
    // The victim's behaviour is created first, so it has already had its Update when the killer
    // runs.
    bool victimFirst;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures; without
// it the struct would be shown as raw bytes.
void PrintTo(const DestroyCase& c, std::ostream* os) {
    *os << c.name;
}

class DestroyDuringUpdate : public ::testing::TestWithParam<DestroyCase> {};

TEST_P(DestroyDuringUpdate, IsSafeAndTheVictimIsNotUpdatedAgain) {
    const DestroyCase& c = GetParam();
    Journal j;
    auto victimNode = Node::Create("victim");
    auto killerNode = Node::Create("killer");
    // Behaviours update in the order they were created.
    Recorder* killer = nullptr;
    // The order of the AddComponent calls decides the update order; the order in which the nodes
    // were made does not.
    if (c.victimFirst) {
        victimNode->AddComponent<Recorder>(&j, "victim");
        killer = killerNode->AddComponent<Recorder>(&j, "killer");
    } else {
        killer = killerNode->AddComponent<Recorder>(&j, "killer");
        victimNode->AddComponent<Recorder>(&j, "victim");
    }
    if (c.destroySelf) {
        // Destroys the node whose behaviour is running this very callback.
        killer->onUpdate = [killer] { Destroy(killer->GetNode()); };
    } else {
        // The victim is gone by the next frame: refer to it through a lapsing handle.
        killer->onUpdate = [victim = NodeRef(victimNode)] { Destroy(victim.Get()); };
    }
    std::weak_ptr<Node> weakVictim = victimNode;
    std::weak_ptr<Node> weakKiller = killerNode;
    // The test gives up its strong references so that the weak ones report what the scene keeps.
    victimNode.reset();
    killerNode.reset();
    j.clear();
    // The second frame shows that nothing comes back. There the killer's handle has lapsed and
    // gives null, which Destroy accepts.
    RunFrames(2);
    if (c.destroySelf) {
        EXPECT_TRUE(weakKiller.expired());
        EXPECT_FALSE(weakVictim.expired());
        EXPECT_EQ(std::count(j.begin(), j.end(), "killer:Update"), 1);
        EXPECT_EQ(std::count(j.begin(), j.end(), "victim:Update"), 2);
    } else {
        EXPECT_TRUE(weakVictim.expired());
        // An earlier victim had its Update in the first frame before it was destroyed; a later one
        // is skipped in that same pass.
        EXPECT_EQ(std::count(j.begin(), j.end(), "victim:Update"), c.victimFirst ? 1 : 0);
        EXPECT_EQ(std::count(j.begin(), j.end(), "victim:OnDestroy"), 1);
        // Holds for both orders: a node destroyed during Update is gone before the LateUpdate
        // pass.
        EXPECT_EQ(std::count(j.begin(), j.end(), "victim:LateUpdate"), 0);
    }
}

// The case name becomes the end of the test name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DestroyDuringUpdate,
                         ::testing::Values(DestroyCase{"Later", false, false},
                                           DestroyCase{"Earlier", false, true},
                                           DestroyCase{"Self", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Lifecycle, HooksThatDestroyAndCreateDuringDestroyAreSafe) {
    Journal j;
    auto root = Node::Create("root");
    Node* a = Node::Create("a", root.get()).get();
    Node* b = Node::Create("b", root.get()).get();
    auto* ra = a->AddComponent<Recorder>(&j, "a");
    b->AddComponent<Recorder>(&j, "b");
    // a's clean-up destroys its sibling and spawns a new root while the subtree goes.
    ra->onDisable = [b] { Destroy(b); };
    ra->onDestroy = [&j] { Node::Create("spawned")->AddComponent<Recorder>(&j, "spawned"); };
    std::weak_ptr<Node> weakRoot = root;
    Destroy(root.get());
    root.reset();
    EXPECT_TRUE(weakRoot.expired());
    // b is reached twice, by a's onDisable and by the teardown of root, but its OnDestroy must run
    // once.
    EXPECT_EQ(std::count(j.begin(), j.end(), "b:OnDestroy"), 1);
    // A root created while another tree is being torn down stays in the scene.
    EXPECT_NE(Scene::Instance().Find("spawned"), nullptr);
    EXPECT_EQ(Scene::Instance().Find("root"), nullptr);
}

TEST(Lifecycle, DestroyInsideAFrameKeepsMemoryUntilThePhaseEnds) {
    auto keeper = Node::Create("keeper");
    auto target = Node::Create("target");
    std::weak_ptr<Node> weak = target;
    NodeRef ref(target.get());
    target.reset();
    // Both flags start at the failing value, so the test also fails if the callback never runs.
    bool expiredInside = true;
    bool refLapsedInside = false;
    auto* r = keeper->AddComponent<Recorder>();
    r->onUpdate = [&] {
        if (Node* t = ref.Get()) {
            Destroy(t);
            expiredInside = weak.expired();
            refLapsedInside = !ref;
        }
    };
    RunFrames(1);
    // Destroy ends the handle at once, but the memory stays until the phase is over, so code still
    // running on the node does not lose it.
    EXPECT_FALSE(expiredInside);
    EXPECT_TRUE(refLapsedInside);
    EXPECT_TRUE(weak.expired());
}

TEST(Lifecycle, AChildThatDeactivatesItsParentWhileBeingEnabledEndsConsistent) {
    Journal j;
    auto root = Node::Create("root");
    // Switched off while the tree is built, so that the later SetActive(true) enables child and
    // sibling in one pass.
    root->SetActive(false);
    Node* child = Node::Create("child", root.get()).get();
    auto* r = child->AddComponent<Recorder>(&j, "child");
    // Switches the parent off from inside the activation that is still walking its children.
    r->onEnable = [&] { root->SetActive(false); };
    Node* sibling = Node::Create("sibling", root.get()).get();
    sibling->AddComponent<Recorder>(&j, "sibling");
    root->SetActive(true);
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_FALSE(r->IsRunning());
    // The sibling never saw the short activation: it was over before its turn came.
    EXPECT_EQ(j, (Journal{"child:OnCreate", "child:OnEnable", "child:OnDisable"}));
    int counter = 0;
    r->StartRoutine(CountFrames(&counter));
    // The behaviour counts as inactive again, so the routine is refused and not even its first
    // step runs.
    EXPECT_EQ(counter, 0);
}

TEST(Lifecycle, NodesCreatedInHooksJoinTheNextPass) {
    Journal j;
    auto root = Node::Create("root");
    auto* spawner = root->AddComponent<Recorder>(&j, "spawner");
    spawner->onUpdate = [&] {
        // Without this check the second frame would spawn another child and the counts below would
        // no longer hold.
        if (!root->FindChild("spawned")) {
            Node::Create("spawned", root.get())->AddComponent<Recorder>(&j, "spawned");
        }
    };
    RunFrames(2);
    EXPECT_EQ(std::count(j.begin(), j.end(), "spawned:Start"), 1);
    // Spawned during the first frame's Update, it waits for the second frame to get Start and its
    // one Update.
    EXPECT_EQ(std::count(j.begin(), j.end(), "spawned:Update"), 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "spawner:Update"), 2);
}

TEST(Lifecycle, ClearingTheSceneDestroysEveryRoot) {
    Journal j;
    // The returned pointer is dropped at once; the scene keeps the root alive.
    Node::Create("a")->AddComponent<Recorder>(&j, "a");
    Node::Create("b")->AddComponent<Recorder>(&j, "b");
    j.clear();
    Scene::Instance().Clear();
    EXPECT_TRUE(Scene::Instance().Roots().empty());
    EXPECT_EQ(Scene::Instance().BehaviourCount(), 0u);
    // Roots go in the order they were created, and one is finished before the next begins.
    EXPECT_EQ(j, (Journal{"a:OnDisable", "a:OnDestroy", "b:OnDisable", "b:OnDestroy"}));
}

TEST(Lifecycle, ApplicationNoticesReachRunningBehavioursOnly) {
    Journal j;
    auto on = Node::Create("on");
    auto off = Node::Create("off");
    on->AddComponent<Recorder>(&j, "on");
    off->AddComponent<Recorder>(&j, "off");
    off->SetActive(false);
    j.clear();
    // The notices are delivered inside the calls, with no frame in between.
    Scene::Instance().NotifyPause(true);
    Scene::Instance().NotifyFocus(false);
    Scene::Instance().NotifyQuit();
    EXPECT_EQ(j, (Journal{"on:Pause(true)", "on:Focus(false)", "on:Quit"}));
}

TEST(Lifecycle, AThrowingUpdateLogsOnceAndOthersStillUpdate) {
    auto bad = Node::Create("bad");
    auto good = Node::Create("good");
    // Created first, so it throws before the good behaviour's turn; the pass has to catch the
    // exception and go on.
    bad->AddComponent<Recorder>()->onUpdate = [] { throw std::runtime_error("boom"); };
    auto* ok = good->AddComponent<Recorder>();
    log::Capture capture;
    RunFrames(1);
    EXPECT_EQ(ok->updates, 1);
    EXPECT_EQ(capture.CountContaining("boom"), 1u);
}

}  // namespace
}  // namespace bb::test
