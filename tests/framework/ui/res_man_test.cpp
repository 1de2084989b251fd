/*
 * Covers the path from an address string to a loaded asset or a named instance. ResMan splits an
 * address into key and name, preloads one GResMap per key, and answers lookups from those maps;
 * UIMan and UIElementFactory are exercised on top of it. The UiWorld tests call Preload first when
 * they depend on the maps, and run frames to let asynchronous loads finish. Missing assets come
 * back as null, whereas a malformed address or an asset of the wrong kind throws.
 */
#include <gtest/gtest.h>

#include "framework/ui/gres_map.h"
#include "framework/ui/res_man.h"
#include "framework/ui/ui_man.h"
#include "ui_fixture.h"

namespace bb {
namespace {

using testing::UiWorld;

TEST(AddressToKeyAndName, KeyBeforeFirstSlashNameAfterLast) {
    struct Case {
        const char* address;
        const char* key;
        const char* name;
    };
    // The key ends at the first slash and the name starts after the last, so
    // "ui/a/b/c/popup_money" loses its middle. An empty key or name is accepted; an address
    // without a slash is refused.
    const Case cases[] = {
        {"game/window_main_view", "game", "window_main_view"},
        {"ui/popup_luckydraw/popup_luckydraw_result", "ui", "popup_luckydraw_result"},
        {"sounds/ui_button_click", "sounds", "ui_button_click"},
        {"ui/a/b/c/popup_money", "ui", "popup_money"},
        {"ui/", "ui", ""},
        {"/x", "", "x"},
    };
    for (const Case& c : cases) {
        const KeyAndName kn = ResMan::AddressToKeyAndName(c.address);
        EXPECT_EQ(kn.key, c.key) << c.address;
        EXPECT_EQ(kn.name, c.name) << c.address;
    }
    EXPECT_THROW(ResMan::AddressToKeyAndName("no_slash"), std::invalid_argument);
}

TEST_F(UiWorld, PreloadReportsThirdsThenOneAgainAndFillsTheMaps) {
    const std::vector<float> reports = Preload();
    // Three keys give one report each, at 1/3, 2/3 and 1, and completion reports 1 once more.
    // Callers must therefore expect the final value twice.
    EXPECT_EQ(reports, (std::vector<float>{1.0f / 3, 2.0f / 3, 1.0f, 1.0f}));
    for (const auto& key : ResMan::preloadKeys)
        EXPECT_TRUE(ResMan::MapExists(key)) << key;
    // The middle segments play no part in the lookup.
    EXPECT_NE(ResMan::LoadTemplate("ui/popup_money/popup_money"), nullptr);
    EXPECT_NE(ResMan::LoadTemplate("ui/other/popup_money"), nullptr);
    EXPECT_NE(ResMan::AddressLoad<AudioClip>("sounds/fx_cool"), nullptr);
    EXPECT_EQ(ResMan::AddressLoad<AudioClip>("sounds/no_such_clip"), nullptr);
}

TEST_F(UiWorld, FailingUiKeyStillReportsEveryStepAndLaterOpensLogTheFailure) {
    RemoveKey("ui");
    const std::vector<float> reports = Preload();
    // A failed key still counts as a finished step, so progress reaches 1 and preloading does not
    // hang on it.
    EXPECT_EQ(reports, (std::vector<float>{1.0f / 3, 2.0f / 3, 1.0f, 1.0f}));
    EXPECT_TRUE(ResMan::MapExists("game"));
    EXPECT_FALSE(ResMan::MapExists("ui"));
    EXPECT_TRUE(ResMan::MapExists("sounds"));

    log::Capture capture;
    auto popup = UIMan::Instance().OpenPopup<PopupBase>(G::Address::PopupSetting);
    EXPECT_EQ(popup, nullptr);
    // The text must match exactly, including the full-width colon after "Fail".
    EXPECT_TRUE(capture.Contains(
        "<color=orange>--- Create UI Fail： ui/popup_settings/popup_setting</color>"));
    EXPECT_FALSE(UIMan::Instance().IsPopupShowing());
}

TEST_F(UiWorld, ASecondPreloadReplacesTheMapsAndLookupsWaitForTheirKey) {
    Preload();
    ASSERT_NE(ResMan::LoadTemplate("ui/popup_plain"), nullptr);
    RemoveKey("ui");
    bool done = false;
    ResMan::StartPreLoad([&] { done = true; });
    // Before any key has reloaded, every map is gone.
    EXPECT_FALSE(ResMan::MapExists("game"));
    EXPECT_FALSE(ResMan::MapExists("ui"));
    // Loading is spread over frames, so frames are run until the completion callback fires.
    while (!done)
        Frames(1);
    EXPECT_TRUE(ResMan::MapExists("game"));
    // The template found before the second preload is gone, which shows that old maps are not kept
    // as a fallback when a key fails.
    EXPECT_EQ(ResMan::LoadTemplate("ui/popup_plain"), nullptr);
}

TEST_F(UiWorld, CloneNamesTheInstanceAfterTheAddressName) {
    Preload();
    auto parent = Node::Create("parent");
    auto instance = ResMan::Clone("ui/any/popup_plain", parent.get());
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->Name(), "popup_plain");
    EXPECT_EQ(instance->Parent(), parent.get());
    // This overload takes key and name separately. An unknown name and an unknown key both give
    // null.
    EXPECT_EQ(ResMan::Clone("ui", "no_such_view"), nullptr);
    EXPECT_EQ(ResMan::Clone("nokey", "popup_plain"), nullptr);
}

TEST_F(UiWorld, MapFindTakesTheFirstAssetOfTheNameAndRejectsAnotherKind) {
    auto load = std::make_shared<AssetLoad>();
    auto first = ViewTemplate::Parse("dup", testing::PlainTemplate("first"));
    auto second = ViewTemplate::Parse("dup", testing::PlainTemplate("second"));
    load->assets.emplace_back("dup", std::shared_ptr<const ViewTemplate>(first));
    load->assets.emplace_back("dup", std::shared_ptr<const ViewTemplate>(second));
    load->assets.emplace_back("clip",
                              std::make_shared<const AudioClip>(AudioClip{"clip", 22050, 1, {}}));
    GResMap map("ui", load);
    // Both templates share the name "dup", so the pointers are compared to prove that the earlier
    // entry wins.
    EXPECT_EQ(map.Find<ViewTemplate>("dup"), first);
    EXPECT_EQ(map.Find<ViewTemplate>("missing"), nullptr);
    // A name that exists with another type throws, while an unknown name gives null, so a wrong
    // request is not mistaken for a missing asset.
    EXPECT_THROW(map.Find<ViewTemplate>("clip"), ResTypeMismatch);
    // A map built without a load is valid and simply empty.
    EXPECT_EQ(GResMap("ui", nullptr).Objects().size(), 0u);
}

TEST_F(UiWorld, ElementFactoryNamesTheInstanceWithTheLeadingSlash) {
    std::shared_ptr<ViewBase> made;
    bool called = false;
    UIElementFactory::Load<ViewBase>("ui/popup_plain/popup_plain",
                                     [&](std::shared_ptr<ViewBase> v) {
                                         called = true;
                                         made = v;
                                     });
    // Starts out non-null, so finding null later proves that the failure callback ran.
    std::shared_ptr<ViewBase> failed = std::make_shared<ViewBase>();
    UIElementFactory::Load<ViewBase>("ui/none/none",
                                     [&](std::shared_ptr<ViewBase> v) { failed = v; });
    log::Capture quiet;
    Frames(1);
    ASSERT_TRUE(called);
    ASSERT_NE(made, nullptr);
    // The factory keeps the slash in front of the name, unlike ResMan::Clone, which yields
    // "popup_plain". Code that finds nodes by name has to allow for the difference.
    EXPECT_EQ(made->Name(), "/popup_plain");
    EXPECT_EQ(failed, nullptr);
}

}  // namespace
}  // namespace bb
