#pragma once
// A folder of a test's own under the temporary directory, removed with everything in it when
// the test ends. The suite points TMPDIR into the build tree, so nothing lands in /tmp.
#include <filesystem>
#include <string_view>

namespace bb::e2e {

class ScratchDir {
  public:
    // Creates "bb_e2e_<what>_XXXXXX"; path() is empty when it could not be created.
    explicit ScratchDir(std::string_view what);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return _path; }

  private:
    std::filesystem::path _path;
};

}  // namespace bb::e2e
