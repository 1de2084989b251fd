/*
 * Locates the data directory, reads whole files and replaces them through a temporary. A write
 * goes from mkstemp through WriteAll and fsync to the rename, then syncs the directory and calls
 * PersistDataDir. RemoveStaleTemporaries relies on the same ".tmp" suffix that WriteFileAtomic
 * builds, so the two must change together.
 */
#include "platform/storage/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/log/log.h"
#include "platform/storage/persist.h"

namespace bb::storage {
namespace fs = std::filesystem;
namespace {

// A variable that is set but empty counts as unset.
fs::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return fs::path(xdg) / "ballbloom";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return fs::path(home) / ".local" / "share" / "ballbloom";
    }
    return fs::temp_directory_path() / "ballbloom";
}

// An empty path means that no directory has been chosen yet; DataDir then fills in the default.
fs::path& DataDirSlot() {
    static fs::path dir;
    return dir;
}

// write may take only part of the data: if it accepts 4096 of 10000 bytes, the loop goes on with
// the remaining 5904. A call interrupted by a signal is repeated.
bool WriteAll(int fd, std::string_view content) {
    const char* p = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// A rename changes the directory, so it needs a sync of its own to survive a power loss. This is
// best effort, and failures are ignored. The path is empty for a bare file name.
void SyncDirectory(const fs::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

const fs::path& DataDir() {
    fs::path& dir = DataDirSlot();
    if (dir.empty())
        dir = DefaultDataDir();
    // Creation errors are dropped here; they show up when a file in the directory is opened.
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir;
}

void SetDataDir(const fs::path& dir) {
    DataDirSlot() = dir;
}

std::optional<std::string> ReadFile(const fs::path& path) {
    return ReadFileChecked(path).text;
}

// Ends in one of three ways: text set, missing true, or error filled. An empty file counts as a
// success with an empty string.
ReadResult ReadFileChecked(const fs::path& path) {
    ReadResult result;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) {  // no file, or no directory to hold one
            result.missing = true;
        } else {
            result.error = std::strerror(errno);
        }
        return result;
    }
    std::string text;
    char buffer[16384];
    for (;;) {
        // Opening a directory read-only succeeds, so that case fails only here.
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // Taken before close, which may overwrite errno.
            result.error = std::strerror(errno);
            ::close(fd);
            return result;
        }
        if (n == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    result.text = std::move(text);
    return result;
}

// For "prefs.json" this removes names such as "prefs.json.tmpAb12Cd" and keeps "prefs.json"
// itself.
void RemoveStaleTemporaries(const fs::path& path) {
    std::error_code ec;
    const std::string prefix = path.filename().string() + ".tmp";
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    // Increments with an error code: a directory that vanishes or cannot be listed is no
    // reason to stop the game.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string().rfind(prefix, 0) == 0) {
            std::error_code removeError;
            fs::remove(it->path(), removeError);
        }
    }
}

bool WriteFileAtomic(const fs::path& path, std::string_view content) {
    std::error_code ec;
    if (path.has_parent_path())
        fs::create_directories(path.parent_path(), ec);
    // Placed beside the target because rename cannot cross file systems. mkstemp writes the final
    // name over the X's in tmp.
    std::string tmp = path.string() + ".tmpXXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        log::Error("storage: cannot create a temporary file for {}: {}", path.string(),
                   std::strerror(errno));
        return false;
    }
    // The content must be on disk before the rename, or a crash could leave the new name on
    // incomplete data.
    bool ok = WriteAll(fd, content) && ::fsync(fd) == 0;
    const int err = errno;
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(tmp.c_str(), path.c_str()) == 0) {
        SyncDirectory(path.parent_path());
        PersistDataDir();
        return true;
    }
    log::Error("storage: cannot write {}: {}", path.string(), std::strerror(ok ? errno : err));
    ::unlink(tmp.c_str());
    return false;
}

}  // namespace bb::storage
