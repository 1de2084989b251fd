/*
 * Checks how assets are loaded by key, by built-in path and by template name, from small files
 * written into a temporary root or packaged ones copied there. The store is one object for the
 * whole process, so the fixture points it at a new root before each test. Asynchronous loads are
 * delivered while frames run: a test starts a load, runs the headless driver and then examines the
 * handle. Failures are judged both by the null or unsuccessful result and by the number of log
 * lines captured, so where a capture opens decides which lines count.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

#include "asset_fixture.h"
#include "platform/assets/asset_store.h"
#include "platform/assets/sprite_atlas.h"
#include "platform/assets/view_template.h"
#include "platform/log/log.h"
#include "platform/loop/drivers.h"
#include "platform/scene/graphic.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/scene/text.h"

namespace bb {
namespace {

using testing::TempAssetRoot;
using testing::TemplateJson;

// gtest builds a new fixture object for each test, so each one gets its own empty folder, removed
// again when the object is destroyed.
class AssetStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log::SetConsoleEnabled(false);
        AssetStore::Instance().SetRoot(root.Path());
    }
    // Starts a load and runs a single frame, which is enough while loading is not threaded. The
    // callback writes to a local by reference, so the completion has to arrive before this
    // returns. A null result means that no completion came, while a failed load still gives a
    // handle.
    AssetLoadHandle LoadKey(const std::string& key) {
        AssetLoadHandle result;
        AssetStore::Instance().LoadKeyAsync(key, [&](const AssetLoadHandle& h) { result = h; });
        HeadlessDriver().RunFrames(1);
        return result;
    }
    TempAssetRoot root;
};

TEST_F(AssetStoreTest, KeyLoadIsDeliveredInALaterFrameWithEveryKindOfAsset) {
    root.CopyPackaged("ui/atlas/ui_common.atlas.json");
    root.CopyPackaged("ui/atlas/ui_common.png");
    root.Write("ui/popup_a/popup_a.json", TemplateJson("popup_a"));
    root.Write("ui/notes/readme.txt", "hello");
    root.Write("ui/ignored.md", "not an asset");

    bool delivered = false;
    auto handle = AssetStore::Instance().LoadKeyAsync("ui", [&](const AssetLoadHandle& h) {
        delivered = true;
        EXPECT_TRUE(h->Succeeded());
    });
    EXPECT_FALSE(delivered) << "completion must not run inside the call";
    EXPECT_FALSE(handle->IsDone());
    HeadlessDriver().RunFrames(1);
    ASSERT_TRUE(delivered);

    // A multiset ignores the order but still shows an asset delivered twice. The order is checked
    // separately, and only for the first element. The .md file must not appear here.
    std::multiset<std::pair<std::string, AssetKind>> got;
    for (const Asset& a : handle->assets)
        got.insert({a.Name(), a.Kind()});
    const std::multiset<std::pair<std::string, AssetKind>> want = {
        {"ui_common", AssetKind::SpriteAtlas},
        {"popup_a", AssetKind::Template},
        {"readme", AssetKind::Text}};
    EXPECT_EQ(got, want);
    EXPECT_EQ(handle->assets.front().Kind(), AssetKind::SpriteAtlas) << "atlases come first";
    // Sprites are looked up as atlas name, slash, sprite name, and can be found once the key that
    // holds their atlas has loaded.
    auto sprite = AssetStore::Instance().FindSprite("ui_common/toast_bg");
    ASSERT_NE(sprite, nullptr);
    EXPECT_GT(sprite->border.x, 0) << "nine-slice border read from the description";
}

TEST_F(AssetStoreTest, MissingOrEmptyKeyFails) {
    root.Write("empty/readme.md", "nothing loadable");
    for (const char* key : {"absent", "empty"}) {
        // Opened anew for each key, so the count of one below belongs to this key alone. The
        // folder "empty" exists but holds only a .md file, which is not a loadable kind, and fails
        // just as an absent folder does.
        log::Capture capture;
        auto handle = LoadKey(key);
        ASSERT_NE(handle, nullptr) << key;
        EXPECT_FALSE(handle->Succeeded()) << key;
        EXPECT_EQ(capture.Count(), 1u) << key;
    }
}

TEST_F(AssetStoreTest, UnreadableAssetsAreLeftOutWithOneLineEach) {
    struct Case {
        const char* file;
        const char* content;
    };
    // One file for each way of failing: JSON that does not parse, a template without a root, two
    // damaged sound files and an atlas whose image is absent. A new entry must log exactly one
    // line, because the expected count is the size of this array.
    const Case broken[] = {
        {"game/bad_json.json", "{ not json"},
        {"game/no_root.json", R"({"name": "no_root"})"},
        {"game/bad_clip.wav", "RIFF....WAVEjunk"},
        {"game/bad_clip.ogg", "OggS but not a Vorbis stream"},
        {"game/bad_atlas.atlas.json", R"({"image": "missing.png", "sprites": []})"},
    };
    for (const Case& c : broken)
        root.Write(c.file, c.content);
    root.Write("game/good.json", TemplateJson("good"));

    log::Capture capture;
    auto handle = LoadKey("game");
    // One readable asset is enough for the key to succeed; the five broken ones are dropped from
    // the list rather than delivered as null entries.
    ASSERT_TRUE(handle->Succeeded());
    ASSERT_EQ(handle->assets.size(), 1u);
    EXPECT_EQ(handle->assets[0].Name(), "good");
    EXPECT_EQ(capture.Count(), std::size(broken));
}

TEST_F(AssetStoreTest, BrokenReferenceAndMissingSpriteLogOneLineEachAndTheViewStillBuilds) {
    root.Write("ui/broken/broken.json", R"({"name": "broken", "root": {"name": "broken",
        "components": [{"type": "Image", "sprite": "nowhere/nothing"},
                       {"type": "NoSuchComponent"}],
        "children": [{"name": "label", "components": [{"type": "Text", "text": "ok"}]}]}})");
    auto handle = LoadKey("ui");
    ASSERT_TRUE(handle->Succeeded());
    auto view = handle->assets.front().As<ViewTemplate>();
    ASSERT_NE(view, nullptr);

    // Opened after the load, so the two lines counted come from building the view. Lines written
    // per copy would make four for the two instances.
    log::Capture capture;
    auto first = view->Instantiate(nullptr);
    auto second = view->Instantiate(nullptr);
    EXPECT_EQ(capture.CountContaining("nowhere/nothing"), 1u);
    EXPECT_EQ(capture.CountContaining("NoSuchComponent"), 1u);
    EXPECT_EQ(capture.Count(), 2u) << "problems are reported once per template, not per copy";
    for (const auto& instance : {first, second}) {
        ASSERT_NE(instance, nullptr);
        // The Image stays on the node with no sprite, and the child after the unknown component is
        // still built, so one bad entry costs only itself.
        Image* image = instance->GetComponent<Image>();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetSprite(), nullptr);
        ASSERT_NE(instance->Find("label"), nullptr);
        EXPECT_EQ(instance->Find("label")->GetComponent<Text>()->GetText(), "ok");
    }
}

TEST_F(AssetStoreTest, MalformedFieldsNeverCrashAndAreReported) {
    root.CopyPackaged("ui/atlas");
    // Each string becomes the root fields of its own template, bad0 to bad4. They are valid JSON
    // with wrong types, short arrays or unknown names, so the templates load and the faults show
    // up only when a node is built.
    const char* bodies[] = {
        R"("children": "nope", "components": [1, "x", {"type": 5}])",
        R"("size": "big", "pos": [1], "scale": [null, 2], "components": [{"type": "Image",
           "imageType": "Wobbly", "fillAmount": "half", "color": "#GG0000"}])",
        R"("components": [{"type": "RawImage", "uvRect": [0, 0, "a", 1]}])",
        R"("components": [{"type": "Animator", "states": [{"clip": {"curves": [{"keys":
           [[0], ["a", 1], 7]}]}}], "transitions": [3], "preset": "bouncy"}])",
        R"("components": [{"type": "Text", "alignment": "Sideways", "fontSize": "huge"}])",
    };
    int index = 0;
    for (const char* body : bodies) {
        const std::string name = "bad" + std::to_string(index++);
        root.Write("ui/" + name + ".json", TemplateJson(name, body));
    }
    // The image named here exists, so it is the sprite entries that are malformed: a numeric name,
    // a string coordinate and an element that is no object. No log line is asserted for it; the
    // load only has to get past it.
    root.Write("ui/atlas/broken.atlas.json",
               R"({"image": "ui_common.png", "sprites": [{"name": 3, "x": "1"}, 7]})");
    auto handle = LoadKey("ui");
    ASSERT_TRUE(handle->Succeeded());
    for (const Asset& asset : handle->assets) {
        // As gives null for an asset of another kind, which is how the atlases in the list are
        // passed over.
        auto view = asset.As<ViewTemplate>();
        if (!view)
            continue;
        log::Capture capture;
        EXPECT_NE(view->Instantiate(nullptr), nullptr) << asset.Name();
        EXPECT_GE(capture.Count(), 1u) << asset.Name() << " should report its bad fields";
    }
}

TEST_F(AssetStoreTest, TemplateFieldsReachTheNodesAndComponents) {
    root.CopyPackaged("ui/atlas");
    root.Write("ui/card/card.json", R"({"name": "card", "root": {"name": "card",
        "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [-20, -40], "pos": [5, 6],
        "pivot": [0, 1], "scale": [2, 3, 1], "rotation": 30, "active": false,
        "components": [{"type": "Image", "sprite": "ui_common/panel", "imageType": "Filled",
                        "fillMethod": "Horizontal", "fillAmount": 0.25, "color": "#FF000080"}]}})");
    auto handle = LoadKey("ui");
    ASSERT_TRUE(handle->Succeeded());
    // Atlases come first in the list and there is a single template, so the last asset is the
    // card.
    auto view = handle->assets.back().As<ViewTemplate>();
    ASSERT_NE(view, nullptr);
    auto node = view->Instantiate(nullptr);
    EXPECT_FALSE(node->ActiveSelf());
    EXPECT_EQ(node->AnchorMax(), (Vec2{1, 1}));
    EXPECT_EQ(node->SizeDelta(), (Vec2{-20, -40}));
    EXPECT_EQ(node->AnchoredPosition(), (Vec2{5, 6}));
    EXPECT_EQ(node->Pivot(), (Vec2{0, 1}));
    EXPECT_EQ(node->LocalScale(), (Vec3{2, 3, 1}));
    EXPECT_FLOAT_EQ(node->LocalRotation().z, 30);
    Image* image = node->GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetSprite(), AssetStore::Instance().FindSprite("ui_common/panel"));
    EXPECT_EQ(image->Type(), ImageType::Filled);
    EXPECT_EQ(image->GetFillMethod(), FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.25f);
    EXPECT_FLOAT_EQ(image->GetColor().r, 1);
    // The last two hex digits of the colour are alpha: 80 is 128, so about 0.502 once divided by
    // 255.
    EXPECT_NEAR(image->GetColor().a, 128 / 255.0f, 1e-6);
}

// Two different mappings are covered: a template name leads to builtin/<name>.json, while
// Config/Loop/<name> leads to levels/<name>.json.
TEST_F(AssetStoreTest, BuiltinPathsRouteToTheirFiles) {
    root.Write("builtin/UIRoot.json", TemplateJson("UIRoot"));
    root.Write("levels/Sheet2.json", R"({"Count": 0})");
    EXPECT_NE(AssetStore::Instance().BuiltinTemplate("UIRoot"), nullptr);
    auto table = AssetStore::Instance().BuiltinText("Config/Loop/Sheet2");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->text, R"({"Count": 0})");

    log::Capture capture;
    EXPECT_EQ(AssetStore::Instance().BuiltinText("Config/Loop/Sheet9"), nullptr);
    EXPECT_EQ(AssetStore::Instance().BuiltinTemplate("NoSuchRoot"), nullptr);
    // One line for each of the two missing files; the successful lookups came before the capture.
    EXPECT_EQ(capture.Count(), 2u);
}

TEST_F(AssetStoreTest, TheLoadingScreensArtReadOnAnotherThreadIsReadOnce) {
    root.CopyPackaged("builtin/loading");
    AssetStore& store = AssetStore::Instance();
    std::thread ahead([&] { store.LoadBuiltinAtlases(); });
    // Joined before the lookup, so this checks that the work of the other thread is reused, not
    // what happens when both run at once.
    ahead.join();
    const auto bar = store.FindSprite("loading/loading_bar_fill");
    ASSERT_NE(bar, nullptr);
    store.LoadBuiltinAtlases();
    // bar keeps the first sprite alive, so a second read would have to produce an object at
    // another address and the comparison would notice it.
    EXPECT_EQ(store.FindSprite("loading/loading_bar_fill"), bar) << "read a second time";
    // A new root forgets them; the first lookup reads them from there.
    TempAssetRoot other;
    store.SetRoot(other.Path());
    EXPECT_EQ(store.FindSprite("loading/loading_bar_fill"), nullptr);
}

TEST_F(AssetStoreTest, PathsThatLeaveTheRootFindNothing) {
    // These files exist so that a path which did get resolved would have something to find.
    root.Write("builtin/inside.json", TemplateJson("inside"));
    root.Write("levels/Sheet1.json", "{}");
    for (const char* path : {"../builtin/inside", "/etc/passwd", "Config/Loop/../Sheet1", ""}) {
        EXPECT_EQ(AssetStore::Instance().BuiltinFile(path), std::filesystem::path()) << path;
        EXPECT_EQ(AssetStore::Instance().BuiltinText(path), nullptr) << path;
    }
    // This key climbs out of the root and comes back through the root's own folder name. It leads
    // to a real folder with a loadable template, so only a refusal of the path itself makes it
    // fail.
    EXPECT_FALSE(LoadKey("../" + root.Path().filename().string() + "/builtin")->Succeeded());
}

TEST_F(AssetStoreTest, InstantiateAsyncPlacesTheInstanceOrFailsWhenTheParentIsGone) {
    root.Write("ui/group/popup_b.json", TemplateJson("popup_b"));
    auto parent = Node::Create("parent");
    AssetLoadHandle placed, orphaned, missing;
    // The file lies in ui/group, yet neither this path nor the "ui/popup_b" below names that
    // folder. The lookup has to succeed without the exact folder in between.
    AssetStore::Instance().InstantiateAsync("ui/any/popup_b", parent,
                                            [&](const AssetLoadHandle& h) { placed = h; });
    auto doomed = Node::Create("doomed");
    AssetStore::Instance().InstantiateAsync("ui/popup_b", doomed,
                                            [&](const AssetLoadHandle& h) { orphaned = h; });
    // The parent is destroyed and the last reference held here is dropped before any frame runs,
    // so the request is already waiting when its parent goes away.
    Destroy(doomed.get());
    doomed.reset();
    log::Capture capture;
    // A null parent is allowed, as the Instantiate calls above show, so this request fails because
    // of the unknown name.
    AssetStore::Instance().InstantiateAsync("ui/popup_zzz", nullptr,
                                            [&](const AssetLoadHandle& h) { missing = h; });
    HeadlessDriver().RunFrames(1);

    ASSERT_TRUE(placed && placed->Succeeded());
    EXPECT_EQ(placed->node->Parent(), parent.get());
    EXPECT_EQ(placed->node->Name(), "popup_b");
    ASSERT_TRUE(orphaned);
    EXPECT_FALSE(orphaned->Succeeded());
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->Succeeded());
    EXPECT_EQ(capture.CountContaining("popup_zzz"), 1u);
}

TEST_F(AssetStoreTest, ThreadedLoadsStillCompleteOnTheMainThreadInTheUpdatePhase) {
    root.CopyPackaged("game");
    AssetStore::Instance().SetThreaded(true);
    AssetLoadHandle result;
    AssetStore::Instance().LoadKeyAsync("game", [&](const AssetLoadHandle& h) { result = h; });
    // Bounded wait for the worker: frames keep running until the completion is delivered.
    for (int frame = 0; frame < 5000 && !result; ++frame) {
        // The wait is bounded at 5000 frames with a sleep of 1 ms between them, so at least about
        // five seconds. result is read without a lock, which is sound only because the callback
        // runs on this thread, inside a frame.
        HeadlessDriver().RunFrames(1);
        if (!result)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->Succeeded());
    EXPECT_NE(AssetStore::Instance().FindSprite("balls/ball_8"), nullptr);
}

}  // namespace
}  // namespace bb
