/*
 * Gives UI tests their own asset and data folders on disk and the means to fill them, preload them
 * and advance time. SetUp builds the folders and then points the asset store at them; a test or
 * derived fixture next calls Preload, and may write more templates and preload again. TearDown
 * deletes the whole tree.
 */
#pragma once
// A UI test world: a throw-away asset root with the packaged UI root, atlases and toast plus
// small test templates, a throw-away data folder, and a preload helper.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "framework/ui/res_man.h"
#include "framework/ui/ui_man.h"
#include "platform/assets/asset_store.h"
#include "platform/log/log.h"
#include "platform/loop/drivers.h"
#include "platform/storage/files.h"

namespace bb::testing {

// A popup with an animator: "Open" plays 0.2 s and fires open_end, "Close" plays 0.2 s and
// fires close_end.
inline const char* kAnimatedPopup = R"({"name": "popup_anim", "root": {"name": "popup_anim",
  "components": [
    {"type": "UIBinder", "variables": [{"name": "label", "kind": "Component", "path": "label",
                                        "component": "Text"}]},
    {"type": "Animator", "default": "idle",
     "states": [
       {"name": "idle", "clip": {"length": 0}},
       {"name": "open", "clip": {"length": 0.2, "curves": [{"property": "Scale",
          "keys": [[0, 0.5], [0.2, 1]]}], "events": [{"time": 0.2, "name": "open_end"}]}},
       {"name": "shown", "clip": {"length": 0}},
       {"name": "close", "clip": {"length": 0.2, "curves": [{"property": "Scale",
          "keys": [[0, 1], [0.2, 0.5]]}], "events": [{"time": 0.2, "name": "close_end"}]}}],
     "transitions": [{"from": "", "to": "open", "trigger": "Open"},
                     {"from": "", "to": "close", "trigger": "Close"},
                     {"from": "open", "to": "shown", "trigger": ""}]}],
  "children": [{"name": "label", "components": [{"type": "Text", "text": "hi"}]}]}})";

// Builds a template whose root node carries the same name. The components text is raw JSON spliced
// between the brackets, so window_test with no components gives an empty array. Neither argument
// is escaped, so a quote in the name would break the JSON.
inline std::string PlainTemplate(const std::string& name, const std::string& components = "") {
    return R"({"name": ")" + name + R"(", "root": {"name": ")" + name + R"(", "components": [)" +
           components + "]}}";
}

// Derived fixtures that override SetUp must call this one first, because it creates the folders
// that Preload and Write work on. It does not preload by itself.
class UiWorld : public ::testing::Test {
  protected:
    void SetUp() override {
        log::SetConsoleEnabled(false);
        std::random_device rd;
        // Two random draws in the name keep tests running at the same time from sharing a folder.
        root_ = std::filesystem::temp_directory_path() /
                ("bb_ui_" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(root_ / "data");
        storage::SetDataDir(root_ / "data");
        // These come from the real packaged assets, so the UI root and toast under test are the
        // shipped ones.
        for (const char* packaged : {"builtin", "ui/atlas", "ui/popup_toast", "sounds"}) {
            Copy(packaged);
        }
        Write("game/window_test/window_test.json", PlainTemplate("window_test"));
        Write("game/window_fade/window_fade.json",
              PlainTemplate("window_fade", R"({"type": "CanvasGroup"})"));
        Write("ui/popup_plain/popup_plain.json", PlainTemplate("popup_plain"));
        Write("ui/popup_anim/popup_anim.json", kAnimatedPopup);
        Write("ui/popup_money/popup_money.json", PlainTemplate("popup_money"));
        // Set after the files above are in place, so the store is pointed at a filled folder.
        AssetStore::Instance().SetRoot(root_ / "assets");
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload reports a failed removal without throwing, so leftover files do
        // not fail a test.
        std::filesystem::remove_all(root_, ec);
    }

    // Writes one file below the asset root, creating its folders and replacing old content. The
    // temporary stream closes at the end of its statement, so the file is complete on return.
    void Write(const std::string& relative, const std::string& content) {
        const auto file = root_ / "assets" / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }
    // Copies a packaged file or folder to the same relative path. Only the parent is created
    // beforehand; the recursive copy makes the folder itself.
    void Copy(const std::string& relative) {
        const auto to = root_ / "assets" / relative;
        std::filesystem::create_directories(to.parent_path());
        std::filesystem::copy(AssetStore::DefaultRoot() / relative, to,
                              std::filesystem::copy_options::recursive);
    }
    // Removes a file or a whole folder, and does nothing if the key does not exist.
    void RemoveKey(const std::string& key) { std::filesystem::remove_all(root_ / "assets" / key); }

    // Runs the preload to its end; returns the progress reports.
    std::vector<float> Preload() {
        std::vector<float> reports;
        bool done = false;
        ResMan::StartPreLoad([&] { done = true; }, [&](float p) { reports.push_back(p); });
        // Stops after 20 frames, so a preload that never finishes fails the check below instead of
        // hanging the run.
        for (int i = 0; i < 20 && !done; ++i)
            Frames(1);
        EXPECT_TRUE(done) << "preload never called back";
        return reports;
    }
    static void Frames(int n) { HeadlessDriver().RunFrames(n); }
    static void Seconds(double s) { HeadlessDriver().RunSeconds(s); }

    std::filesystem::path root_;
};

}  // namespace bb::testing
