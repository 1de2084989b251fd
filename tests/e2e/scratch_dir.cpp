/*
 * Creates a uniquely named directory with mkdtemp, which fills in the pattern in place, and
 * deletes the tree on destruction, ignoring a failed removal.
 */
#include "scratch_dir.h"

#include <stdlib.h>

#include <string>
#include <system_error>

namespace bb::e2e {

ScratchDir::ScratchDir(std::string_view what) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("bb_e2e_" + std::string(what) + "_XXXXXX"))
            .string();
    if (::mkdtemp(pattern.data()))
        _path = pattern;
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    if (!_path.empty())
        std::filesystem::remove_all(_path, ec);
}

}  // namespace bb::e2e
