// The player's files under bad conditions: only regular files are read (a FIFO, device or
// directory in a file's place gives an error at once, never a hang), a failed write is noted
// and told once per trouble, and without a home the data directory is a private one of this
// user's own, never one that someone else planted.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "platform/storage/write_failures.h"

namespace fs = std::filesystem;
using namespace bb;

namespace {

// Gives every test a fresh directory of its own, so that files, FIFOs and planted folders of one
// test cannot reach another.
class FileSafety : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "bb_file_safety_XXXXXX";
        const fs::path base = fs::temp_directory_path() / pattern;
        // mkdtemp writes the final name over the X's, so it needs a writable buffer and not the
        // path's constant string.
        std::string text = base.string();
        ASSERT_NE(::mkdtemp(text.data()), nullptr);
        dir = text;
    }
    void TearDown() override {
        // A test's listener may refer to its local variables, which are gone by now, so it is
        // taken off before anything else can report a failure.
        storage::SetWriteFailureListener({});
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(FileSafety, OnlyRegularFilesAreRead) {
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_directories(dir / "folder");
    struct Case {
        const char* what;
        fs::path path;
    };
    const Case cases[] = {
        {"a FIFO without a writer (would block the open or the read)", dir / "fifo"},
        {"a character device that never ends", "/dev/zero"},
        {"a directory", dir / "folder"},
    };
    for (const Case& c : cases) {
        const storage::ReadResult read = storage::ReadFileChecked(c.path);
        EXPECT_FALSE(read.text) << c.what;
        // The path exists, so it must not pass for a missing file: a caller could take that for a
        // first start.
        EXPECT_FALSE(read.missing) << c.what;
        EXPECT_EQ(read.error, "not a regular file") << c.what;
    }
}

TEST_F(FileSafety, PrefsInPlaceOfAFifoStartOnDefaultsAndReportTheUnsavedFile) {
    ASSERT_EQ(::mkfifo((dir / "prefs.json").c_str(), 0600), 0);
    // Opened before the Prefs object, since its constructor reads the file and logs the complaint.
    log::Capture capture;
    storage::Prefs prefs(dir / "prefs.json");
    EXPECT_EQ(capture.Count(), 1u);
    EXPECT_TRUE(capture.Contains("not a regular file"));
    prefs.SetInt("sound_enable_flag", 1);
    // The write has to refuse the FIFO. Renaming a finished file onto the path would succeed and
    // silently replace it, which the lstat below would show.
    EXPECT_FALSE(prefs.Flush());
    const auto unsaved = storage::UnsavedFiles();
    ASSERT_EQ(unsaved.size(), 1u);
    EXPECT_EQ(unsaved[0].file, dir / "prefs.json");
    struct stat st {};
    ASSERT_EQ(::lstat((dir / "prefs.json").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "left as it was";
}

// A trouble lasts from the first failed write of a file to its next good one. Writes "a" and "b"
// fail within one trouble and are told once, "c" ends it and empties the unsaved list, and "d"
// opens a second, making two in all.
TEST_F(FileSafety, AFailedWriteIsToldOncePerTroubleAndForgottenWhenItWritesAgain) {
    std::vector<std::string> told;
    storage::SetWriteFailureListener(
        [&](const storage::WriteFailure& f) { told.push_back(f.file.filename().string()); });
    // A regular file where the data directory should be: nothing below it can be written.
    std::ofstream(dir / "blocked") << "not a directory";
    const fs::path save = dir / "blocked" / "save.bin";
    log::Capture capture;
    EXPECT_FALSE(storage::WriteFileAtomic(save, "a"));
    EXPECT_FALSE(storage::WriteFileAtomic(save, "b"));
    EXPECT_EQ(told, std::vector<std::string>{"save.bin"}) << "one word per trouble";
    ASSERT_EQ(storage::UnsavedFiles().size(), 1u);
    // The system's own text for a path that runs through something other than a directory.
    EXPECT_EQ(storage::UnsavedFiles()[0].why, "Not a directory");

    fs::remove(dir / "blocked");
    // Nothing named "blocked" exists at this point, so the write has to create the missing parent
    // folder itself.
    EXPECT_TRUE(storage::WriteFileAtomic(save, "c"));
    EXPECT_TRUE(storage::UnsavedFiles().empty());
    fs::remove_all(dir / "blocked");
    std::ofstream(dir / "blocked") << "again";
    EXPECT_FALSE(storage::WriteFileAtomic(save, "d"));
    EXPECT_EQ(told.size(), 2u) << "a new trouble is told again";
}

// Without HOME and XDG_DATA_HOME: the temporary folder is TMPDIR here, so the test owns it.
class NoHome : public FileSafety {
  protected:
    // The base goes first because TMPDIR is pointed at its directory. The old values are copied
    // before any variable changes, as the pointer from getenv may not outlive that.
    void SetUp() override {
        FileSafety::SetUp();
        for (const char* name : {"HOME", "XDG_DATA_HOME", "TMPDIR"}) {
            const char* value = std::getenv(name);
            // An unset variable is kept apart from an empty one, so that TearDown can unset it
            // again instead of leaving it set to nothing.
            saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        ::unsetenv("HOME");
        ::unsetenv("XDG_DATA_HOME");
        ::setenv("TMPDIR", dir.c_str(), 1);
        // Drops any directory chosen earlier, so that the next query works it out from the changed
        // environment.
        storage::SetDataDir({});
    }
    void TearDown() override {
        for (const auto& [name, value] : saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        FileSafety::TearDown();
    }
    // The user id in the name keeps users of a shared temporary folder apart: id 1000 gets
    // "ballbloom-1000".
    fs::path Private() const { return dir / ("ballbloom-" + std::to_string(::geteuid())); }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(NoHome, TheGameMakesItsOwnPrivateDirectory) {
    EXPECT_EQ(storage::DataDirProblem(), std::nullopt);
    EXPECT_EQ(storage::DataDir(), Private());
    struct stat st {};
    // lstat does not follow links, so a symbolic link to a directory would fail the check below.
    ASSERT_EQ(::lstat(Private().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(NoHome, APlantedOrSharedDirectoryIsRefusedAndLeftAlone) {
    const fs::path elsewhere = dir / "someone_elses";
    fs::create_directories(elsewhere);
    struct Case {
        const char* what;
        std::function<void()> plant;
    };
    const Case cases[] = {
        {"a symbolic link to another user's folder",
         [&] { fs::create_directory_symlink(elsewhere, Private()); }},
        {"a folder others may enter",
         [&] {
             // The mode of a new folder is cut by the umask, so chmod sets the exact one
             // afterwards.
             fs::create_directory(Private());
             ::chmod(Private().c_str(), 0777);
         }},
        {"a folder of another owner",
         [&] {
             // The mode is the right one here, which leaves the owner as the only reason to
             // refuse.
             fs::create_directory(Private());
             ::chmod(Private().c_str(), 0700);
             ASSERT_EQ(::chown(Private().c_str(), 65534, 65534), 0) << "needs root";
         }},
        {"a regular file", [&] { std::ofstream(Private()) << "x"; }},
    };
    for (const Case& c : cases) {
        if (std::string(c.what) == "a folder of another owner" && ::geteuid() != 0)
            continue;  // only root can hand a folder to someone else
        // On the link row's leftovers this removes the link itself and not the folder it points
        // to.
        fs::remove_all(Private());
        c.plant();
        // Makes the directory be judged afresh; otherwise the verdict on the previous row could
        // stand.
        storage::SetDataDir({});
        log::Capture capture;
        const std::optional<std::string> problem = storage::DataDirProblem();
        ASSERT_TRUE(problem) << c.what;
        EXPECT_NE(problem->find("not a private directory"), std::string::npos) << *problem;
        EXPECT_TRUE(storage::DataDir().empty()) << c.what;
        // The problem and the directory were both asked for, yet the refusal is logged once.
        EXPECT_EQ(capture.Count(), 1u) << c.what;
        // Nothing may have been written through the link.
        EXPECT_TRUE(fs::is_empty(elsewhere)) << c.what;
    }
}

}  // namespace
