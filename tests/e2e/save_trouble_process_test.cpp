// The program when its files cannot be kept: the player is told at once ("无法保存进度"),
// `quit` answers the error and the run ends with exit code 3; a FIFO in a file's place never
// holds the start up; and without a home the game keeps its data in a private directory of
// its own, or refuses to start when someone planted that name.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "scratch_dir.h"
#include "script_process.h"
#include "tree_search.h"

using bb::e2e::ScratchDir;
using bb::e2e::ScriptProcess;
using bb::e2e::TextNamed;
using Json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

constexpr const char* kSaveFailedToast = "无法保存进度";

class SaveTrouble : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(dir.empty()); }
    std::string StderrFile() const { return (dir / "stderr.txt").string(); }
    std::string Stderr() const {
        std::stringstream text;
        text << std::ifstream(StderrFile()).rdbuf();
        return text.str();
    }
    // Plays the first tap of a fresh game; false when the start did not get that far.
    static bool StartPlaying(ScriptProcess& p) {
        return !p.Ask("until popup:popup_guide_money 10").contains("error") &&
               !p.Ask("click popup_guide_money/btn_play").contains("error") &&
               !p.Ask("until tappable 10").contains("error");
    }
    ScratchDir scratch{"save"};
    const std::filesystem::path& dir = scratch.path();
};

TEST_F(SaveTrouble, AFileThatCannotBeWrittenIsToldAtOnceAndQuitAnswersIt) {
    // A save that is no file is also unreadable: its own toast says so, and the game keeps it
    // as it is rather than write over it.
    const std::string lostSave = "存档无法读取，已从第1关开始";
    struct Case {
        const char* what;
        const char* file;  // the file named in quit's error
        std::function<void(const fs::path& data)> spoil;
        std::string toast;  // on screen once the first level is in play
    };
    const Case cases[] = {
        {"--data-dir names a regular file", "block_saved_user_data.bin",
         [](const fs::path& data) { std::ofstream(data) << "not a directory"; }, kSaveFailedToast},
        {"a FIFO in place of the save", "block_saved_user_data.bin",
         [](const fs::path& data) {
             fs::create_directories(data);
             ::mkfifo((data / "block_saved_user_data.bin").c_str(), 0600);
         },
         lostSave},
        {"a FIFO in place of the preferences", "prefs.json",
         [](const fs::path& data) {
             fs::create_directories(data);
             ::mkfifo((data / "prefs.json").c_str(), 0600);
         },
         kSaveFailedToast},
        {"a directory in place of the save", "block_saved_user_data.bin",
         [](const fs::path& data) { fs::create_directories(data / "block_saved_user_data.bin"); },
         lostSave},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path data = dir / "data";
        fs::remove_all(data);
        c.spoil(data);
        ScriptProcess p({"--headless", "--seed", "3", "--data-dir", data.string(), "--script", "-"},
                        StderrFile());
        ASSERT_TRUE(StartPlaying(p)) << Stderr();
        EXPECT_EQ(TextNamed(p.Ask("tree popup_toast")["tree"], "label"), c.toast);
        const Json quit = p.Ask("quit");
        ASSERT_TRUE(quit.contains("error")) << quit.dump();
        EXPECT_NE(quit["error"].get<std::string>().find(c.file), std::string::npos) << quit.dump();
        EXPECT_EQ(p.Finish(), 3);
    }
}

TEST_F(SaveTrouble, AFileThatWritesAgainIsNoLongerAnError) {
    // Only the first save fails: the directory appears once the game has started.
    const fs::path data = dir / "data";
    std::ofstream(data) << "in the way";
    ScriptProcess p({"--headless", "--seed", "3", "--data-dir", data.string(), "--script", "-"},
                    StderrFile());
    ASSERT_TRUE(StartPlaying(p));
    fs::remove(data);
    fs::create_directories(data);
    EXPECT_EQ(p.Ask("quit"), Json({{"ok", true}}));
    EXPECT_EQ(p.Finish(), 0);
    EXPECT_TRUE(fs::is_regular_file(data / "block_saved_user_data.bin"));
}

class NoHome : public SaveTrouble {
  protected:
    void SetUp() override {
        SaveTrouble::SetUp();
        // The program inherits these; this process is this test's alone.
        ::unsetenv("HOME");
        ::unsetenv("XDG_DATA_HOME");
        ::setenv("TMPDIR", dir.c_str(), 1);
    }
    fs::path Private() const { return dir / ("ballbloom-" + std::to_string(::geteuid())); }
};

TEST_F(NoHome, TheGameKeepsItsSaveInAPrivateDirectoryOfItsOwn) {
    ScriptProcess p({"--headless", "--seed", "3", "--script", "-"}, StderrFile());
    ASSERT_TRUE(StartPlaying(p)) << Stderr();
    EXPECT_EQ(p.Ask("quit"), Json({{"ok", true}}));
    EXPECT_EQ(p.Finish(), 0);
    struct stat st {};
    ASSERT_EQ(::lstat(Private().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(fs::is_regular_file(Private() / "block_saved_user_data.bin"));
}

TEST_F(NoHome, APlantedLinkIsRefusedAndNothingIsWrittenThrough) {
    const fs::path victim = dir / "another_users_folder";
    fs::create_directories(victim);
    fs::create_directory_symlink(victim, Private());
    ScriptProcess p({"--headless", "--seed", "3", "--script", "-"}, StderrFile());
    EXPECT_EQ(p.Finish(), 2);
    EXPECT_TRUE(p.Lines().empty());
    EXPECT_NE(Stderr().find("nowhere safe to keep the save"), std::string::npos) << Stderr();
    EXPECT_TRUE(fs::is_empty(victim));
}

}  // namespace
