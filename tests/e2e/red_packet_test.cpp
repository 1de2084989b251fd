// The red packet loop played through the driver: offers arrive as SDK messages (or as the
// stub's samples), wait in the queue, open as popups over the board in play, are claimed with
// the buttons, and their answers show as money popups, the flying red packet, the HuanChong
// failure popup or toasts.
#include <string>
#include <vector>

#include "economy/redpacket/red_packet_man.h"
#include "game/flow/entry/game_entry.h"
#include "game_fixture.h"
#include "platform/storage/prefs.h"
#include "sdk/stub/busi_stub.h"
#include "tree_search.h"

using namespace bb::e2e;

namespace {

// Every text of a tree, in order.
void Texts(const Json& node, std::vector<std::string>& out) {
    // A node's own text goes in before its children's, so the order is that of a depth-first walk.
    // Nodes without text add nothing, but "children" is read without a check, so every node passed
    // in must have that key.
    if (node.contains("text"))
        out.push_back(node["text"].get<std::string>());
    for (const auto& child : node["children"])
        Texts(child, out);
}

// The config argument is the inside of the config object without its braces; the three closing
// braces end config, jsonData and the message. The code is pasted in as raw JSON, so a string must
// bring its own quotes: the default gives "code":"0", while passing 0 would give a number.
std::string OfferMessage(const std::string& config, const std::string& code = "\"0\"") {
    return R"(sdk {"action":"redpacket_config","jsonData":{"code":)" + code +
           R"(,"msg":"","config":{)" + config + "}}}";
}

class RedPacketLoop : public GameFixture {
  protected:
    // A game past its first-run guide, with the board in play and the network forced on (the
    // test machine may have none).
    void StartPlaying() {
        bb::storage::Prefs::Instance().SetInt("has_show_guide_money", 1);
        Boot();
        PlayUntilTappable();
        Must("network on");
    }
    std::vector<std::string> Popups() {
        std::vector<std::string> names;
        const Json state = State();
        for (const auto& p : state["popups"])
            names.push_back(p.get<std::string>());
        return names;
    }
    bool HasPopup(const std::string& name) {
        for (const auto& p : Popups())
            if (p == name)
                return true;
        return false;
    }
    // The node at PATH in the UI (null when it does not exist).
    Json Node(const std::string& path) {
        Json answer = Ask("tree " + path);
        return answer.contains("tree") ? answer["tree"] : Json();
    }
    std::string TextAt(const std::string& path) {
        Json node = Node(path);
        return node.is_object() && node.contains("text") ? node["text"].get<std::string>() : "";
    }
    bool Visible(const std::string& path) {
        Json node = Node(path);
        return node.is_object() && node["visible"].get<bool>();
    }
    std::vector<std::string> ToastTexts() {
        std::vector<std::string> texts;
        if (HasPopup("popup_toast"))
            Texts(Node("popup_toast"), texts);
        return texts;
    }
    bool ToastSays(const std::string& text) {
        for (const auto& t : ToastTexts())
            if (t.find(text) != std::string::npos)
                return true;
        return false;
    }
    bool RedPacketFlying() { return Node("window_main_view/tx_redbagfly").value("active", false); }
    // The log line of a claim sent to the SDK: of either kind, or of the kind given.
    static std::string ClaimLine(const std::string& id) {
        return "[Vendor] GetRedPacketReward: " + id + " playVideo=";
    }
    static std::string ClaimLine(const std::string& id, bool video) {
        return ClaimLine(id) + (video ? "true" : "false");
    }
    void OpenOffer(const std::string& config) {
        Must(OfferMessage(config));
        Must("until popup:popup_combine_money 5");
        Must("seconds 0.6");  // the root has grown in
    }
};

TEST_F(RedPacketLoop, OfferPopupShowsItsAmountAndTheRestToTheWithdrawal) {
    StartPlaying();
    // The rest line is 300 less the balance and the offer: 300 - 100.38 - 1.87 = 197.75 for "a",
    // and 199.12 for "b". Offer "c" leaves exactly 0 and "d" overshoots, so both hide the line.
    // The cases also mix number and string values, and antiMode as true, as 1 and left out.
    struct Case {
        std::string config;
        std::string money;
        std::string rest;  // empty: hidden
        bool anti;
    };
    // The balance is the stub's 100.38; the offer reaches 300 yuan at 199.62.
    const std::vector<Case> cases = {
        {R"("configId":"a","value":1.87,"showRedUI":true)", "1.87元", "再赚 197.75元\n可提现 300元",
         false},
        {R"("configId":"b","value":"0.5","showRedUI":true,"antiMode":true)", "0.50元",
         "再赚 199.12元\n可提现 300元", true},
        {R"("configId":"c","value":199.62,"showRedUI":true)", "199.62元", "", false},
        {R"("configId":"d","value":300,"showRedUI":true,"antiMode":1)", "300.00元", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        // Each claim below credits the stub's balance; each case starts from 100.38.
        Must("stub DebugUserMoney 100.38");
        Must(R"(sdk {"action":"sync_amount"})");
        OpenOffer(c.config);
        EXPECT_EQ(TextAt("popup_combine_money/txt_money"), c.money);
        EXPECT_EQ(Visible("popup_combine_money/txt_rest_info"), !c.rest.empty());
        if (!c.rest.empty()) {
            EXPECT_EQ(TextAt("popup_combine_money/txt_rest_info"), c.rest);
        }
        EXPECT_EQ(Visible("popup_combine_money/anti_addictive"), c.anti);
        EXPECT_FALSE(Node("popup_combine_money/btn_close").is_object()) << "no way out but a claim";
        Must("click popup_combine_money/btn_receive");
        Must("until nopopup 5");
    }
    // One line of each kind per case, counted over the whole test, so an offer that was dropped or
    // queued twice would change the total.
    EXPECT_EQ(LogCount("----- GetRedpacketConfig: Combine"), 4);
    EXPECT_EQ(LogCount("----- Add Red To _stack: Combine"), 4);
}

// What a claim sends to the SDK and how its answer shows, for both buttons of the offer.
TEST_F(RedPacketLoop, EachClaimButtonSendsItsKindOnceAndShowsItsAnswer) {
    StartPlaying();
    struct Case {
        const char* button;
        bool video;
        std::string moneyPopupText;  // empty: the plain claim's packet flies without a popup
    };
    const Case cases[] = {
        {"btn_receive", false, ""},
        {"btn_reward", true, "看视频辛苦啦\r\n<#F4D405>获得翻倍奖励+1.50元</color>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const std::string id = std::string("claim_") + c.button;
        OpenOffer(R"("configId":")" + id +
                  R"(","value":1.87,"showRedUI":true,"hasExtraRewardv2":true)");
        Must(std::string("click popup_combine_money/") + c.button);
        EXPECT_EQ(LogCount(ClaimLine(id, c.video)), 1);
        EXPECT_EQ(LogCount(ClaimLine(id)), 1) << "one claim";
        if (c.moneyPopupText.empty()) {
            EXPECT_TRUE(RedPacketFlying());
            Must("until nopopup 2");
            Must("seconds 2.5");
            EXPECT_EQ(Popups(), std::vector<std::string>{});
            EXPECT_EQ(LogCount(" App User Exp: <color=#88ff00>0</color>"), 1);
            EXPECT_TRUE(State()["playing"].get<bool>());
        } else {
            Must("until popup:popup_money 1");
            EXPECT_EQ(TextAt("popup_money/txt_rewards"), c.moneyPopupText);
            EXPECT_FALSE(RedPacketFlying()) << "the packet flies 0.1 s after the popup opens";
            Must("seconds 0.15");
            EXPECT_TRUE(RedPacketFlying());
            Must("seconds 1.7");
            EXPECT_TRUE(HasPopup("popup_money"));
            Must("seconds 0.4");  // closes at 2 s, then its close transition
            EXPECT_FALSE(HasPopup("popup_money"));
            EXPECT_FALSE(HasPopup("popup_combine_money"));
        }
        Must("until nopopup 4");
    }
}

// The HuanChong offer claims once whatever is pressed while its answer is out, and only its
// skip button claims without the video.
TEST_F(RedPacketLoop, TheHuanChongOfferClaimsOnceAndItsSkipButtonWithoutTheVideo) {
    StartPlaying();
    struct Case {
        const char* id;
        std::vector<const char*> presses;  // the first one claims
        bool video;
    };
    const Case cases[] = {
        {"hc_video", {"btn_reward2", "btn_reward2", "btn_reward", "btn_skip"}, true},
        {"hc_video_top", {"btn_reward", "btn_reward2"}, true},
        {"hc_skip", {"btn_skip", "btn_reward2", "btn_skip"}, false},
    };
    Must("stub DebugHoldRedPacketAnswer true");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Must(OfferMessage(std::string(R"("configId":")") + c.id +
                          R"(","value":1,"showRedUI":true,"huanChongStatus":true)"));
        Must("until popup:popup_huanchong_money 5");
        Must("seconds 0.5");
        for (const char* press : c.presses)
            Ask(std::string("click popup_huanchong_money/") + press);  // later ones may be refused
        EXPECT_EQ(LogCount(ClaimLine(c.id)), 1) << "one claim while its answer is out";
        EXPECT_EQ(LogCount(ClaimLine(c.id, c.video)), 1);
        Must("stub DebugHoldRedPacketAnswer false");  // the held answer goes out
        Must("seconds 1");
        if (HasPopup("popup_huanchong_money_fail"))
            Ask("click popup_huanchong_money_fail/btn_continue");
        Must("until nopopup 4");
        Must("stub DebugHoldRedPacketAnswer true");
    }
}

TEST_F(RedPacketLoop, OffersWithoutPopupAreClaimedAtOnce) {
    StartPlaying();
    Must("stub DebugOptimizeOpen false");
    struct Case {
        const char* extra;
        const char* text;
    };
    for (const Case& c : {Case{"true", "看视频辛苦啦\r\n<#F4D405>获得翻倍奖励+1.50元</color>"},
                          Case{"false", "闯关辛苦啦\r\n<#F4D405>恭喜获得奖励+1.50元</color>"}}) {
        SCOPED_TRACE(c.extra);
        const int before = LogCount(std::string("----- GetRedPacketReward: now") + c.extra);
        Must(OfferMessage(std::string(R"("configId":"now)") + c.extra +
                          R"(","value":1.2,"showRedUI":false,)" + R"("hasExtraRewardv2":)" +
                          c.extra));
        EXPECT_EQ(LogCount(std::string("----- GetRedPacketReward: now") + c.extra), before + 1);
        EXPECT_FALSE(HasPopup("popup_combine_money"));
        EXPECT_TRUE(HasPopup("popup_money"));
        EXPECT_EQ(TextAt("popup_money/txt_rewards"), c.text);
        Must("until nopopup 3");
    }
}

TEST_F(RedPacketLoop, QueuedOffersWaitBehindTheSettingsAndShowInArrivalOrder) {
    StartPlaying();
    Must("click window_main_view/btn_settings");
    Must("until popup:popup_setting 2");
    Must(OfferMessage(R"("configId":"first","value":1.11,"showRedUI":true)"));
    Must(OfferMessage(R"("configId":"second","value":2.22,"showRedUI":true)"));
    // Long enough for a queue that ignored the settings popup to have opened an offer by now; the
    // list must still hold the settings alone.
    Must("seconds 3");
    EXPECT_EQ(Popups(), std::vector<std::string>{"popup_setting"});
    Must("click popup_setting/btn_close");
    Must("until popup:popup_combine_money 3");
    const double firstOpen = State()["time"].get<double>();
    Must("seconds 0.6");
    // The two amounts differ so that the text tells which offer is showing: 1.11 was sent first
    // and must open first.
    EXPECT_EQ(TextAt("popup_combine_money/txt_money"), "1.11元");
    Must("click popup_combine_money/btn_receive");
    Must("until nopopup 3");
    const double firstGone = State()["time"].get<double>();
    Must("until popup:popup_combine_money 3");
    const double secondOpen = State()["time"].get<double>();
    Must("seconds 0.6");
    EXPECT_EQ(TextAt("popup_combine_money/txt_money"), "2.22元");
    EXPECT_GE(secondOpen - firstOpen, 0.3);
    EXPECT_GE(secondOpen, firstGone);
    EXPECT_EQ(Popups(), std::vector<std::string>{"popup_combine_money"}) << "one at a time";
}

TEST_F(RedPacketLoop, AToastHoldsTheQueueBack) {
    StartPlaying();
    // An answer with code "1" brings no offer, only a message, which is shown as a toast. The next
    // offer is sent while that toast is up.
    Must(R"(sdk {"action":"redpacket_config","jsonData":{"code":"1","msg":"稍后再来"}})");
    ASSERT_TRUE(HasPopup("popup_toast"));
    Must(OfferMessage(R"("configId":"later","value":1,"showRedUI":true)"));
    Must("frames 30");
    EXPECT_FALSE(HasPopup("popup_combine_money"));
    Must("until popup:popup_combine_money 10");
    // The offer is open by now, so a missing toast shows that the queue waited for it to go.
    EXPECT_FALSE(HasPopup("popup_toast"));
}

TEST_F(RedPacketLoop, FailedAnswersToastTheirMessageExceptCodeMinusTen) {
    StartPlaying();
    Must("stub DebugHoldRedPacketAnswer true");
    struct Case {
        const char* answer;
        const char* toast;  // empty: none
    };
    int offers = 0;
    for (const Case& c :
         {Case{R"({"code":5,"msg":"今日红包已领完"})", "今日红包已领完"},
          Case{R"({"code":"-10","msg":"视频未看完"})", ""}, Case{R"({"code":"7","msg":""})", ""}}) {
        SCOPED_TRACE(c.answer);
        // Each its own offer: an id the game has seen opens only once.
        OpenOffer(R"("configId":"fail-)" + std::to_string(++offers) +
                  R"(","value":1,"showRedUI":true)");
        Must("click popup_combine_money/btn_reward");
        Must("frames 10");
        EXPECT_TRUE(HasPopup("popup_combine_money")) << "waits for the answer";
        Must(std::string(R"(sdk {"action":"redpacket_got","jsonData":)") + c.answer + "}");
        Must("frames 1");
        EXPECT_EQ(HasPopup("popup_toast"), c.toast[0] != 0);
        if (c.toast[0] != 0) {
            EXPECT_TRUE(ToastSays(c.toast));
        }
        EXPECT_FALSE(HasPopup("popup_money"));
        Must("until nopopup 10");  // the offer closed, the toast went
    }
}

