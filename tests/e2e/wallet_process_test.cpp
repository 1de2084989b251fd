// The offline stub's money through the program: each claim pays what its offer shows (a video
// doubles it), the balance survives a restart, a won draw is credited, won levels count towards
// the first withdrawal and the lucky draw, and the rest to 300 yuan adds up to the fen.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/money/money.h"
#include "scratch_dir.h"
#include "script_process.h"
#include "tree_search.h"

using bb::e2e::Must;
using bb::e2e::ScratchDir;
using bb::e2e::ScriptProcess;
using bb::e2e::TextNamed;
using bb::money::Fen;
using Json = nlohmann::json;

namespace {

class WalletProcess : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(dir.empty()); }

    std::unique_ptr<ScriptProcess> Start() {
        auto p = std::make_unique<ScriptProcess>(
            std::vector<std::string>{"--headless", "--data-dir", (dir / "data").string(), "--seed",
                                     "11", "--script", "-"},
            (dir / ("stderr" + std::to_string(++runs) + ".txt")).string());
        Must(*p, "network on");
        return p;
    }
    // From the first start's money guide to a level in play.
    void Play(ScriptProcess& p) {
        if (p.Ask("until popup:popup_guide_money 5").contains("ok"))
            Must(p, "click popup_guide_money/btn_play");
        Must(p, "until tappable 10");
    }
    static std::string Text(ScriptProcess& p, const std::string& path) {
        const Json answer = p.Ask("tree " + path);
        return answer.contains("tree") ? answer["tree"].value("text", "") : "<none>";
    }
    static bool Active(ScriptProcess& p, const std::string& path) {
        const Json answer = p.Ask("tree " + path);
        return answer.contains("tree") && answer["tree"].value("visible", false);
    }
    // An amount text as the game shows it ("101.88元"), in fen.
    static Fen FenOf(std::string text) {
        const std::string yuan = "元";
        if (text.size() >= yuan.size() && text.substr(text.size() - yuan.size()) == yuan)
            text.resize(text.size() - yuan.size());
        const bb::money::Read read = bb::money::ParseYuan(text);
        EXPECT_TRUE(read.fen.has_value()) << text;
        return read.fen.value_or(-1);
    }
    // The balance once its count-up has settled.
    static Fen Balance(ScriptProcess& p) {
        Must(p, "seconds 1.2");
        const Json tree = Must(p, "tree window_main_view/user_money_info")["tree"];
        return FenOf(TextNamed(tree, "txt_money"));
    }
    // Wins the level in play; its offer opens over the next one. The offer's amount.
    static Fen WinAndMeetTheOffer(ScriptProcess& p) {
        Must(p, "option DebugGameWin");
        Must(p, "until popup:popup_combine_money 15");
        Must(p, "seconds 0.6");
        return FenOf(Text(p, "popup_combine_money/txt_money"));
    }

    ScratchDir scratch{"wallet"};
    const std::filesystem::path& dir = scratch.path();
    int runs = 0;
};

TEST_F(WalletProcess, ClaimsPayTheOfferAndTheBalanceOutlastsARestart) {
    Fen expected = 0;
    {
        auto p = Start();
        Play(*p);
        expected = Balance(*p);
        EXPECT_EQ(expected, 10038) << "the stub's first balance";

        // A plain claim: the flying red packet, the offer's value.
        const Fen plain = WinAndMeetTheOffer(*p);
        Must(*p, "click popup_combine_money/btn_receive");
        Must(*p, "until nopopup 5");
        expected += plain;
        EXPECT_EQ(Balance(*p), expected);

        // A video claim: the money popup says the doubled value, and that is what is credited.
        Must(*p, "until tappable 10");
        const Fen video = WinAndMeetTheOffer(*p);
        Must(*p, "click popup_combine_money/btn_reward");
        Must(*p, "until popup:popup_money 2");
        EXPECT_EQ(Text(*p, "popup_money/txt_rewards"), "看视频辛苦啦\r\n<#F4D405>获得翻倍奖励+" +
                                                           bb::money::FormatFen(2 * video) +
                                                           "元</color>");
        Must(*p, "until nopopup 5");
        expected += 2 * video;
        EXPECT_EQ(Balance(*p), expected);
        Must(*p, "quit");
        EXPECT_EQ(p->Finish(), 0);
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "stub_wallet.json"));
    {
        auto p = Start();
        Play(*p);
        EXPECT_EQ(Balance(*p), expected) << "the restart goes on from the wallet";
        Must(*p, "quit");
        EXPECT_EQ(p->Finish(), 0);
    }
}

