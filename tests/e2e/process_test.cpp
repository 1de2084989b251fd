// The program itself under `--script`: what it writes, how it ends, and a second run on the
// same data directory.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "scratch_dir.h"
#include "script_process.h"

using bb::e2e::Must;
using bb::e2e::ScratchDir;
using bb::e2e::ScriptProcess;
using Json = nlohmann::json;

namespace {

// Launches the program as a child process, drives it with script commands, and checks its exit
// code, its answers and what it leaves on disk. The fixture owns the scratch directory: Args
// points the program's data into it, and stderr.txt lies beside that data. Launches within one
// test share those paths, which is how a second run meets the first one's save. Tests call Finish
// before they read the log or the saved record.
class ProcessTest : public ::testing::Test {
  protected:
    // A fatal failure here keeps the test body from running. With an empty path, "data" would
    // resolve against the working directory.
    void SetUp() override { ASSERT_FALSE(dir.empty()); }

    // Passing extra replaces the default "--script -", so a caller adding options must name the
    // script too.
    std::vector<std::string> Args(int seed, std::vector<std::string> extra = {"--script", "-"}) {
        std::vector<std::string> args{"--headless", "--data-dir", (dir / "data").string(), "--seed",
                                      std::to_string(seed)};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
    // Reads the file afresh on each call; one that cannot be opened gives an empty string.
    std::string Stderr() const {
        std::ifstream in(dir / "stderr.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Must stay above dir: members are initialised in declaration order, and dir is bound from
    // scratch.
    ScratchDir scratch{"proc"};
    const std::filesystem::path& dir = scratch.path();
};

// Plays the level in progress with the hint group until it ends.
void PlayLevel(ScriptProcess& p) {
    // The bound turns a stuck level into a failure instead of an endless loop.
    for (int i = 0; i < 200; ++i) {
        if (!p.Ask("state")["playing"].get<bool>())
            return;
        const Json hint = Must(p, "hint")["hint"];
        if (!hint.empty())
            Must(p, "tap " + hint[0][0].dump() + " " + hint[0][1].dump());
        // Ask rather than Must: the tap may have ended the level, so this wait may fail, and the
        // state check at the top of the loop decides.
        p.Ask("until tappable 5");
    }
    ADD_FAILURE() << "the level did not end";
}

}  // namespace

TEST_F(ProcessTest, RestartReplaysTheSavedLevelWithANewGoal) {
    Json level2;
    {
        // The inner scope ends the first process before the second opens the same data directory.
        ScriptProcess first(Args(1), (dir / "stderr.txt").string());
        Must(first, "until popup:popup_guide_money 10");
        Must(first, "click popup_guide_money/btn_play");
        Must(first, "until tappable 10");
        PlayLevel(first);
        // PlayLevel returns once play has stopped, so wait for the next level before recording its
        // state.
        Must(first, "until playing 30");
        level2 = first.Ask("state");
        ASSERT_EQ(level2["level"], 2);
        Must(first, "quit");
        EXPECT_EQ(first.Finish(), 0);
    }
    // A different seed shows which values are drawn anew (the goal) and which belong to the level
    // (the board).
    ScriptProcess second(Args(2), (dir / "stderr.txt").string());
    Must(second, "until window:window_main_view 10");
    Must(second, "until playing 10");  // no guide the second time
    const Json s = second.Ask("state");
    EXPECT_EQ(s["popups"], Json::array());
    EXPECT_EQ(s["level"], 2);
    EXPECT_EQ(s["score"], 0);
    EXPECT_NE(s["goal"], level2["goal"]);
    EXPECT_GE(s["goal"].get<int>(), 4000);
    EXPECT_LT(s["goal"].get<int>(), 8000);
    EXPECT_EQ(s["board"], level2["board"]);  // the same layout for the same level
    // No quit was sent here; the end of input must also give exit code 0.
    EXPECT_EQ(second.Finish(), 0);
}

TEST_F(ProcessTest, StandardOutputCarriesOneJsonAnswerPerCommand) {
    const char* script =
        "# a comment, then a blank line\n"
        "\n"
        "log on\n"
        "frames 30\n"
        "bogus command\n"
        "tap 99 99\n"
        "state\n"
        "log off\n"
        "frames 1\n"
        "quit\n"
        "frames 1\n";
    const auto file = dir / "script.txt";
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before the program starts.
    std::ofstream(file) << script;
    ScriptProcess p(Args(3, {"--script", file.string()}), (dir / "stderr.txt").string());
    EXPECT_EQ(p.Finish(), 0);
    int answers = 0, logs = 0;
    for (const auto& line : p.Lines()) {
        // With exceptions off, a malformed line parses to a discarded value, and the next check
        // fails showing that line.
        const Json j = Json::parse(line, nullptr, false);
        ASSERT_TRUE(j.is_object()) << line;
        if (j.contains("log"))
            ++logs;
        else
            ++answers;
    }
    // The comment and the blank line get no answer, while the unknown command does.
    EXPECT_EQ(answers, 8);  // up to and with quit; the line after quit is not run
    EXPECT_GT(logs, 0);     // start-up logs while frames run
    EXPECT_NE(Stderr().find("Ball Bloom starting"), std::string::npos);  // the log's own place
}

TEST_F(ProcessTest, EndOfInputQuitsAndSaves) {
    ScriptProcess p(Args(4), (dir / "stderr.txt").string());
    Must(p, "until popup:popup_guide_money 10");
    Must(p, "click popup_guide_money/btn_play");
    Must(p, "until tappable 10");
    const Json hint = Must(p, "hint")["hint"];
    ASSERT_FALSE(hint.empty());
    Must(p, "tap " + hint[0][0].dump() + " " + hint[0][1].dump());
    Must(p, "seconds 5");
    const int score = p.Ask("state")["score"].get<int>();
    const int n = static_cast<int>(hint.size());
    // The sum of 5, 10, 15 and so on over n blocks: for n = 3, 5 * 3 * 4 / 2 = 30.
    EXPECT_EQ(score, 5 * n * (n + 1) / 2);
    EXPECT_EQ(p.Finish(), 0);
    // Read only after Finish, since the save is expected at exit.
    std::ifstream in(dir / "data" / "block_saved_user_data.bin");
    std::stringstream text;
    text << in.rdbuf();
    const Json record = Json::parse(text.str(), nullptr, false);
    ASSERT_TRUE(record.is_object()) << text.str();
    EXPECT_EQ(record["score"], score);
}

TEST_F(ProcessTest, BadCommandLinesAndUnreadableScriptsFail) {
    struct Case {
        std::vector<std::string> extra;
        int code;
    };
    // In order: a script file that does not exist, an unknown value for --sdk, and --script with
    // its value missing.
    const Case cases[] = {
        {{"--script", (dir / "missing.txt").string()}, 2},
        {{"--script", "-", "--sdk", "nonsense"}, 2},
        {{"--script"}, 2},
    };
    for (const auto& c : cases) {
        ScriptProcess p(Args(5, c.extra), (dir / "stderr.txt").string());
        EXPECT_EQ(p.Finish(), c.code) << c.extra.back();
        EXPECT_TRUE(p.Lines().empty()) << c.extra.back();
    }
}

// A script path that is a directory, or an empty data directory, is a mistake on the command
// line: exit code 2 and no answers, not a silent success.
TEST_F(ProcessTest, DirectoryScriptAndEmptyDataDirExitWithCodeTwo) {
    std::filesystem::create_directories(dir / "scripts");
    {
        ScriptProcess p(Args(1, {"--script", (dir / "scripts").string()}),
                        (dir / "stderr.txt").string());
        EXPECT_EQ(p.Finish(), 2);
        EXPECT_TRUE(p.Lines().empty());
        EXPECT_NE(Stderr().find("is a directory"), std::string::npos) << Stderr();
    }
    {
        // Spelled out by hand because Args always supplies a data directory that is not empty.
        ScriptProcess p({"--headless", "--data-dir", "", "--script", "-"},
                        (dir / "stderr.txt").string());
        EXPECT_EQ(p.Finish(), 2);
        EXPECT_TRUE(p.Lines().empty());
        EXPECT_NE(Stderr().find("--data-dir needs a directory"), std::string::npos) << Stderr();
    }
}
