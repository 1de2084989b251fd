/*
 * Creates a uniquely named directory, points storage at it, and deletes the whole tree when the
 * object goes out of scope.
 */
#pragma once
// A fresh data directory for one test, removed afterwards.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/storage/files.h"

namespace bb::testing {

class TempDataDir {
  public:
    explicit TempDataDir(
        const std::filesystem::path& parent = std::filesystem::temp_directory_path()) {
        std::string pattern = (parent / "bb_data_XXXXXX").string();
        _path = ::mkdtemp(pattern.data());
        storage::SetDataDir(_path);
    }
    ~TempDataDir() {
        std::error_code ec;
        // With an error_code, a failed removal is ignored; the throwing overload would end the
        // process from inside the destructor.
        std::filesystem::remove_all(_path, ec);
    }
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }

  private:
    std::filesystem::path _path;
};

}  // namespace bb::testing