TEST_F(WalletProcess, WonLevelsCountTowardsTheWithdrawalAndTheDrawWhichIsCredited) {
    auto p = Start();
    Play(*p);
    const std::string bar = "window_main_view/luckydraw_progress/hud_luckydraw_progress/root/";
    EXPECT_EQ(Text(*p, bar + "bar/txt_progress"), "0/5");
    Must(*p, "stub DebugSimOffer false");  // no offers in the way of the bar
    Must(*p, "option DebugGameWin");
    Must(*p, "until tappable 15");
    Must(*p, "seconds 2.5");
    EXPECT_EQ(Text(*p, bar + "bar/txt_progress"), "1/5");
    EXPECT_EQ(Text(*p, bar + "txt_info"),
              "再过 <color=#FFFF00>4</color> 关，即可提现 <color=#FFFF00>0.3</color> 元");
    // The lucky draw bar starts at 1 of 4: two more won levels make a draw pending.
    for (int level = 0; level < 2; ++level) {
        Must(*p, "option DebugGameWin");
        Must(*p, "until tappable 15");
    }
    Must(*p, "seconds 2.5");
    EXPECT_EQ(Text(*p, bar + "bar/txt_progress"), "3/5");
    const Fen before = Balance(*p);
    Must(*p, "click " + bar + "btn_withdraw");
    Must(*p, "until popup:popup_luckydraw 2");
    // Ten minutes from the level that earned it, on the game's clock.
    const std::string left = Text(*p, "popup_luckydraw/txt_time");
    EXPECT_TRUE(left.rfind("09:", 0) == 0 || left == "10:00") << left;
    Must(*p, "click popup_luckydraw/btn_play");
    Must(*p, "until popup:popup_luckydraw_result 4");
    EXPECT_EQ(Text(*p, "popup_luckydraw_result/txt_num"), "+410.00<size=100>元</size>");
    Must(*p, "click popup_luckydraw_result/btn_close");
    Must(*p, "until nopopup 3");
    EXPECT_EQ(Balance(*p), before + 41000);
    Must(*p, "quit");
    EXPECT_EQ(p->Finish(), 0);
}

// Pairs that sum to exactly 300 yuan hide the rest line; a fen short shows it.
TEST_F(WalletProcess, TheRestToThreeHundredAddsUpToTheFen) {
    struct Case {
        const char* balance;
        const char* offer;
        const char* rest;  // empty: hidden
    };
    const Case cases[] = {
        {"297.03", "2.97", ""},
        {"299.99", "0.01", ""},
        {"0.01", "299.99", ""},
        {"150.15", "149.85", ""},
        {"299.98", "0.01", "再赚 0.01元\n可提现 300元"},
        {"100.38", "1.87", "再赚 197.75元\n可提现 300元"},
        {"123456.78", "1.00", ""},
    };
    auto p = Start();
    Play(*p);
    Must(*p, "stub DebugSimOffer false");
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.balance) + " + " + c.offer);
        Must(*p, std::string("stub DebugUserMoney ") + c.balance);
        Must(*p, R"(sdk {"action":"sync_amount","jsonData":""})");
        EXPECT_EQ(Balance(*p), FenOf(c.balance));
        Must(*p,
             std::string(R"(sdk {"action":"redpacket_config","jsonData":{"code":"0","config":)") +
                 R"({"configId":"rest-)" + std::to_string(++serial) + R"(","value":)" + c.offer +
                 R"(,"showRedUI":true}}})");
        Must(*p, "until popup:popup_combine_money 3");
        Must(*p, "seconds 0.6");
        EXPECT_EQ(FenOf(Text(*p, "popup_combine_money/txt_money")), FenOf(c.offer));
        const bool shown = Active(*p, "popup_combine_money/root/rest_panel/txt_rest_info");
        EXPECT_EQ(shown, c.rest[0] != 0);
        if (c.rest[0] != 0) {
            EXPECT_EQ(Text(*p, "popup_combine_money/root/rest_panel/txt_rest_info"), c.rest);
        }
        Must(*p, "click popup_combine_money/btn_receive");
        Must(*p, "until nopopup 5");
        Must(*p, "until tappable 5");
    }
    Must(*p, "quit");
    EXPECT_EQ(p->Finish(), 0);
}

// The panel's pending draw is ten minutes ahead on the game's clock, which the wheel reads,
// however far that clock has run ahead of the machine's; the back key leaves the wheel with the
// draw still pending.
TEST_F(WalletProcess, ThePanelsDrawLastsTenGameMinutesAndTheBackKeyLeavesItPending) {
    auto p = Start();
    Play(*p);
    Must(*p, "seconds 120");
    Must(*p, "option DebugSetLuckyData true");
    const std::string button =
        "window_main_view/luckydraw_progress/hud_luckydraw_progress/root/btn_withdraw";
    Must(*p, "click " + button);
    Must(*p, "until popup:popup_luckydraw 2");
    const std::string left = Text(*p, "popup_luckydraw/txt_time");
    EXPECT_TRUE(left == "09:59" || left == "10:00") << left;
    Must(*p, "key back");
    Must(*p, "until nopopup 2");
    Must(*p, "click " + button);
    EXPECT_TRUE(p->Ask("until popup:popup_luckydraw 2").contains("ok")) << "still pending";
    Must(*p, "quit");
    EXPECT_EQ(p->Finish(), 0);
}

}  // namespace
