#pragma once
// A scene with the packaged "game" view parts and atlases loaded, a board root at the world
// origin, the tile template made inactive as the main window keeps it, and helpers to step the
// headless loop and collect tap events.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/tile_data.h"
#include "framework/core/event_bus.h"
#include "framework/ui/ui_binder.h"
#include "platform/assets/asset_store.h"
#include "platform/assets/view_template.h"
#include "platform/log/log.h"
#include "platform/loop/drivers.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace bb::test {

class BoardViewsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log::SetConsoleEnabled(false);
        RegisterUiComponents();
        AssetStore::Instance().SetRoot(AssetStore::DefaultRoot());
        AssetStore::Instance().LoadKeyAsync("game",
                                            [this](const AssetLoadHandle& h) { _load = h; });
        Frames(1);
        ASSERT_TRUE(_load && _load->Succeeded());
        board = Node::Create("tile_node");
        board->SetSizeDelta({1020, 1020});
        tileTemplate = Part("tile", board.get());
        ASSERT_NE(tileTemplate, nullptr);
        tileTemplate->SetActive(false);
        GEvent::Bind(Events::OnClickTile, EventHandler(this, "taps", [this](const EventPayload& p) {
                         taps.push_back(std::any_cast<TileData*>(p));
                     }));
    }
    void TearDown() override {
        GEvent::Release(Events::OnClickTile,
                        EventHandler(this, "taps", [](const EventPayload&) {}));
        Scene::Instance().Clear();
    }

    // An instance of the packaged part `name` under `parent`, or null.
    Node* Part(const std::string& name, Node* parent) {
        for (const Asset& asset : _load->assets) {
            if (asset.Name() != name)
                continue;
            if (auto view = asset.As<ViewTemplate>())
                return view->Instantiate(parent).get();
        }
        return nullptr;
    }

    static void Frames(int n) { HeadlessDriver().RunFrames(n); }

    std::shared_ptr<Node> board;
    Node* tileTemplate = nullptr;
    std::vector<TileData*> taps;

  private:
    AssetLoadHandle _load;
};

}  // namespace bb::test
