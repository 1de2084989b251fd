// The program itself killed with SIGKILL at random moments of play, over and over on one data
// directory: after every kill the save still parses, it holds at least the level whose board
// the game last reported as in play, and the next start leaves no temporary file behind.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "scratch_dir.h"
#include "script_process.h"

using bb::e2e::ScratchDir;
using bb::e2e::ScriptProcess;
using Json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

// BB_KILL_TEST_KILLS raises the count for a long run (200 and more); the suite uses fewer.
int KillCount() {
    const char* text = std::getenv("BB_KILL_TEST_KILLS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 40;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Temporaries(const fs::path& dir) {
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        if (e.path().filename().string().find(".tmp") != std::string::npos)
            found.push_back(e.path().filename().string());
    }
    return found;
}

// The button that closes each popup a run meets (the offers are claimed); none for those
// that close by themselves.
const char* CloserOf(const std::string& popup) {
    static const std::map<std::string, const char*> closers = {
        {"popup_guide_money", "btn_play"},
        {"popup_first_withdraw_claim", "btn_go"},
        {"popup_combine_money", "btn_reward"},
        {"popup_huanchong_money", "btn_reward"},
        {"popup_huanchong_money_fail", "btn_continue"},
        {"popup_money", nullptr},
        {"popup_toast", nullptr},
    };
    const auto it = closers.find(popup);
    return it == closers.end() ? "btn_close" : it->second;
}

class KillTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(dir.empty()); }
    ScratchDir scratch{"kill"};
    const std::filesystem::path& dir = scratch.path();
};

TEST_F(KillTest, RandomKillsNeverLoseTheSaveOrTheStartedLevel) {
    const fs::path data = dir / "data";
    const fs::path save = data / "block_saved_user_data.bin";
    std::mt19937 rng(16);
    std::uniform_int_distribution<int> delayMs(0, 900);
    int lastPlayed = 0;  // the last level the game reported in play (its board entered)
    int kills = 0, newLevels = 0;
    const int total = KillCount();
    for (int run = 0; run < total; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        ScriptProcess game({"--headless", "--data-dir", data.string(), "--seed",
                            std::to_string(run + 1), "--time-scale", "20", "--script", "-"},
                           (dir / "stderr.txt").string());
        ASSERT_GT(game.Pid(), 0);
        // Once the main window is up the start is done, and between answers no write is in
        // flight: what is on disk now is what the start left.
        // The offers' claims must not depend on the machine's network.
        game.Ask("network on");
        const Json up = game.Ask("until window:window_main_view 30");
        ASSERT_TRUE(up.contains("ok")) << up.dump() << ReadText(dir / "stderr.txt");
        const Json first = game.Ask("state");
        EXPECT_EQ(Temporaries(data), std::vector<std::string>{});
        if (fs::exists(save)) {
            const Json stored = Json::parse(ReadText(save), nullptr, false);
            ASSERT_TRUE(stored.is_object()) << "save does not parse: " << ReadText(save);
            ASSERT_TRUE(stored["level"].is_number_integer());
            EXPECT_GE(stored["level"].get<int>(), lastPlayed);
            EXPECT_GE(first["level"].get<int>(), lastPlayed) << "the game restarts behind";
        } else {
            EXPECT_EQ(lastPlayed, 0) << "the save is gone";
        }

        std::atomic<bool> killed{false};
        const pid_t pid = game.Pid();
        std::thread killer([&, wait = delayMs(rng)] {
            std::this_thread::sleep_for(std::chrono::milliseconds(wait));
            ::kill(pid, SIGKILL);
            killed = true;
        });
        // Play until the kill cuts the pipe: tap the hint group, close what pops up, note
        // every level reported in play.
        for (int step = 0; step < 100000; ++step) {
            Json answer = game.Ask("until tappable 3");
            if (answer.is_null())
                break;
            Json state = game.Ask("state");
            if (state.is_null())
                break;
            if (state["playing"].get<bool>()) {
                const int level = state["level"].get<int>();
                newLevels += level > lastPlayed ? 1 : 0;
                lastPlayed = std::max(lastPlayed, level);
            }
            for (const auto& popup : state["popups"]) {
                const std::string name = popup.get<std::string>();
                const char* closer = CloserOf(name);
                game.Ask(closer ? "click " + name + "/" + closer : std::string("until nopopup 5"));
            }
            if (answer.contains("ok") && game.Ask("tap hint").is_null())
                break;
        }
        killer.join();
        ASSERT_TRUE(killed.load());
        const int code = game.Finish();
        EXPECT_EQ(code, 128 + SIGKILL) << "the game ended on its own";
        ++kills;
    }
    // A last clean start over what the kills left.
    ScriptProcess last({"--headless", "--data-dir", data.string(), "--script", "-"},
                       (dir / "stderr.txt").string());
    ASSERT_TRUE(last.Ask("until window:window_main_view 30").contains("ok"));
    const Json state = last.Ask("state");
    EXPECT_EQ(Temporaries(data), std::vector<std::string>{});
    EXPECT_GE(state["level"].get<int>(), lastPlayed);
    EXPECT_EQ(last.Ask("quit"), Json({{"ok", true}}));
    EXPECT_EQ(last.Finish(), 0);
    EXPECT_EQ(kills, total);
    EXPECT_GT(newLevels, 0) << "no level was ever reached in play";
    std::printf("kill test: %d kills, last level in play %d, %d new levels reported\n", kills,
                lastPlayed, newLevels);
}

}  // namespace
