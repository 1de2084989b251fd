#pragma once
// A throw-away asset root for one test process.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/assets/asset_store.h"

namespace bb::testing {

class TempAssetRoot {
  public:
    TempAssetRoot() {
        std::random_device rd;
        root_ = std::filesystem::temp_directory_path() /
                ("bb_assets_" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(root_);
    }
    ~TempAssetRoot() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    const std::filesystem::path& Path() const { return root_; }

    void Write(const std::string& relative, const std::string& content) const {
        const auto file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }
    // Copies a folder of the packaged assets (e.g. "builtin") into this root.
    void CopyPackaged(const std::string& relative) const {
        std::filesystem::create_directories((root_ / relative).parent_path());
        std::filesystem::copy(AssetStore::DefaultRoot() / relative, root_ / relative,
                              std::filesystem::copy_options::recursive);
    }

  private:
    std::filesystem::path root_;
};

// A one-node template with the given root fields (JSON object members, without braces).
inline std::string TemplateJson(const std::string& name, const std::string& rootFields = "") {
    return R"({"name": ")" + name + R"(", "root": {"name": ")" + name + "\"" +
           (rootFields.empty() ? "" : ", " + rootFields) + "}}";
}

}  // namespace bb::testing
