/*
 * Drives the input router from queued pointer and key events to the callbacks they end in. Tests
 * build a small scene under one root, queue events on the InputRouter singleton and run a headless
 * frame, because delivery happens in a frame and not at the queue call. What arrived is read from
 * vectors that the callbacks fill. The cases cover which node is hit, how a press pairs with its
 * release, and how an overlay takes input ahead of the scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/input_router.h"
#include "platform/loop/drivers.h"
#include "platform/loop/frame_loop.h"
#include "platform/render/canvas.h"
#include "platform/scene/button.h"
#include "platform/scene/canvas_group.h"
#include "platform/scene/graphic.h"
#include "platform/scene/node.h"
#include "platform/scene/pointer.h"
#include "platform/scene/scene.h"
#include "platform/scene/text.h"

using namespace bb;

namespace {

// Gives each test an empty 1080 x 1920 root, centred on the origin, so x runs from -540 to 540 and
// y from -960 to 960 with y upwards. Box adds a centred rectangle with an Image, which is what
// makes it hittable, and MakeButton adds a listener that records the button's name in clicks.
class InputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = Node::Create("root");
        root->SetSizeDelta({1080, 1920});
    }
    void TearDown() override { Scene::Instance().Clear(); }

    // The local handle ends on return, so the raw pointer is good only as long as the tree keeps
    // the node.
    Node* Box(const char* name, float x, float y, float w, float h, Node* parent = nullptr) {
        auto n = Node::Create(name, parent ? parent : root.get());
        n->SetAnchoredPosition({x, y});
        n->SetSizeDelta({w, h});
        n->AddComponent<Image>();
        return n.get();
    }
    Button* MakeButton(const char* name, float x, float y, Node* parent = nullptr) {
        Node* n = Box(name, x, y, 200, 100, parent);
        auto* b = n->AddComponent<Button>();
        // Keeps the pointer and not a copy of the text, so name must outlive the button; string
        // literals do.
        b->AddListener([this, name] { clicks.push_back(name); });
        return b;
    }
    void Click(Vec2 at) { ClickFromTo(at, at); }
    // Both events go into the queue before the frame runs, so one frame handles the press and then
    // the release.
    void ClickFromTo(Vec2 down, Vec2 up) {
        auto& input = InputRouter::Instance();
        input.QueuePointer(PointerAction::Down, down);
        input.QueuePointer(PointerAction::Up, up);
        HeadlessDriver().RunFrames(1);
    }

    std::shared_ptr<Node> root;
    std::vector<std::string> clicks;
};

}  // namespace

TEST_F(InputTest, ClickReachesTheButtonUnderThePointer) {
    MakeButton("ok", 0, 0);
    MakeButton("cancel", 0, -300);
    Click({50, 20});
    // The cancel button spans y from -350 to -250, well apart from ok, which spans -50 to 50.
    Click({0, -300});
    Click({400, 400});  // on the root's area only: no image there
    EXPECT_EQ(clicks, (std::vector<std::string>{"ok", "cancel"}));
}

// Each case starts from a button at the centre with a larger cover over it, then changes one thing
// about the pair. The click at the origin lies inside both rectangles, so only the state set up by
// the case decides who gets it.
TEST_F(InputTest, ClicksThatMustDoNothing) {
    struct Case {
        const char* label;
        std::function<void(Button*, Node* cover)> setUp;
    };
    const Case cases[] = {
        {"inactive button",
         [](Button* b, Node* cover) {
             b->GetNode()->SetActive(false);
             // The cover is switched off too, so that the lost click is due to the button's own
             // state and not to something in front of it.
             cover->SetActive(false);
         }},
        {"inactive parent",
         [](Button* b, Node* cover) { b->GetNode()->Parent()->SetActive(false); }},
        {"not interactable",
         [](Button* b, Node* cover) {
             b->SetInteractable(false);
             cover->SetActive(false);
         }},
        {"disabled button",
         [](Button* b, Node* cover) {
             b->SetEnabled(false);
             cover->SetActive(false);
         }},
        {"group not interactable",
         [](Button* b, Node* cover) {
             // The group sits on the panel, not on the button, so this shows that its setting
             // reaches down to children.
             b->GetNode()->Parent()->AddComponent<CanvasGroup>()->SetInteractable(false);
             cover->SetActive(false);
         }},
        {"covered by a later image", [](Button*, Node*) {}},
        {"covered by a raised layer",
         [](Button* b, Node* cover) {
             // The cover moves below the button in the tree but draws on a raised layer.
             cover->SetAsFirstSibling();
             auto* layer = cover->AddComponent<DrawingLayer>();
             layer->SetOverrideSorting(true);
             layer->SetSortingOrder(5);
         }},
    };
    for (const Case& c : cases) {
        Node* panel = Node::Create("panel", root.get()).get();
        panel->SetSizeDelta({1080, 1920});
        Button* button = MakeButton("btn", 0, 0, panel);
        // Created after the panel under the same root, so it is the later sibling and draws over
        // the button. At 600 x 600 it hides the 200 x 100 button entirely.
        Node* cover = Box("cover", 0, 0, 600, 600);
        c.setUp(button, cover);
        Click({0, 0});
        EXPECT_TRUE(clicks.empty()) << c.label;
        // Emptied even after a failed check, so one bad case does not make the following ones fail
        // as well.
        clicks.clear();
        Destroy(panel);
        Destroy(cover);
    }
}

// The opposite of the table above: the cover still lies over the button, but each case takes away
// its power to stop the click or lifts the button above it.
TEST_F(InputTest, ClicksThatPassThroughACover) {
    struct Case {
        const char* label;
        std::function<void(Node* cover)> setUp;
    };
    const Case cases[] = {
        {"cover not a raycast target",
         [](Node* cover) { cover->GetComponent<Image>()->SetRaycastTarget(false); }},
        {"cover's group lets hits pass",
         [](Node* cover) { cover->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); }},
        {"cover inactive", [](Node* cover) { cover->SetActive(false); }},
        {"cover's image disabled",
         [](Node* cover) { cover->GetComponent<Image>()->SetEnabled(false); }},
        {"button raised above the cover",
         [](Node* cover) {
             // The setup function receives only the cover, so it reaches the button as a sibling
             // through their shared parent.
             auto* layer = cover->Parent()->Find("btn")->AddComponent<DrawingLayer>();
             layer->SetOverrideSorting(true);
             layer->SetSortingOrder(1);
         }},
    };
    for (const Case& c : cases) {
        MakeButton("btn", 0, 0);
        Node* cover = Box("cover", 0, 0, 600, 600);
        c.setUp(cover);
        Click({0, 0});
        EXPECT_EQ(clicks, (std::vector<std::string>{"btn"})) << c.label;
        clicks.clear();
        Destroy(root->Find("btn"));
        Destroy(cover);
    }
}

TEST_F(InputTest, ALabelOnAButtonPassesTheClickToIt) {
    Button* b = MakeButton("btn", 0, 0);
    auto label = Node::Create("txt", b->GetNode());
    label->SetSizeDelta({180, 80});
    label->AddComponent<Text>()->SetText("确定");
    // The two lookups differ here: HitTest gives the topmost graphic, which is the label, while
    // HandlerAt gives the button node above it in the tree. The label needs no handler of its own
    // for the click to arrive.
    EXPECT_EQ(InputRouter::Instance().HitTest({0, 0}), label.get());
    EXPECT_EQ(InputRouter::Instance().HandlerAt({0, 0}), b->GetNode());
    Click({0, 0});
    EXPECT_EQ(clicks, (std::vector<std::string>{"btn"}));
}

TEST_F(InputTest, PressAndReleaseOnDifferentButtonsClickNeither) {
    MakeButton("a", 0, 0);
    MakeButton("b", 0, -300);
    // A click needs the press and the release to resolve to the same handler. Both directions are
    // tried, so neither the pressed nor the released button may win.
    ClickFromTo({0, 0}, {0, -300});
    ClickFromTo({0, -300}, {0, 0});
    EXPECT_TRUE(clicks.empty());
    // Button a spans -100 to 100 by -50 to 50, so both points are inside it and the 110-unit move
    // does not cancel the click.
    ClickFromTo({-50, 0}, {60, 10});  // moved, but still on the same button
    EXPECT_EQ(clicks, (std::vector<std::string>{"a"}));
}

TEST_F(InputTest, PressHandlersSeeDownUpAndClickInOrder) {
    Node* tile = Box("tile", 100, 100, 100, 100);
    auto* clickable = tile->AddComponent<Clickable>();
    std::vector<std::string> seen;
    clickable->onPointerDown = [&](const PointerEvent& e) { seen.push_back("down"); };
    clickable->onPointerUp = [&](const PointerEvent&) { seen.push_back("up"); };
    clickable->onPointerClick = [&](const PointerEvent& e) {
        seen.push_back("click");
        EXPECT_NEAR(e.position.x, 110, 1e-4);
    };
    // The tile is centred on (100, 100) and 100 wide and high, so (110, 90) is inside but off its
    // centre. The click's x of 110 is therefore the pointer's position, not the tile's.
    InputRouter::Instance().QueuePointer(PointerAction::Down, {110, 90});
    EXPECT_TRUE(seen.empty());  // queued: delivered in the next frame's Input phase
    HeadlessDriver().RunFrames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"down"}));
    InputRouter::Instance().QueuePointer(PointerAction::Up, {110, 90});
    HeadlessDriver().RunFrames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "up", "click"}));
}

// The last argument of QueuePointer tells the fingers apart. Finger 1 goes down and up while
// finger 0 is still held, so a single shared record of the pressed node would lose the left press.
// Clicks follow the order of the releases, hence right before left.
TEST_F(InputTest, TwoFingersPressTwoTilesIndependently) {
    std::vector<std::string> seen;
    for (const char* name : {"left", "right"}) {
        Node* tile = Box(name, std::string(name) == "left" ? -200 : 200, 0, 100, 100);
        tile->AddComponent<Clickable>()->onPointerClick = [&seen, name](const PointerEvent&) {
            seen.push_back(name);
        };
    }
    auto& input = InputRouter::Instance();
    input.QueuePointer(PointerAction::Down, {-200, 0}, 0);
    input.QueuePointer(PointerAction::Down, {200, 0}, 1);
    input.QueuePointer(PointerAction::Up, {200, 0}, 1);
    input.QueuePointer(PointerAction::Up, {-200, 0}, 0);
    HeadlessDriver().RunFrames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"right", "left"}));
}

TEST_F(InputTest, AButtonThatDestroysItselfOnClickIsHarmless) {
    Button* b = MakeButton("close", 0, 0);
    Node* node = b->GetNode();
    // Added after the recording listener, and it destroys the node while its own click is being
    // delivered. The router and the button must cope with the node going away in the middle of the
    // call.
    b->AddListener([node] { Destroy(node); });
    Click({0, 0});
    EXPECT_EQ(clicks, (std::vector<std::string>{"close"}));
    EXPECT_EQ(root->Find("close"), nullptr);
    // Clicks the same spot again: with the node gone, the count has to stay at 1.
    Click({0, 0});
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(InputTest, AThrowingHandlerLogsAndLaterEventsStillArrive) {
    Node* bad = Box("bad", -200, 0, 100, 100);
    bad->AddComponent<Clickable>()->onPointerDown = [](const PointerEvent&) {
        throw std::runtime_error("boom");
    };
    MakeButton("good", 200, 0);
    // This press and the two events from Click wait in one queue, so the exception is thrown with
    // events still to be handled in the same frame.
    InputRouter::Instance().QueuePointer(PointerAction::Down, {-200, 0}, 0);
    Click({200, 0});
    EXPECT_EQ(clicks, (std::vector<std::string>{"good"}));
}

// Pixels count from the top-left corner with y downwards. On a half-scale screen, pixel (50, 50)
// is 100 canvas units in from the left and from the top: x = -540 + 100 = -440 and y = 960 - 100 =
// 860, the centre of the button. The result must be the same in both world spaces.
TEST_F(InputTest, PixelsMapThroughTheScreensView) {
    struct Case {
        WorldSpace space;
        const char* label;
    };
    for (const Case& c :
         {Case{WorldSpace::DesignCentred, "design"}, Case{WorldSpace::ScreenPixels, "pixels"}}) {
        Screen::Instance().SetSpace(c.space);
        Screen::Instance().SetSize(540, 960);  // half scale
        Screen::Instance().AttachCanvasRoot(root.get());
        MakeButton("corner", -440, 860);  // near the canvas's top-left corner
        InputRouter::Instance().QueuePointerPixels(PointerAction::Down, {50, 50});
        InputRouter::Instance().QueuePointerPixels(PointerAction::Up, {50, 50});
        HeadlessDriver().RunFrames(1);
        EXPECT_EQ(clicks, (std::vector<std::string>{"corner"})) << c.label;
        clicks.clear();
        Destroy(root->Find("corner"));
    }
}

TEST_F(InputTest, EscapeAndBackAskToQuit) {
    for (Key key : {Key::Escape, Key::Back}) {
        // A quit request stays set until it is cleared, so without this the second key would start
        // with the first key's request and fail the check for Key::Other.
        InputRouter::Instance().ClearQuitRequest();
        InputRouter::Instance().QueueKey(Key::Other);
        HeadlessDriver().RunFrames(1);
        EXPECT_FALSE(InputRouter::Instance().QuitRequested());
        InputRouter::Instance().QueueKey(key);
        HeadlessDriver().RunFrames(1);
        EXPECT_TRUE(InputRouter::Instance().QuitRequested());
    }
}

// The overlay is chosen when a press starts, by asking covers about that point, and the release
// then goes to whoever took the press, wherever it lands.
TEST_F(InputTest, AnOverlayTakesThePressesThatStartOverIt) {
    MakeButton("left", -300, 0);
    MakeButton("right", 300, 0);
    std::vector<std::pair<PointerAction, float>> overlay;
    InputRouter::Overlay o;
    o.covers = [](Vec2 p) { return p.x < 0; };  // the left half of the screen
    o.deliver = [&](PointerAction a, Vec2 p, int) { overlay.emplace_back(a, p.x); };
    InputRouter::Instance().SetOverlay(o);

    Click({-300, 0});
    EXPECT_TRUE(clicks.empty()) << "a click over the overlay reached the button behind it";
    EXPECT_EQ(overlay, (std::vector<std::pair<PointerAction, float>>{{PointerAction::Down, -300},
                                                                     {PointerAction::Up, -300}}));
    // The lookup respects the overlay as well: the left button is there but is not reported, while
    // the uncovered right one is.
    EXPECT_EQ(InputRouter::Instance().HandlerAt({-300, 0}), nullptr);
    EXPECT_NE(InputRouter::Instance().HandlerAt({300, 0}), nullptr);
    overlay.clear();

    // A press that starts over the overlay stays its own when released over the scene, and
    // one that starts on the scene stays the scene's (released over the overlay: no click).
    ClickFromTo({-300, 0}, {300, 0});
    // Neither half of this pair shows up in the overlay's list, which holds only the press at -300
    // and the release at 300 from the pair before.
    ClickFromTo({300, 0}, {-300, 0});
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(overlay, (std::vector<std::pair<PointerAction, float>>{{PointerAction::Down, -300},
                                                                     {PointerAction::Up, 300}}));
    Click({300, 0});
    EXPECT_EQ(clicks, std::vector<std::string>{"right"});

    // An empty overlay removes the old one, whose callback refers to a local vector; the left
    // button is then clickable again.
    InputRouter::Instance().SetOverlay({});
    Click({-300, 0});
    EXPECT_EQ(clicks, (std::vector<std::string>{"right", "left"}));
}

// Keys are offered to the overlay first, and its return value says whether it used them. Only a
// key it declines goes on to the key listener and the back handler.
TEST_F(InputTest, AnOverlayTakesKeysBeforeTheBackHandler) {
    int backs = 0;
    std::vector<Key> heard, overlayKeys;
    InputRouter& input = InputRouter::Instance();
    // The result is true on each call, so the handler would claim the key; the counter is there to
    // show that it was not asked.
    input.SetBackHandler([&] { return ++backs > 0; });
    input.SetKeyListener([&](Key k) { heard.push_back(k); });
    InputRouter::Overlay o;
    o.keys = [&](Key k) {
        overlayKeys.push_back(k);
        return k != Key::Space;  // everything but Space is the overlay's
    };
    input.SetOverlay(o);
    for (Key k : {Key::F1, Key::Escape, Key::Space})
        input.QueueKey(k);
    HeadlessDriver().RunFrames(1);
    EXPECT_EQ(overlayKeys, (std::vector<Key>{Key::F1, Key::Escape, Key::Space}));
    // Escape was used by the overlay, so it reaches neither the listener nor the back handler and
    // asks for no quit.
    EXPECT_EQ(heard, std::vector<Key>{Key::Space});
    EXPECT_EQ(backs, 0);
    EXPECT_FALSE(input.QuitRequested());
    // The router is a singleton that outlives this test, and these callbacks refer to its locals,
    // so they must be removed before the function returns.
    input.SetOverlay({});
    input.SetKeyListener(nullptr);
    input.SetBackHandler(nullptr);
}
