#pragma once
// The game's UI on the packaged assets with the reward layer answered by the offline stub, in a
// throw-away data folder. The stub logs what the SDK is asked to do, which is what these tests
// look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "economy/vendor/vendor.h"
#include "framework/ui/res_man.h"
#include "framework/ui/ui_man.h"
#include "platform/assets/asset_store.h"
#include "platform/log/log.h"
#include "platform/loop/drivers.h"
#include "platform/scene/button.h"
#include "platform/scene/scene.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "sdk/core/tamsel_sdk.h"
#include "sdk/stub/busi_stub.h"
#include "ui/popups/one_off_popups.h"

namespace bb::test {

inline constexpr const char* kWithdrawLine = "[BusiStub] SDK打开提现页面";
inline std::string VoiceLine(int voice) {
    return "<color=#88ff00>--- 播放音效：" + std::to_string(voice) + "</color>";
}

class PopupsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log::SetConsoleEnabled(false);
        std::random_device rd;
        _dir = std::filesystem::temp_directory_path() /
               ("bb_popups_" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(_dir);
        storage::SetDataDir(_dir);
        storage::Prefs::Reload();
        AssetStore::Instance().SetRoot(AssetStore::DefaultRoot());
        TamselSDK::Init();
        Vendor::Instance().Init();
        bool loaded = false;
        ResMan::StartPreLoad([&] { loaded = true; });
        for (int i = 0; i < 30 && !loaded; ++i)
            Frames(1);
        ASSERT_TRUE(loaded);
        UIMan::Instance();
        InstallOneOffPopups();
    }
    void TearDown() override {
        Scene::Instance().Clear();
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }

    static void Frames(int n) { HeadlessDriver().RunFrames(n); }
    // Long enough for any open or close transition.
    static void Settle() { Frames(40); }
    static bool Showing(const PopupBase* popup) {
        for (const auto& p : UIMan::Instance().Popups()) {
            if (p.get() == popup)
                return true;
        }
        return false;
    }
    // Every button in the popup's part, by node name.
    static std::vector<std::string> ButtonNames(const PopupBase& popup) {
        std::vector<std::string> names;
        for (Button* b : popup.GetNode()->GetComponentsInChildren<Button>(true))
            names.push_back(b->GetNode()->Name());
        return names;
    }
    static bool Click(const PopupBase& popup, const char* path) {
        Node* n = popup.Find(path);
        Button* b = n != nullptr ? n->GetComponent<Button>() : nullptr;
        return b != nullptr && b->Click();
    }

  private:
    std::filesystem::path _dir;
};

}  // namespace bb::test