TEST_F(RedPacketLoop, HuanChongAnswerOpensTheFailureOrTheMoneyPopup) {
    StartPlaying();
    Must("stub simHasHuanchong true");
    struct Case {
        const char* amount;
        const char* popup;
    };
    for (const Case& c : {Case{"0", "popup_huanchong_money_fail"}, Case{"2.95", "popup_money"}}) {
        SCOPED_TRACE(c.amount);
        Must(std::string("stub simMoneyNum ") + c.amount);
        Must(OfferMessage(std::string(R"("configId":"hc-)") + c.amount +
                          R"(","value":1,"showRedUI":true,"huanChongStatus":true)"));
        Must("until popup:popup_huanchong_money 5");
        Must("seconds 0.5");
        Must("click popup_huanchong_money/btn_reward2");
        Must(std::string("until popup:") + c.popup + " 2");
        Must("seconds 0.6");
        if (std::string(c.popup) == "popup_money") {
            EXPECT_EQ(TextAt("popup_money/txt_rewards"),
                      "闯关辛苦啦\r\n<#F4D405>恭喜获得奖励+2.95元</color>");
        } else {
            EXPECT_EQ(TextAt("popup_huanchong_money_fail/txt_info"), "已获得100.38元");
            Must("click popup_huanchong_money_fail/btn_continue");
        }
        Must("until nopopup 4");
    }
}

TEST_F(RedPacketLoop, HuanChongOfferCanBeDroppedWithItsCloseButton) {
    StartPlaying();
    Must(OfferMessage(R"("configId":"hc","value":1,"showRedUI":true,"huanChongStatus":true)"));
    Must("until popup:popup_huanchong_money 5");
    Must("seconds 0.5");
    Must("click popup_huanchong_money/btn_close");
    Must("until nopopup 2");
    // Closing the popup must not claim: no answer may show up in the log.
    EXPECT_EQ(LogCount("redpacket_got"), 0);
}

TEST_F(RedPacketLoop, NoNetworkToastsAndClosesTheOffer) {
    StartPlaying();
    OpenOffer(R"("configId":"offline","value":1,"showRedUI":true)");
    // Cut only once the offer is open, so that the click on the claim is what meets the missing
    // network.
    Must("network off");
    Must("click popup_combine_money/btn_reward");
    EXPECT_TRUE(ToastSays("当前网络异常，领取奖励失败"));
    Must("seconds 0.5");
    EXPECT_FALSE(HasPopup("popup_combine_money"));
    EXPECT_EQ(LogCount("redpacket_got"), 0) << "no request is sent";
    Must("until nopopup 5");
    // An offer put back in the queue would have time to open again here.
    Must("seconds 1");
    EXPECT_EQ(Popups(), std::vector<std::string>{}) << "the offer is gone, not queued again";
}

TEST_F(RedPacketLoop, UnansweredClaimLetsThePlayerGoAfterAMinuteOfFocus) {
    StartPlaying();
    Must("stub DebugHoldRedPacketAnswer true");
    OpenOffer(R"("configId":"held","value":1,"showRedUI":true)");
    Must("click popup_combine_money/btn_reward");
    Must("seconds 30");
    EXPECT_TRUE(HasPopup("popup_combine_money"));
    Must("focus false");  // the SDK's video plays meanwhile: not counted
    Must("seconds 60");
    EXPECT_TRUE(HasPopup("popup_combine_money"));
    Must("focus true");
    Must("pause");  // in the background: not counted either
    Must("seconds 60");
    Must("resume");
    EXPECT_TRUE(HasPopup("popup_combine_money"));
    Must("seconds 29");
    EXPECT_TRUE(HasPopup("popup_combine_money"));
    Must("seconds 1.5");
    // Not a failure: the claim may still be answered.
    EXPECT_TRUE(ToastSays(bb::RedPacketMan::kStillCheckingText));
    EXPECT_FALSE(ToastSays(bb::RedPacketMan::kNetworkFailText));
    Must("until nopopup 5");
    EXPECT_TRUE(State()["playing"].get<bool>());
    // The answer comes after all: the credit still shows and says so, and the lapsed close
    // does nothing.
    Must("stub DebugHoldRedPacketAnswer false");
    EXPECT_TRUE(HasPopup("popup_money"));
    EXPECT_TRUE(ToastSays(bb::RedPacketMan::kLateCreditText));
    Must("until nopopup 3");
    const int n = TapHintGroup();
    EXPECT_GT(n, 1);
}

TEST_F(RedPacketLoop, StubAnswersEveryLevelEndWithASampleOffer) {
    Must("stub DebugSimOffer true");
    StartPlaying();
    PlayLevelToEnd();
    Must("until popup:popup_combine_money 10");
    Must("seconds 0.6");
    const std::string money = TextAt("popup_combine_money/txt_money");
    // Guards the stod below, which throws on an empty text. It reads the leading number and stops
    // at the currency sign, so "0.50元" gives 0.5.
    ASSERT_GE(money.size(), 4u);
    const double value = std::stod(money);
    EXPECT_GE(value, 0.5);
    EXPECT_LE(value, 3.0);
    EXPECT_EQ(State()["level"], 2);
    Must("click popup_combine_money/btn_receive");
    Must("until nopopup 3");
}

TEST_F(RedPacketLoop, RewardLayerOffAtStartUpShowsNoOffer) {
    // The switch is off while the managers start and on again afterwards: the manager stays
    // inert even though the hub now passes offers on.
    bb::GameEntry::SetStepObserver([](const std::string& step, float) {
        // The switch has to change in the middle of Boot, so it is set from the observer when this
        // start-up step is reported.
        if (step == "init TamselSDK")
            bb::TamselBusiSDKStub::DebugBusiSwitch = false;
    });
    StartPlaying();
    // The observer and the switch are static and outlive this test, so both are put back; the
    // switch must also be on before the offer is sent.
    bb::GameEntry::SetStepObserver({});
    bb::TamselBusiSDKStub::DebugBusiSwitch = true;
    Must(OfferMessage(R"("configId":"x","value":1,"showRedUI":true)"));
    Must("seconds 2");
    EXPECT_EQ(Popups(), std::vector<std::string>{});
    EXPECT_EQ(LogCount("----- GetRedpacketConfig"), 0);
}

// One offer id opens once, however often it comes; an answer with no claim awaiting it (a
// duplicate, one never asked for) opens nothing and credits nothing.
TEST_F(RedPacketLoop, AnOfferOpensOnceAndAnUnaskedAnswerChangesNothing) {
    StartPlaying();
    const int dropped = LogCount("came before, dropped");
    Must(OfferMessage(R"("configId":"twice","value":1.87,"showRedUI":true)"));
    Must(OfferMessage(R"("configId":"twice","value":1.87,"showRedUI":true)"));
    EXPECT_EQ(LogCount("came before, dropped"), dropped + 1);
    Must("until popup:popup_combine_money 5");
    Must("seconds 0.5");
    Must("click popup_combine_money/btn_receive");
    Must("until nopopup 5");
    Must("seconds 1");
    EXPECT_FALSE(HasPopup("popup_combine_money")) << "the second copy never opens";
    const std::string balance = bb::TamselBusiSDKStub::DebugUserMoney;
    const int unasked = LogCount("without a claim awaiting it");
    Must(R"(sdk {"action":"redpacket_got","jsonData":{"code":"0","amount":1.5}})");
    Must("frames 2");
    EXPECT_FALSE(HasPopup("popup_money"));
    EXPECT_EQ(LogCount("without a claim awaiting it"), unasked + 1);
    EXPECT_EQ(bb::TamselBusiSDKStub::DebugUserMoney, balance);
}

// Offers whose value is no money are refused with one line and never shown.
TEST_F(RedPacketLoop, OffersThatAreNoMoneyAreNotShown) {
    StartPlaying();
    int serial = 0;
    for (const char* value : {"1e308", "-1", "\"NaN\"", "\"Infinity\"", "10000000.01"}) {
        SCOPED_TRACE(value);
        const int refused = LogCount("refused: value");
        Must(OfferMessage(R"("configId":"bad-)" + std::to_string(++serial) + R"(","value":)" +
                          value + R"(,"showRedUI":true)"));
        Must("seconds 0.5");
        EXPECT_FALSE(HasPopup("popup_combine_money"));
        EXPECT_LE(LogCount("refused: value"), refused + 1);
    }
}

// The pressed claim button says it is working and takes no second press until the answer.
TEST_F(RedPacketLoop, APressedClaimSaysItIsWorkingUntilItsAnswer) {
    StartPlaying();
    Must("stub DebugHoldRedPacketAnswer true");
    OpenOffer(R"("configId":"working","value":1,"showRedUI":true)");
    Must("click popup_combine_money/btn_reward");
    EXPECT_EQ(TextAt("popup_combine_money/root/btn_reward/txt_label"), "领取中…");
    EXPECT_TRUE(Ask("click popup_combine_money/btn_reward").contains("error"));
    EXPECT_TRUE(Ask("click popup_combine_money/btn_receive").contains("error"));
    EXPECT_TRUE(HasPopup("popup_combine_money"));
    Must("stub DebugHoldRedPacketAnswer false");
    EXPECT_TRUE(HasPopup("popup_money"));
}

// The HuanChong offer's close button closes it during a claim; the answer still credits.
TEST_F(RedPacketLoop, TheHuanChongCloseButtonClosesDuringAClaimAndTheAnswerStillShows) {
    StartPlaying();
    Must("stub simHasHuanchong true");
    Must("stub simMoneyNum 2.95");
    Must("stub DebugHoldRedPacketAnswer true");
    Must(
        OfferMessage(R"("configId":"hc-close","value":1,"showRedUI":true,"huanChongStatus":true)"));
    Must("until popup:popup_huanchong_money 5");
    Must("seconds 0.5");
    Must("click popup_huanchong_money/btn_reward2");
    Must("click popup_huanchong_money/btn_close");
    Must("until nopopup 3");
    Must("stub DebugHoldRedPacketAnswer false");
    EXPECT_TRUE(HasPopup("popup_money"));
    EXPECT_EQ(TextAt("popup_money/txt_rewards"),
              "闯关辛苦啦\r\n<#F4D405>恭喜获得奖励+2.95元</color>");
}

}  // namespace
