/*
 * Checks file storage against a real directory: whole-file replacement, reads that tell a missing
 * file from a failed one, the choice of data directory, and preferences kept as JSON. Each test
 * gets an empty directory from the fixture and often plants files there before it builds the
 * object under test, since preferences load and clean up in their constructor. A log capture
 * counts the lines a failure writes, so it must exist before the call that fails.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"

namespace fs = std::filesystem;
using namespace bb;

class StorageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's files.
        dir = fs::temp_directory_path() / ("bb_storage_" + std::to_string(::getpid()));
        // A run that was killed may have left a directory under the same id.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(StorageTest, AtomicWriteReplacesWholeFileAndLeavesNoTemporaries) {
    const fs::path file = dir / "save.bin";
    ASSERT_TRUE(storage::WriteFileAtomic(file, "first version, rather long"));
    ASSERT_TRUE(storage::WriteFileAtomic(file, "second"));
    EXPECT_EQ(storage::ReadFile(file).value(), "second");
    int entries = 0;
    for (auto& e : fs::directory_iterator(dir))
        ++entries, (void)e;
    // Just save.bin: a temporary left by either write would raise the count.
    EXPECT_EQ(entries, 1);
}

TEST_F(StorageTest, AtomicWriteIntoUnwritablePlaceFailsWithOneLine) {
    log::Capture capture;
    // The kernel's /proc accepts no new directories, even from root, so this fails whoever runs
    // the test.
    EXPECT_FALSE(storage::WriteFileAtomic("/proc/definitely/not/here", "x"));
    EXPECT_EQ(capture.Count(), 1u);
}

TEST_F(StorageTest, PrefsRoundTripThroughFlush) {
    {
        // The inner scope ends this object before the file is opened again, so the values below
        // can come only from disk.
        storage::Prefs prefs(dir / "prefs.json");
        EXPECT_FALSE(prefs.HasKey("sound_enable_flag"));
        EXPECT_EQ(prefs.GetInt("sound_enable_flag", 7), 7);
        prefs.SetInt("sound_enable_flag", 1);
        prefs.SetInt("music_enable_flag", 0);
        ASSERT_TRUE(prefs.Flush());
    }
    storage::Prefs again(dir / "prefs.json");
    EXPECT_TRUE(again.HasKey("music_enable_flag"));
    EXPECT_EQ(again.GetInt("sound_enable_flag"), 1);
    // A stored 0 must win over the default of 5; zero does not mean absent.
    EXPECT_EQ(again.GetInt("music_enable_flag", 5), 0);
}

TEST_F(StorageTest, CorruptOrTruncatedPrefsGiveDefaultsAndOneLogLine) {
    // Cut-off JSON, bytes that are no JSON, and valid JSON whose top level is an array instead of
    // an object.
    for (const char* text : {"{\"sound_enable_flag\": 1, \"mus", "\x01\x02garbage", "[1,2]"}) {
        std::ofstream(dir / "prefs.json") << text;
        log::Capture capture;
        storage::Prefs prefs(dir / "prefs.json");
        EXPECT_FALSE(prefs.HasKey("sound_enable_flag")) << text;
        EXPECT_EQ(capture.Count(), 1u) << text;
    }
}

TEST_F(StorageTest, DataDirFollowsXdgUnlessOverridden) {
    ::setenv("XDG_DATA_HOME", dir.c_str(), 1);
    EXPECT_EQ(storage::DataDir(), dir / "ballbloom");
    // The fixture's directory started out empty, so DataDir itself must have created this folder.
    EXPECT_TRUE(fs::is_directory(dir / "ballbloom"));
    storage::SetDataDir(dir / "custom");
    EXPECT_EQ(storage::DataDir(), dir / "custom");
}

TEST_F(StorageTest, CheckedReadTellsMissingFromUnreadable) {
    std::ofstream(dir / "text.txt") << "hello";
    fs::create_directories(dir / "folder");
    const auto present = storage::ReadFileChecked(dir / "text.txt");
    EXPECT_EQ(present.text, "hello");
    EXPECT_FALSE(present.missing);
    const auto missing = storage::ReadFileChecked(dir / "nothing.txt");
    EXPECT_FALSE(missing.text);
    EXPECT_TRUE(missing.missing);
    // Absence is an ordinary answer, so it carries no error text.
    EXPECT_TRUE(missing.error.empty());
    // A directory where the file should be opens but cannot be read: an error, not missing.
    const auto folder = storage::ReadFileChecked(dir / "folder");
    EXPECT_FALSE(folder.text);
    EXPECT_FALSE(folder.missing);
    EXPECT_FALSE(folder.error.empty());
    // Below a file there can be no file at all.
    const auto underFile = storage::ReadFileChecked(dir / "text.txt" / "inner");
    EXPECT_FALSE(underFile.text);
    EXPECT_TRUE(underFile.missing);
}

// Writes cut short by a kill leave "prefs.json.tmpXXXXXX" beside the file; the next start
// removes them and nothing else.
TEST_F(StorageTest, PrefsRemoveTemporariesOfInterruptedWrites) {
    std::ofstream(dir / "prefs.json") << R"({"sound_enable_flag": 0})";
    // The bare ".tmp" name counts as a temporary too, with no suffix after it.
    for (const char* name : {"prefs.json.tmpA1b2C3", "prefs.json.tmp", "prefs.json.tmpzzzzzz"})
        std::ofstream(dir / name) << "{\"half";
    // Near misses: a longer name without ".tmp", another file's temporary, and unrelated data.
    for (const char* name : {"prefs.jsonx", "other.tmp1", "block_saved_user_data.bin"})
        std::ofstream(dir / name) << "keep";
    storage::Prefs prefs(dir / "prefs.json");
    // Reading 0 and not 9 shows that the real file was loaded and not swept away with the
    // temporaries.
    EXPECT_EQ(prefs.GetInt("sound_enable_flag", 9), 0);
    std::vector<std::string> left;
    for (auto& e : fs::directory_iterator(dir))
        left.push_back(e.path().filename().string());
    // Directory iteration has no fixed order.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"block_saved_user_data.bin", "other.tmp1",
                                              "prefs.json", "prefs.jsonx"}));
}

// A preferences file that exists but cannot be read is kept for a later run: defaults now,
// one line, and no write over it.
TEST_F(StorageTest, UnreadablePrefsFileIsNeverOverwritten) {
    // A directory cannot be read as a file even by root, whom permission bits would not stop.
    fs::create_directories(dir / "prefs.json" / "inside");
    log::Capture capture;
    storage::Prefs prefs(dir / "prefs.json");
    EXPECT_EQ(capture.Count(), 1u);
    prefs.SetInt("sound_enable_flag", 1);
    EXPECT_FALSE(prefs.Flush());
    // The capture still holds the line from loading; the refused flush adds the second.
    EXPECT_EQ(capture.Count(), 2u);
    EXPECT_TRUE(fs::is_directory(dir / "prefs.json" / "inside"));
}
