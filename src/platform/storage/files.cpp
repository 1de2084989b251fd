#include "platform/storage/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/log/log.h"
#include "platform/storage/persist.h"
#include "platform/storage/write_failures.h"

namespace bb::storage {
namespace fs = std::filesystem;
namespace {

// Without a home the shared temporary folder is all there is, and anyone may have planted a
// name there: only a directory this user owns, that nobody else may enter, and that is not a
// symbolic link, is taken.
fs::path PrivateTempDataDir(std::string& problem) {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec)
        base = "/tmp";
    const fs::path dir = base / ("ballbloom-" + std::to_string(::geteuid()));
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        problem = "cannot create " + dir.string() + ": " + std::strerror(errno);
        return {};
    }
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0) {
        problem = "cannot look at " + dir.string() + ": " + std::strerror(errno);
        return {};
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
        problem = dir.string() +
                  " is not a private directory of this user (a link, another owner, or open to "
                  "others); set HOME or XDG_DATA_HOME, or pass --data-dir";
        return {};
    }
    return dir;
}

fs::path DefaultDataDir(std::string& problem) {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return fs::path(xdg) / "ballbloom";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return fs::path(home) / ".local" / "share" / "ballbloom";
    }
    return PrivateTempDataDir(problem);
}

std::string& DataDirProblemSlot() {
    static std::string problem;
    return problem;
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
    std::string& problem = DataDirProblemSlot();
    if (dir.empty()) {
        const std::string before = std::move(problem);
        problem.clear();
        dir = DefaultDataDir(problem);
        if (!problem.empty() && problem != before)
            log::Error("storage: no data directory: {}", problem);
    }
    // Made once per directory: a later look (a test's teardown, the exit) must not bring back
    // a directory that was removed on purpose; writes make their folder themselves.
    static fs::path made;
    if (!dir.empty() && dir != made) {
        std::error_code ec;
        fs::create_directories(dir, ec);
        made = dir;
    }
    return dir;
}

std::optional<std::string> DataDirProblem() {
    DataDir();
    const std::string& problem = DataDirProblemSlot();
    return problem.empty() ? std::nullopt : std::optional(problem);
}

void SetDataDir(const fs::path& dir) {
    DataDirSlot() = dir;
    DataDirProblemSlot().clear();
}

std::optional<std::string> ReadFile(const fs::path& path) {
    return ReadFileChecked(path).text;
}

ReadResult ReadFileChecked(const fs::path& path) {
    ReadResult result;
    // Non-blocking: a FIFO in the file's place must not hold the game up at the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) {  // no file, or no directory to hold one
            result.missing = true;
        } else {
            result.error = std::strerror(errno);
        }
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // A FIFO, a device or a directory would block, never end, or fail at the read.
        result.error = "not a regular file";
        ::close(fd);
        return result;
    }
    std::string text;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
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
    std::string tmp = path.string() + ".tmpXXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        const std::string why = std::strerror(errno);
        log::Error("storage: cannot create a temporary file for {}: {}", path.string(), why);
        NoteWriteFailed(path, why);
        return false;
    }
    bool ok = WriteAll(fd, content) && ::fsync(fd) == 0;
    const int err = errno;
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(tmp.c_str(), path.c_str()) == 0) {
        SyncDirectory(path.parent_path());
        PersistDataDir();
        NoteWriteSucceeded(path);
        return true;
    }
    const std::string why = std::strerror(ok ? errno : err);
    log::Error("storage: cannot write {}: {}", path.string(), why);
    ::unlink(tmp.c_str());
    NoteWriteFailed(path, why);
    return false;
}

}  // namespace bb::storage
