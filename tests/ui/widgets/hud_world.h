#pragma once
// A world for the reward layer's widgets: the packaged assets, a throw-away data folder, the
// whole SDK bridge on the offline stub, a seeded generator and the fixed-step loop. Widgets
// are mounted from their packaged view parts under a fresh host node of the content layer.
#include <gtest/gtest.h>
#include <functional>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "economy/vendor/vendor.h"
#include "framework/ui/res_man.h"
#include "framework/ui/ui_man.h"
#include "platform/assets/asset_store.h"
#include "platform/log/log.h"
#include "platform/loop/drivers.h"
#include "platform/random/random.h"
#include "platform/scene/node.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "sdk/core/tamsel_sdk.h"
#include "sdk/stub/busi_stub.h"
#include "ui/widgets/hud_parts.h"
#include "ui/widgets/ui_bullet_head.h"

namespace bb::testing {

using Stub = TamselBusiSDKStub;

class HudWorld : public ::testing::Test {
  protected:
    void SetUp() override {
        log::SetConsoleEnabled(false);
        std::random_device rd;
        _dir = std::filesystem::temp_directory_path() /
               ("bb_hud_" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(_dir);
        storage::SetDataDir(_dir);
        storage::Prefs::Reload();
        random::Seed(7);
        UIBulletHead::ResetShared();
        AssetStore::Instance().SetRoot(AssetStore::DefaultRoot());
        TamselSDK::Init();
        Vendor::Instance().Init();
        bool done = false;
        ResMan::StartPreLoad([&] { done = true; }, [](float) {});
        for (int i = 0; i < 30 && !done; ++i)
            Frames(1);
        ASSERT_TRUE(done) << "preload never finished";
    }
    void TearDown() override {
        for (const auto& host : _hosts) {
            if (auto node = host.lock())
                Destroy(node.get());
        }
        Frames(1);
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }

    // A widget of type T bound to a fresh instance of `address`; `beforeBinding` may change
    // the instance first (a test that the widget, not its view file, sets something up).
    template <class T>
    std::shared_ptr<T> Mount(const char* address,
                             const std::function<void(Node*)>& beforeBinding = {}) {
        auto host = Node::Create("host", UIMan::GetRootNode(UILayer::Content));
        _hosts.push_back(host);
        Node* part = MountHudPart(host.get(), address);
        EXPECT_NE(part, nullptr) << address;
        if (!part)
            return nullptr;
        if (beforeBinding)
            beforeBinding(part);
        auto widget = std::make_shared<T>();
        widget->BindView(part);
        return widget;
    }

    static void Frames(int n) { HeadlessDriver().RunFrames(n); }
    static void Seconds(double s) { HeadlessDriver().RunSeconds(s); }

    std::filesystem::path _dir;
    std::vector<std::weak_ptr<Node>> _hosts;
};

}  // namespace bb::testing
