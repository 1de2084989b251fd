// The players' game as built for the install and the .deb: the same play, without the debug
// panel and without the commands that feed the reward layer (answers, stub settings,
// reachability, debug options), and assets only from BB_ASSET_DIR or its own prefix.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "script_process.h"
#include "tree_search.h"

using bb::e2e::Must;
using bb::e2e::ScriptProcess;
using bb::e2e::TextNamed;
using Json = nlohmann::json;

namespace {

class PlayerProcessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bb_e2e_player_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        setenv("BB_ASSET_DIR", BB_SOURCE_DIR "/assets", 1);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::vector<std::string> Args(std::vector<std::string> extra = {"--script", "-"}) {
        std::vector<std::string> args{"--headless", "--data-dir", (dir / "data").string(), "--seed",
                                      "5"};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
    std::string Read(const std::filesystem::path& file) const {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path dir;
};

std::string Balance(ScriptProcess& p) {
    return TextNamed(p.Ask("tree window_main_view/user_money_info")["tree"], "txt_money");
}

TEST_F(PlayerProcessTest, RefusesTheRewardLayersCommandsAndStillPlaysALevelThrough) {
    ScriptProcess p(Args(), (dir / "stderr.txt").string(), BB_BALLBLOOM_PLAYER);
    Must(p, "until popup:popup_guide_money 10");
    Must(p, "seconds 1.2");  // the balance has counted up to the SDK's
    const std::string balance = Balance(p);
    ASSERT_FALSE(balance.empty());
    struct Case {
        const char* command;
        const char* error;
    };
    // Each would change the balance, an offer or a switch of the reward layer in a
    // development build.
    const Case refused[] = {
        {R"(sdk {"action":"sync_amount","jsonData":{"code":"0","amount":"9999.00"}})",
         "sdk: not in the player's game"},
        {R"(sdk {"action":"redpacket_config","jsonData":{"code":"0","config":{"configId":"x","value":99,"showRedUI":true}}})",
         "sdk: not in the player's game"},
        {"stub simMoneyNum 9999", "stub: not in the player's game"},
        {"network off", "network: not in the player's game"},
        {"options", "options: not in the player's game"},
        {"option DebugGameWin", "option: not in the player's game"},
        {"option DebugSendRedpacketData", "option: not in the player's game"},
    };
    for (const Case& c : refused)
        EXPECT_EQ(p.Ask(c.command), Json({{"error", c.error}})) << c.command;
    Must(p, "seconds 1");
    EXPECT_EQ(Balance(p), balance);
    EXPECT_EQ(p.Ask("state")["level"], 1) << "no instant win";

    // Taps and the reading commands stay, so the players' game can be checked headless.
    Must(p, "click popup_guide_money/btn_play");
    Must(p, "until tappable 10");
    for (int i = 0; i < 200 && p.Ask("state")["level"] == 1; ++i) {
        const Json hint = Must(p, "hint")["hint"];
        if (!hint.empty())
            Must(p, "tap " + hint[0][0].dump() + " " + hint[0][1].dump());
        p.Ask("until tappable 5");
    }
    EXPECT_EQ(p.Ask("state")["level"], 2);
    Must(p, "quit");
    EXPECT_EQ(p.Finish(), 0);
    const Json save = Json::parse(Read(dir / "data" / "block_saved_user_data.bin"), nullptr, false);
    ASSERT_TRUE(save.is_object()) << Read(dir / "data" / "block_saved_user_data.bin");
    EXPECT_EQ(save.value("level", 0), 2) << save.dump();
}

TEST_F(PlayerProcessTest, CommandLineRefusesThePanelAndTheAndroidBackends) {
    struct Case {
        std::vector<std::string> extra;
        int code;
        const char* says;  // on standard error, or standard output for a code of 0
    };
    const Case cases[] = {
        {{"--script", "-", "--debug-panel"},
         2,
         "--debug-panel: the debug panel is not in the player's game"},
        {{"--script", "-", "--sdk", "android"}, 2, "--sdk needs stub or ios"},
        {{"--version"}, 0, "ballbloom " BB_TEST_VERSION},
    };
    for (const Case& c : cases) {
        ScriptProcess p(Args(c.extra), (dir / "stderr.txt").string(), BB_BALLBLOOM_PLAYER);
        EXPECT_EQ(p.Finish(), c.code) << c.says;
        const std::string said =
            c.code == 0 ? (p.Lines().empty() ? "" : p.Lines()[0]) : Read(dir / "stderr.txt");
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
    }
}

// Built in this clone, the players' game still never reads the clone's assets: without
// BB_ASSET_DIR it looks only beside itself, says where, and stops.
TEST_F(PlayerProcessTest, ReadsAssetsOnlyFromItsPrefixOrTheAssetDirectory) {
    unsetenv("BB_ASSET_DIR");
    ScriptProcess p(Args({"--frames", "1"}), (dir / "stderr.txt").string(), BB_BALLBLOOM_PLAYER);
    EXPECT_EQ(p.Finish(), 1);
    const std::string said = Read(dir / "stderr.txt");
    const auto beside = (std::filesystem::path(BB_BALLBLOOM_PLAYER_FILE).parent_path() / ".." /
                         "share" / "ballbloom")
                            .lexically_normal();
    EXPECT_NE(said.find("no asset folder found; looked in: " + beside.string()), std::string::npos)
        << said;
    EXPECT_EQ(said.find(BB_SOURCE_DIR "/assets"), std::string::npos) << said;
}

}  // namespace
