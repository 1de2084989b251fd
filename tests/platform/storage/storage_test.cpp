#include <gtest/gtest.h>

#include <fstream>

#include "platform/log/log.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"

namespace fs = std::filesystem;
using namespace bb;

class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("bb_storage_" + std::to_string(::getpid()));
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
    for (auto& e : fs::directory_iterator(dir)) ++entries, (void)e;
    EXPECT_EQ(entries, 1);
}

TEST_F(StorageTest, AtomicWriteIntoUnwritablePlaceFailsWithOneLine) {
    log::Capture capture;
    EXPECT_FALSE(storage::WriteFileAtomic("/proc/definitely/not/here", "x"));
    EXPECT_EQ(capture.Count(), 1u);
}

TEST_F(StorageTest, PrefsRoundTripThroughFlush) {
    {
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
    EXPECT_EQ(again.GetInt("music_enable_flag", 5), 0);
}

TEST_F(StorageTest, CorruptOrTruncatedPrefsGiveDefaultsAndOneLogLine) {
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
    EXPECT_TRUE(fs::is_directory(dir / "ballbloom"));
    storage::SetDataDir(dir / "custom");
    EXPECT_EQ(storage::DataDir(), dir / "custom");
}
