// The committed assets themselves: every key loads and every template builds without a
// single complaint, so an authoring slip (a renamed sprite, a broken reference) fails here.
#include <gtest/gtest.h>

#include "framework/ui/ui_binder.h"
#include "platform/assets/asset_store.h"
#include "platform/assets/sprite_atlas.h"
#include "platform/assets/view_template.h"
#include "platform/log/log.h"
#include "platform/loop/drivers.h"
#include "platform/scene/node.h"

namespace bb {
namespace {

TEST(PackagedAssets, EveryKeyLoadsAndEveryTemplateBuildsCleanly) {
    log::SetConsoleEnabled(false);
    // Registration comes before any template is built, so the UI component types are already known
    // by then.
    RegisterUiComponents();
    AssetStore& store = AssetStore::Instance();
    store.SetRoot(AssetStore::DefaultRoot());
    // Opened before the first load, so messages from loading and from building are both collected.
    log::Capture capture;
    std::vector<AssetLoadHandle> loads;
    for (const char* key : {"game", "ui", "sounds"}) {
        store.LoadKeyAsync(key, [&](const AssetLoadHandle& h) { loads.push_back(h); });
        // One frame is enough for a key's callback to arrive; the count of three below fails if
        // any is missing.
        HeadlessDriver().RunFrames(1);
    }
    ASSERT_EQ(loads.size(), 3u);
    int templates = 0;
    for (const auto& load : loads) {
        EXPECT_TRUE(load->Succeeded()) << load->what;
        for (const Asset& asset : load->assets) {
            // Other kinds of asset give null here and are skipped.
            if (auto view = asset.As<ViewTemplate>()) {
                ++templates;
                EXPECT_NE(view->Instantiate(nullptr), nullptr) << asset.Name();
            }
        }
    }
    auto uiRoot = store.BuiltinTemplate("UIRoot");
    ASSERT_NE(uiRoot, nullptr);
    EXPECT_NE(uiRoot->Instantiate(nullptr), nullptr);
    // Without this, packages holding no templates at all would pass.
    EXPECT_GT(templates, 0);
    // Each captured line becomes its own failure, so one run lists all the complaints.
    for (const auto& line : capture.Lines())
        ADD_FAILURE() << line.text;
    // Sprites are looked up by a name built at run time, from balls/ball_1 to balls/ball_8.
    for (int i = 1; i <= 8; ++i) {
        EXPECT_NE(store.FindSprite("balls/ball_" + std::to_string(i)), nullptr) << i;
    }
}

}  // namespace
}  // namespace bb
