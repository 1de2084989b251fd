// The red packet loop as a player meets it in the program with its defaults: a level ends, the
// offline stub offers a red packet, the offer opens over the next level, the video claim is
// answered with the money popup, and the balance counts up to the credit.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/money/money.h"
#include "script_process.h"
#include "tree_search.h"

using bb::e2e::Must;
using bb::e2e::ScriptProcess;
using bb::e2e::TextNamed;
using Json = nlohmann::json;

namespace {

std::string Text(ScriptProcess& p, const std::string& path) {
    const Json answer = p.Ask("tree " + path);
    return answer.contains("tree") ? answer["tree"].value("text", "") : "";
}

TEST(RedPacketProcess, LevelEndOfferClaimedWithAVideoCreditsTheBalance) {
    std::string pattern = (std::filesystem::temp_directory_path() / "bb_e2e_rp_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    {
        ScriptProcess p(
            {"--headless", "--data-dir", (dir / "data").string(), "--seed", "5", "--script", "-"},
            (dir / "stderr.txt").string());
        Must(p, "network on");
        Must(p, "until popup:popup_guide_money 10");
        Must(p, "click popup_guide_money/btn_play");
        Must(p, "until tappable 10");
        for (int i = 0; i < 200 && p.Ask("state")["level"] == 1; ++i) {
            const Json hint = Must(p, "hint")["hint"];
            if (!hint.empty())
                Must(p, "tap " + hint[0][0].dump() + " " + hint[0][1].dump());
            p.Ask("until tappable 5");
        }
        Must(p, "until popup:popup_combine_money 10");
        EXPECT_EQ(p.Ask("state")["level"], 2) << "the offer waits for the next level in play";
        Must(p, "seconds 0.6");
        const std::string money = Text(p, "popup_combine_money/txt_money");
        const double value = std::stod(money);
        EXPECT_GE(value, 0.5);
        EXPECT_LE(value, 3.0);
        EXPECT_EQ(money.substr(money.size() - 3), "元");
        // The video doubles what the offer shows, to the fen.
        const bb::money::Fen doubled =
            2 * bb::money::ParseYuan(money.substr(0, money.size() - 3)).fen.value_or(0);
        Must(p, "click popup_combine_money/btn_reward");
        Must(p, "until popup:popup_money 2");
        EXPECT_EQ(Text(p, "popup_money/txt_rewards"), "看视频辛苦啦\r\n<#F4D405>获得翻倍奖励+" +
                                                          bb::money::FormatFen(doubled) +
                                                          "元</color>");
        Must(p, "until nopopup 5");
        Must(p, "seconds 2");
        const Json balance = p.Ask("tree window_main_view/user_money_info");
        EXPECT_EQ(TextNamed(balance["tree"], "txt_money"),
                  bb::money::FormatFen(10038 + doubled) + "元");
        EXPECT_TRUE(p.Ask("until tappable 5").contains("ok"));
        Must(p, "quit");
        EXPECT_EQ(p.Finish(), 0);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
