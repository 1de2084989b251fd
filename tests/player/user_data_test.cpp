/*
 * Checks how the player record is loaded, validated and saved, using real files in a temporary
 * directory. Tests plant raw bytes where the save belongs, load them through UserDataIO or
 * UserMan, then compare the record, the log lines and what is left on disk. UserMan is one
 * instance shared by the tests, so a test that uses it calls Init first to drop what an earlier
 * one left.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/core/timer_data.h"
#include "platform/device/guid/guid.h"
#include "platform/log/log.h"
#include "platform/storage/files.h"
#include "player/user_data_io.h"
#include "player/user_man.h"
#include "temp_data_dir.h"

namespace bb {
namespace {

namespace fs = std::filesystem;

// Bypasses UserDataIO, so a test can plant content that Save would not produce. Binary mode keeps
// the bytes as given, and the stream closes on return, so a load that follows sees them all.
void WriteRaw(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

// Directory iteration has no fixed order, so a caller expecting several files must sort before
// comparing.
std::vector<fs::path> AsideFiles(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// The directory member is built before the test body runs, so storage already points at an empty
// folder there.
class UserDataTest : public ::testing::Test {
  protected:
    testing::TempDataDir dir;
    fs::path SaveFile() const { return dir.Path() / "block_saved_user_data.bin"; }
};

TEST_F(UserDataTest, FirstStartWritesNothingUntilTheFirstSave) {
    UserMan& user = UserMan::Instance();
    user.Init();
    EXPECT_EQ(user.GameLevel(), 1);
    EXPECT_EQ(user.GetUserData().userName, "User01");
    EXPECT_TRUE(user.GetUserData().isGuide);
    EXPECT_TRUE(device::IsGuidText(user.GetUserData().uid)) << user.GetUserData().uid;
    EXPECT_FALSE(fs::exists(SaveFile()));

    ASSERT_TRUE(user.Save());
    ASSERT_TRUE(fs::exists(SaveFile()));
    // Reads from disk independently of UserMan. Equality covers the uid, which differs between
    // fresh records, so a load that silently created a new record would fail here.
    const UserData reloaded = UserDataIO::LoadOrCreat();
    EXPECT_EQ(reloaded, user.GetUserData());
    EXPECT_EQ(reloaded.level, 1);
}

TEST_F(UserDataTest, FreshRecordsHaveDistinctIds) {
    EXPECT_NE(UserDataIO::Create().uid, UserDataIO::Create().uid);
}

struct StoredText {
    const char* text;
    int level;
    const char* userName;
    int score;
};

// A parsed record takes type defaults for absent keys, unlike a fresh one: "{}" gives level 0,
// where Create gives 1. An empty or absent name becomes "User01", and numbers are converted
// without a log line, so 2.0 loads as 2 and "15" as 15.
TEST_F(UserDataTest, StoredTextLoadsWithTypeDefaultsAndValidatedName) {
    const StoredText cases[] = {
        {"{}", 0, "User01", 0},
        {R"({"level": 45, "userName": ""})", 45, "User01", 0},
        {R"({"level": 3, "score": 120, "userName": "Ann", "unknown": [1]})", 3, "Ann", 120},
        {R"({"level": 2.0, "score": "15"})", 2, "User01", 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        WriteRaw(SaveFile(), c.text);
        log::Capture capture;
        const UserData data = UserDataIO::LoadOrCreat();
        EXPECT_EQ(data.level, c.level);
        EXPECT_EQ(data.userName, c.userName);
        EXPECT_EQ(data.score, c.score);
        EXPECT_EQ(capture.Count(), 0u);
        EXPECT_TRUE(AsideFiles(dir.Path()).empty());
    }
}

TEST_F(UserDataTest, UnreadableFileGivesFreshRecordOneLogLineAndIsKeptAside) {
    // Covers broken syntax, valid JSON that is not an object, and a value that does not convert.
    // The last case passes its length, 3 + 7 = 10 bytes, because its leading NUL would otherwise
    // end the string at once.
    const std::string cases[] = {
        "{",      "not json",          "null",
        "[1, 2]", R"({"level": "x"})", std::string("\x00\xff\x13garbage", 10)};
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        // Constructing this moves the data directory away from the fixture's, so the single aside
        // file expected below can only come from this case.
        testing::TempDataDir own;
        WriteRaw(own.Path() / "block_saved_user_data.bin", text);
        log::Capture capture;
        const UserData data = UserDataIO::LoadOrCreat();
        EXPECT_EQ(data.level, 1);
        EXPECT_EQ(data.userName, "User01");
        EXPECT_EQ(capture.Count(), 1u);
        EXPECT_FALSE(fs::exists(own.Path() / "block_saved_user_data.bin"));
        const auto aside = AsideFiles(own.Path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(storage::ReadFile(aside[0]), text);
    }
}

// The first load moves "{1" away, which frees the name for "{2". Two aside files must then exist,
// so the second may not replace the first.
TEST_F(UserDataTest, RepeatedCorruptionKeepsEveryOldFile) {
    WriteRaw(SaveFile(), "{1");
    UserDataIO::LoadOrCreat();
    WriteRaw(SaveFile(), "{2");
    UserDataIO::LoadOrCreat();
    const auto aside = AsideFiles(dir.Path());
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents{*storage::ReadFile(aside[0]), *storage::ReadFile(aside[1])};
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"{1", "{2"}));
}

// A level the game could never have written (below 0, above the highest level, or the
// overflowed counter of an older build) is treated like unreadable content.
TEST_F(UserDataTest, LevelOutOfRangeIsKeptAsideAndStartsOver) {
    // The accepted range is 0 to 1000000000, so -1 and 1000000001 miss it by one. All four values
    // fit a 32-bit int, so it is the range check and not the number conversion that rejects them.
    const char* const cases[] = {R"({"level": -1, "userName": "Ann"})", R"({"level": -2147483648})",
                                 R"({"level": 1000000001})", R"({"level": 2147483647})"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        testing::TempDataDir own;
        WriteRaw(own.Path() / "block_saved_user_data.bin", text);
        log::Capture capture;
        UserMan& user = UserMan::Instance();
        user.Init();
        EXPECT_EQ(user.GameLevel(), 1);
        // The first case stores "Ann", so this shows that the whole record is replaced, not just
        // its level.
        EXPECT_EQ(user.GetUserData().userName, "User01");
        EXPECT_EQ(user.ReadState(), SaveReadState::SetAside);
        EXPECT_TRUE(user.SaveUnreadable());
        EXPECT_NE(user.SaveReadError().find("out of range"), std::string::npos);
        EXPECT_EQ(capture.Count(), 1u);
        const auto aside = AsideFiles(own.Path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(storage::ReadFile(aside[0]), text);
        // The fresh record is saved normally afterwards.
        ASSERT_TRUE(user.Save());
        EXPECT_EQ(UserDataIO::LoadOrCreat().level, 1);
    }
    // Both ends of the range are valid: they load as they are and nothing is set aside.
    for (const char* text : {R"({"level": 0})", R"({"level": 1000000000})"}) {
        SCOPED_TRACE(text);
        testing::TempDataDir own;
        WriteRaw(own.Path() / "block_saved_user_data.bin", text);
        UserMan::Instance().Init();
        EXPECT_EQ(UserMan::Instance().ReadState(), SaveReadState::Loaded);
        EXPECT_FALSE(UserMan::Instance().SaveUnreadable());
        EXPECT_TRUE(AsideFiles(own.Path()).empty());
    }
}

TEST_F(UserDataTest, ReadStateTellsNoFileFromLoaded) {
    UserMan& user = UserMan::Instance();
    user.Init();
    EXPECT_EQ(user.ReadState(), SaveReadState::NoFile);
    EXPECT_FALSE(user.SaveUnreadable());
    ASSERT_TRUE(user.Save());
    user.Init();
    EXPECT_EQ(user.ReadState(), SaveReadState::Loaded);
}

// A save that exists but cannot be read (here: something that is not a readable file in its
// place) is not corrupt content: it stays where it is, the run plays with a fresh record and
// never writes over it.
TEST_F(UserDataTest, ReadErrorKeepsTheFileAndWritesNothing) {
    // A directory at the save path cannot be read as a file even by root, whom permission bits
    // would not stop. The file inside it shows at the end that nothing was replaced.
    fs::create_directories(SaveFile() / "progress");
    WriteRaw(SaveFile() / "progress" / "level", "41");
    log::Capture capture;
    UserMan& user = UserMan::Instance();
    user.Init();
    EXPECT_EQ(user.ReadState(), SaveReadState::ReadFailed);
    EXPECT_TRUE(user.SaveUnreadable());
    EXPECT_FALSE(user.SaveReadError().empty());
    EXPECT_EQ(user.GameLevel(), 1);
    EXPECT_EQ(capture.Count(), 1u);
    EXPECT_TRUE(AsideFiles(dir.Path()).empty());
    user.SetGameLevel(5);
    // Drops the line logged by Init, so the count below covers the refused save alone.
    capture.Clear();
    EXPECT_FALSE(user.Save());
    EXPECT_EQ(capture.CountContaining("Save skipped"), 1u);
    EXPECT_EQ(storage::ReadFile(SaveFile() / "progress" / "level"), "41");
}

// Level 1 rather than 0 shows that an empty file gives a fresh record, not the type defaults that
// "{}" gives.
TEST_F(UserDataTest, EmptyFileGivesFreshRecordSilently) {
    WriteRaw(SaveFile(), "");
    log::Capture capture;
    EXPECT_EQ(UserDataIO::LoadOrCreat().level, 1);
    EXPECT_EQ(capture.Count(), 0u);
}

TEST_F(UserDataTest, SaveReadsBackEqualInEveryMember) {
    UserData data = UserDataIO::Create();
    data.level = 77;
    data.score = 5305;
    data.goalScore = 7999;
    data.gameState = 2;
    data.luckyScore = 4;
    data.userLevel = 28;
    data.userLevelExp = 310;
    data.isGuide = false;
    data.userName = "玩家";
    // Members are compared exactly, so the saved text needs enough digits to restore each float
    // bit for bit. 0.1f and 1/3 have no exact binary form, and 0.99999994f is the largest float
    // below 1.
    for (float progress : {0.1f, 1.0f / 3.0f, 0.02f * 7, 0.99999994f}) {
        data.flowerProgress = progress;
        // Differs from progress in each round, for example 0.9 against 0.1, so swapping the two
        // members would show.
        data.targetFlowerProgress = 1.0f - progress;
        ASSERT_TRUE(UserDataIO::Save(data));
        EXPECT_EQ(UserDataIO::LoadOrCreat(), data);
    }
}

// The values differ from key to key, so a setter that writes to another member is caught. 0.25 and
// 0.75 are exact in binary, which lets a stored float equal the double.
TEST_F(UserDataTest, PropertiesWriteTheirOwnKeys) {
    struct Case {
        void (*set)(UserMan&);
        const char* key;
        double value;
    };
    const Case cases[] = {
        {[](UserMan& u) { u.SetGameLevel(12); }, "level", 12},
        {[](UserMan& u) { u.SetScore(340); }, "score", 340},
        {[](UserMan& u) { u.SetGoalScore(5000); }, "goalScore", 5000},
        {[](UserMan& u) { u.SetGameState(2); }, "gameState", 2},
        {[](UserMan& u) { u.SetUserFlower(0.25f); }, "flowerProgress", 0.25},
        {[](UserMan& u) { u.SetTargetFlower(0.75f); }, "targetFlowerProgress", 0.75},
    };
    UserMan& user = UserMan::Instance();
    user.Init();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        c.set(user);
        ASSERT_TRUE(user.Save());
        // Parses the raw file instead of loading it, because a misspelt key used by both save and
        // load would still round-trip.
        auto tree = JsonParser::ToObject(*storage::ReadFile(SaveFile()));
        ASSERT_TRUE(tree.has_value());
        EXPECT_EQ((*tree)[c.key].get<double>(), c.value);
    }
}

TEST_F(UserDataTest, StaleTemporariesOfCutShortSavesAreRemovedOnLoad) {
    ASSERT_TRUE(UserDataIO::Save(UserDataIO::Create()));
    // Looks like a save cut off halfway: the save's own name plus ".tmp" and a suffix. The
    // unrelated file next to it must survive the cleanup.
    WriteRaw(dir.Path() / "block_saved_user_data.bin.tmpAbC123", "{\"lev");
    WriteRaw(dir.Path() / "other.txt", "keep");
    UserDataIO::LoadOrCreat();
    EXPECT_FALSE(fs::exists(dir.Path() / "block_saved_user_data.bin.tmpAbC123"));
    EXPECT_TRUE(fs::exists(dir.Path() / "other.txt"));
    EXPECT_TRUE(fs::exists(SaveFile()));
}

// Adding a timer whose id is already present updates the existing object instead of replacing it.
// After the third call there are still two entries, "energy" is still the first pointer, and its
// month has gone from 5 to 6, so code holding that pointer sees the new date.
TEST_F(UserDataTest, DuplicateTimerIdKeepsOneEntry) {
    UserMan& user = UserMan::Instance();
    user.Init();
    auto first = std::make_shared<TimerData>("energy");
    first->SetStartDate(DateTime{2024, 5, 1, 8, 0, 0});
    auto second = std::make_shared<TimerData>("energy");
    second->SetStartDate(DateTime{2024, 6, 2, 9, 30, 0});
    user.AddTimerData(first);
    user.AddTimerData(std::make_shared<TimerData>("coin"));
    user.AddTimerData(second);
    EXPECT_EQ(user.TimerDataCount(), 2u);
    EXPECT_EQ(user.GetTimerData("energy"), first);
    EXPECT_EQ(first->StartDate().month, 6);
    EXPECT_EQ(user.GetTimerData("missing"), nullptr);
}

TEST_F(UserDataTest, InitForgetsTimersIconAndKeepsMemoryOnlySlotsOutOfTheFile) {
    UserMan& user = UserMan::Instance();
    user.Init();
    user.AddTimerData(std::make_shared<TimerData>("t"));
    user.SetUserMoney(1250);
    ASSERT_TRUE(user.Save());
    // Searches the raw text for the digits, so the amount would be found under whatever key it was
    // written.
    EXPECT_EQ(storage::ReadFile(SaveFile())->find("1250"), std::string::npos);
    user.Init();
    EXPECT_EQ(user.TimerDataCount(), 0u);
    EXPECT_EQ(user.UserIcon(), nullptr);
}

}  // namespace
}  // namespace bb
