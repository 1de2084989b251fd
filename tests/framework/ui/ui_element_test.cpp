/*
 * Tests the life of a UI element bound to a scene node: hook order, named references, animation
 * events, delays, children, toggles and button sounds. A RecordingView logs each hook it receives
 * into one list, and the tests compare that list after cloning a template, binding the view and
 * stepping the headless loop by frames or seconds. Templates come from the fixture's throw-away
 * asset root; a test that writes its own has to preload again before cloning it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/services/sound_man.h"
#include "framework/ui/ui_simple_toggle.h"
#include "framework/ui/view_base.h"
#include "platform/scene/button.h"
#include "platform/scene/text.h"
#include "ui_fixture.h"

namespace bb {
namespace {

using testing::UiWorld;

// Records the hooks in the order they ran.
class RecordingView : public ViewBase {
  public:
    std::vector<std::string> calls;
    Text* label = nullptr;
    // Looks the label up here rather than in a test body, to show that the binder's variables can
    // already be read at this point. The base version runs first.
    void OnCreateOver() override {
        ViewBase::OnCreateOver();
        label = FindUI<Text*>("label");
        calls.push_back("OnCreateOver");
    }
    void Init() override { calls.push_back("Init"); }
    void OnStart() override { calls.push_back("OnStart"); }
    void OnDisabled() override { calls.push_back("OnDisabled"); }
    void OnEnabled() override { calls.push_back("OnEnabled"); }
    void OnDestroy() override { calls.push_back("OnDestroy"); }
    // The prefix keeps animation events apart from hook names in the same list, so open_end is
    // stored as anim:open_end.
    void OnAnimEvent(const std::string& name) override { calls.push_back("anim:" + name); }
};

class ElementTest : public UiWorld {
  protected:
    void SetUp() override {
        UiWorld::SetUp();
        Preload();
    }
    // Clones the template and binds a fresh view to it. The local node handle ends with this
    // function; the tests reach the node through the view.
    std::shared_ptr<RecordingView> Make(const char* address) {
        auto view = std::make_shared<RecordingView>();
        // Must be set before BindView, which calls it before returning. The raw pointer is
        // deliberate in effect: a shared_ptr stored inside the view's own callback would keep the
        // view alive forever.
        view->OnLoaded = [v = view.get()] { v->calls.push_back("OnLoaded"); };
        auto node = ResMan::Clone(address, nullptr);
        view->BindView(node.get());
        return view;
    }
};

TEST_F(ElementTest, BindingRunsOnCreateOverThenInitThenOnLoadedBeforeItReturns) {
    auto view = Make("ui/popup_anim");
    EXPECT_EQ(view->calls, (std::vector<std::string>{"OnCreateOver", "Init", "OnLoaded"}));
    ASSERT_NE(view->label, nullptr) << "named references are usable in OnCreateOver";
    EXPECT_EQ(view->label->GetText(), "hi");
    EXPECT_EQ(view->Name(), "popup_anim");
}

TEST_F(ElementTest, ThePartDrivesTheLifeHooksAfterBinding) {
    auto view = Make("ui/popup_plain");
    // Drops the entries made while binding, so the list below holds only what the part itself
    // triggers.
    view->calls.clear();
    // OnStart arrives with the first frame, not with the binding.
    Frames(1);
    view->SetActive(false);
    view->SetActive(true);
    // The part is active when destroyed, so OnDisabled comes once more before OnDestroy.
    Destroy(view->GetNode());
    EXPECT_EQ(view->calls, (std::vector<std::string>{"OnStart", "OnDisabled", "OnEnabled",
                                                     "OnDisabled", "OnDestroy"}));
}

TEST_F(ElementTest, ABrokenReferenceLogsOneLineAndReadsAsNone) {
    // The label variable points at a child named gone that the template lacks, while count is
    // sound, so one bad entry can be seen not to spoil its neighbour.
    Write("ui/broken_ref/broken_ref.json", R"({"name": "broken_ref", "root": {
      "name": "broken_ref", "components": [{"type": "UIBinder", "variables": [
        {"name": "label", "kind": "Component", "path": "gone", "component": "Text"},
        {"name": "count", "kind": "Integer", "value": 5}]}]}})");
    // SetUp preloaded before this template was written, so the preload has to run again.
    Preload();
    log::Capture capture;
    auto first = Make("ui/broken_ref");
    auto second = Make("ui/broken_ref");
    // Two clones of the same template still give a single log line.
    EXPECT_EQ(capture.Count(), 1u);
    EXPECT_TRUE(capture.Contains("gone"));
    EXPECT_EQ(first->label, nullptr);
    EXPECT_EQ(second->FindUI<std::int32_t>("count"), 5);
    // An unknown name reads as null, just as the broken reference does.
    EXPECT_EQ(second->FindUI<Node*>("no_such_name"), nullptr);
}

TEST_F(ElementTest, OnlyAPartWithAnAnimatorRelaysAnimationEvents) {
    auto animated = Make("ui/popup_anim");
    auto plain = Make("ui/popup_plain");
    ASSERT_NE(animated->StateMachine(), nullptr);
    EXPECT_EQ(plain->StateMachine(), nullptr);
    animated->StateMachine()->SetTrigger("Open");
    // Feeds the event in by hand, since this part has no Animator to fire it. Without one the
    // binder must not pass it to the view.
    plain->Binder()->OnFrameEvent("open_end");
    // Half a second covers the 0.2 s open clip, whose last key time also carries open_end.
    Seconds(0.5);
    EXPECT_EQ(animated->calls.back(), "anim:open_end");
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    for (const std::string& call : plain->calls)
        EXPECT_NE(call.rfind("anim:", 0), 0u) << call;
}

TEST_F(ElementTest, DelayZeroCallsBackInTheNextFrameNotAtOnce) {
    auto view = Make("ui/popup_plain");
    int calls = 0;
    view->Delay(0, [&] { ++calls; });
    // Even a zero delay must not run inside the Delay call itself, so callers can finish their own
    // work first.
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
    // Further frames show that the callback is used up after one run.
    Frames(5);
    EXPECT_EQ(calls, 1);
}

TEST_F(ElementTest, ADeactivatedOrDestroyedPartNeverCallsBack) {
    auto hidden = Make("ui/popup_plain");
    auto destroyed = Make("ui/popup_plain");
    int calls = 0;
    // Both delays are due at 1.5 s. The parts are hidden or destroyed at 0.5 s, and the hidden one
    // returns at 1.0 s.
    hidden->Delay(1.5f, [&] { ++calls; });
    destroyed->Delay(1.5f, [&] { ++calls; });
    Seconds(0.5);
    hidden->SetActive(false);
    Destroy(destroyed->GetNode());
    Seconds(0.5);
    hidden->SetActive(true);
    // Runs on to 4.0 s. A timer that had kept counting would fire at 1.5 s, a paused one at 2.0 s
    // and a restarted one at 2.5 s, so this wait catches all three.
    Seconds(3);
    EXPECT_EQ(calls, 0);
}

TEST_F(ElementTest, ScaleSetsAllAxesAndReadsX) {
    auto view = Make("ui/popup_plain");
    view->SetScale(2);
    EXPECT_EQ(view->GetNode()->LocalScale(), (Vec3{2, 2, 2}));
    // Three different axes show which one Scale reads back: x, hence 3.
    view->GetNode()->SetLocalScale({3, 4, 5});
    EXPECT_FLOAT_EQ(view->Scale(), 3);
    view->SetLocalPosition({7, 8});
    EXPECT_EQ(view->GetNode()->LocalPosition(), (Vec3{7, 8, 0}));
}

TEST_F(ElementTest, ChildrenByNameFirstAddedAndDestroyChildDisposesButKeepsThePart) {
    auto container = Make("ui/popup_plain");
    auto first = Make("ui/popup_anim");
    auto second = Make("ui/popup_anim");
    container->AddChild(first);
    container->AddChild(second);
    // Adding the same child again must not create a second entry, so the count stays at 2.
    container->AddChild(first);
    EXPECT_EQ(container->Children().size(), 2u);
    EXPECT_EQ(first->ParentUI(), container.get());
    // Both children share the name popup_anim, and the one added first wins.
    EXPECT_EQ(container->GetChildByName("popup_anim"), first);

    int heard = 0;
    first->AddEvent("ElementTestPing",
                    EventHandler(first.get(), "ping", [&](const EventPayload&) { ++heard; }));
    GEvent::Send("ElementTestPing");
    // Removes only the first match. The second send must then find no handler of that child, while
    // the lookup by name moves on to the second child.
    container->DestroyChild("popup_anim");
    GEvent::Send("ElementTestPing");
    EXPECT_EQ(heard, 1) << "the child's handlers are released";
    EXPECT_EQ(container->GetChildByName("popup_anim"), second);
    EXPECT_NE(first->GetNode(), nullptr) << "the child's part stays";
}

TEST_F(ElementTest, ToggleReportsEverySetValueAndFlipsOnClick) {
    Write("ui/toggle_view/toggle_view.json", R"({"name": "toggle_view", "root": {
      "name": "toggle_view", "components": [{"type": "Button"},
        {"type": "UISimpleToggle", "iconOn": "on", "iconOff": "off", "value": false}],
      "children": [{"name": "on"}, {"name": "off"}]}})");
    Preload();
    auto node = ResMan::Clone("ui/toggle_view", nullptr);
    ASSERT_NE(node, nullptr);
    auto* toggle = node->GetComponent<UISimpleToggle>();
    ASSERT_NE(toggle, nullptr);
    // The icon must be the clone's own child; a pointer into the shared template would switch
    // icons on the wrong node.
    ASSERT_EQ(toggle->IconOn(), node->Find("on")) << "references point into the copy";
    std::vector<bool> changes;
    toggle->OnValueChanged = [&](bool v) { changes.push_back(v); };
    toggle->SetValue(true);
    // Repeating the same value still reports it, which is why the list below holds true twice
    // before the click adds false.
    toggle->SetValue(true);
    EXPECT_TRUE(node->Find("on")->ActiveSelf());
    EXPECT_FALSE(node->Find("off")->ActiveSelf());
    node->GetComponent<Button>()->Click();
    EXPECT_EQ(changes, (std::vector<bool>{true, true, false}));
    EXPECT_FALSE(node->Find("on")->ActiveSelf());
    EXPECT_TRUE(node->Find("off")->ActiveSelf());
}

TEST_F(ElementTest, ButtonSoundDefaultsToTheClickClip) {
    std::vector<std::string> asked;
    // Logs each requested address and returns a null clip, so the test checks what is asked for
    // without loading audio.
    SoundMan::Instance().SetClipLoader([&](const std::string& address) {
        asked.push_back(address);
        return AudioClipPtr();
    });
    auto view = Make("ui/popup_plain");
    view->PlayButtonSound();
    view->PlayButtonSound("sounds/fx_cool");
    EXPECT_EQ(asked, (std::vector<std::string>{"sounds/ui_button_click", "sounds/fx_cool"}));
}

TEST_F(ElementTest, EveryButtonAnswersWithASoundItsOwnOrTheClick) {
    std::vector<std::string> asked;
    SoundMan::Instance().SetClipLoader([&](const std::string& address) {
        asked.push_back(address);
        return AudioClipPtr();
    });
    auto view = Make("ui/popup_plain");
    auto own = Node::Create("own", view->GetNode());
    auto* withSound = own->AddComponent<Button>();
    auto plain = Node::Create("plain", view->GetNode());
    auto* silent = plain->AddComponent<Button>();
    int presses = 0;
    // This handler plays a sound of its own, which must replace the default click rather than add
    // to it.
    view->AddButton(withSound, [&] {
        ++presses;
        view->PlaySound("sounds/fx_cool");
    });
    view->AddButton(silent, [&] { ++presses; });
    // SoundMan is a shared instance whose counter may already have moved, so only the difference
    // is compared.
    const std::uint64_t before = SoundMan::Instance().PlayRequests();
    withSound->Click();
    EXPECT_EQ(asked, (std::vector<std::string>{"sounds/fx_cool"})) << "its own sound only";
    silent->Click();
    EXPECT_EQ(asked, (std::vector<std::string>{"sounds/fx_cool", "sounds/ui_button_click"}));
    EXPECT_EQ(presses, 2);
    // Two clicks make two requests, one each, so the button with its own sound did not also ask
    // for the click.
    EXPECT_EQ(SoundMan::Instance().PlayRequests(), before + 2);
}

}  // namespace
}  // namespace bb
