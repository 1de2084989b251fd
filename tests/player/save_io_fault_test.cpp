// Saves and loads where the file system says no: a save that cannot be read, a full disk, a
// data directory that cannot be written or lies under a file. Each runs in a child process,
// as an unprivileged user when the tests run as root (so permissions apply), and must keep
// what is on disk intact with one clear line per failed save.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/log/log.h"
#include "platform/storage/files.h"
#include "player/user_data_io.h"
#include "player/user_man.h"
#include "temp_data_dir.h"

namespace bb {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

struct ChildLimits {
    bool unprivileged = false;
    rlim_t fileSize = RLIM_INFINITY;
};

// Runs `body` in a forked child and returns its exit code (or 100 + signal). The body
// returns 0 when all went as expected, otherwise the number of the check that failed.
int InChild(const ChildLimits& limits, const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (limits.unprivileged && ::geteuid() == 0) {
            if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                ::_exit(90);
        }
        if (limits.fileSize != RLIM_INFINITY) {
            ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
            const rlimit limit{limits.fileSize, limits.fileSize};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                ::_exit(91);
        }
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

std::size_t ErrorLines(const log::Capture& capture) {
    std::size_t n = 0;
    for (const auto& line : capture.Lines())
        n += line.level == log::Level::Error ? 1 : 0;
    return n;
}

std::size_t Temporaries(const fs::path& dir) {
    std::size_t n = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        n += e.path().filename().string().find(".tmp") != std::string::npos ? 1 : 0;
    return n;
}

class SaveIoFaultTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The unprivileged child must reach the directory.
        fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
        UserData old = UserDataIO::Create();
        old.level = 7;
        old.userName = "Ann";
        ASSERT_TRUE(UserDataIO::Save(old));
        oldText = *storage::ReadFile(SaveFile());
        fs::permissions(SaveFile(), fs::perms::owner_read | fs::perms::owner_write |
                                        fs::perms::group_read | fs::perms::others_read);
    }
    fs::path SaveFile() const { return dir.Path() / UserDataIO::SAVED_USER_DATA_NAME; }

    // Under the system's shared temporary folder, not the suite's own inside the build tree:
    // the unprivileged child must reach the directory through every folder above it, and a
    // clone may sit in a folder only its owner can enter.
    testing::TempDataDir dir{"/tmp"};
    std::string oldText;
};

TEST_F(SaveIoFaultTest, PermissionDeniedSaveIsLeftWhereItIsAndNotOverwritten) {
    fs::permissions(SaveFile(), fs::perms::none);
    const int failed = InChild({.unprivileged = true}, [] {
        log::Capture capture;
        UserMan& user = UserMan::Instance();
        user.Init();
        if (user.ReadState() != SaveReadState::ReadFailed || !user.SaveUnreadable())
            return 1;
        if (user.GameLevel() != 1 || ErrorLines(capture) != 1)
            return 2;
        if (user.SaveReadError().find("ermission") == std::string::npos)
            return 3;
        user.SetGameLevel(3);
        if (user.Save() || user.Save() || ErrorLines(capture) != 3)
            return 4;
        return 0;
    });
    EXPECT_EQ(failed, 0);
    fs::permissions(SaveFile(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(storage::ReadFile(SaveFile()), oldText);
    std::size_t entries = 0;
    for (const auto& e : fs::directory_iterator(dir.Path()))
        ++entries, (void)e;
    EXPECT_EQ(entries, 1u) << "nothing set aside, nothing new";
}

struct WriteFault {
    const char* name;
    ChildLimits limits;
    // Prepares the directory; returns the data directory the child uses.
    std::function<fs::path(const fs::path& dir)> prepare;
};

TEST_F(SaveIoFaultTest, FailedSavesLogOneLineEachAndKeepTheOldSave) {
    const WriteFault cases[] = {
        // A file size limit makes every write fail as on a full disk.
        {"full disk", {.fileSize = 64}, [](const fs::path& d) { return d; }},
        {"unwritable data dir",
         {.unprivileged = true},
         [](const fs::path& d) {
             fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec |
                                    fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
             return d;
         }},
        {"data dir under a file",
         {},
         [](const fs::path& d) { return d / UserDataIO::SAVED_USER_DATA_NAME / "data"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dataDir = c.prepare(dir.Path());
        const bool underFile = dataDir != dir.Path();
        const int failed = InChild(c.limits, [&] {
            storage::SetDataDir(dataDir);
            log::Capture capture;
            UserMan& user = UserMan::Instance();
            user.Init();
            if (user.GameLevel() != (underFile ? 1 : 7) || ErrorLines(capture) != 0)
                return 1;
            user.SetGameLevel(8);
            for (int save = 1; save <= 3; ++save) {
                if (user.Save())
                    return 2;
                if (ErrorLines(capture) != static_cast<std::size_t>(save))
                    return 3;
            }
            return 0;
        });
        EXPECT_EQ(failed, 0);
        fs::permissions(dir.Path(), fs::perms::owner_all);
        EXPECT_EQ(storage::ReadFile(SaveFile()), oldText);
        EXPECT_EQ(Temporaries(dir.Path()), 0u);
    }
}

}  // namespace
}  // namespace bb
