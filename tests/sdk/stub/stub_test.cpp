/*
 * Drives the desktop stub backends, and briefly the iOS ones, through their process-wide
 * singletons and checks what they answer, send and log. A test usually changes a setting by name
 * or through its static, calls the backend, then looks at the messages that reached the callback
 * receiver or at the captured log lines. The stub's answers arrive inside the call that asks for
 * them, so nothing here pumps a queue between request and check. The sample documents are parsed
 * into their records with no backend involved.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <set>

#include "platform/log/log.h"
#include "sdk/bridge/log.h"
#include "sdk/bridge/receivers.h"
#include "sdk/bridge/sdk_time.h"
#include "sdk/ios/ios_backends.h"
#include "sdk/records/documents.h"
#include "sdk/records/records.h"
#include "sdk/stub/ad_stub.h"
#include "sdk/stub/busi_stub.h"
#include "sdk/stub/core_stub.h"
#include "sdk/stub/stub_samples.h"

namespace bb {
namespace {

using Stub = TamselBusiSDKStub;

// The stub's settings and the callback receiver live for the process: every test puts back the
// settings it found and drops the receiver it registered (which points into its own frame), so
// the tests also pass run together in one process, in any order.
class StubTest : public ::testing::Test {
  protected:
    // Snapshots the settings as text, by name. The reading is dereferenced directly, so a name
    // that SettingNames lists must also be one GetSetting knows.
    void SetUp() override {
        for (const std::string& name : Stub::SettingNames())
            _settings.emplace_back(name, *Stub::GetSetting(name));
    }
    void TearDown() override {
        // The receiver first: putting the settings back may release held answers, which must
        // not reach a receiver whose test has ended.
        if (_registration != 0)
            CallbackReceivers::Unregister(kSdkCallbackReceiver, _registration);
        // Values go back through the same text parser that tests use, so what GetSetting writes
        // for a setting must be a text SetSetting accepts. A new setting whose text does not
        // survive this round trip fails here, in every test of the suite.
        for (const auto& [name, value] : _settings)
            EXPECT_TRUE(Stub::SetSetting(name, value)) << name;
        // Tests that turn the bridge logger on also turn it off, but a failed ASSERT returns from
        // the test before that line. This reset covers that case.
        Log::Enabled = false;
    }
    // The callback receiver for this test only.
    void Receive(CallbackReceivers::Receiver receiver) {
        // Only the latest registration number is kept for TearDown, so a test should call Receive
        // once.
        _registration = CallbackReceivers::Register(kSdkCallbackReceiver, std::move(receiver));
    }
    // Collects what reaches the callback receiver.
    void Receive(std::vector<std::string>& messages) {
        // The lambda cannot bind to a vector reference, so this calls the overload above and not
        // itself. The vector is held by reference and has to be declared in the test body before
        // anything is sent.
        Receive([&messages](const std::string& text) { messages.push_back(text); });
    }

  private:
    // Name and text of each setting, in the order of SettingNames, which is also the order in
    // which they are put back.
    std::vector<std::pair<std::string, std::string>> _settings;
    // Zero means that the test registered no receiver, and TearDown then has nothing to
    // unregister.
    int _registration = 0;
};

// These empty classes only give the tests their suite names. They add no state, so SetUp and
// TearDown of StubTest apply to each of them alike.
class BusiStub : public StubTest {};
class StubSamples : public StubTest {};
class CoreStub : public StubTest {};
class AdStub : public StubTest {};
class IosBackends : public StubTest {};

// The first checks need a stub on which Install has not run or whose settings were put back since.
// They show what callers see before Install: the business switch off, limits of 0, and no lucky
// data at all, which is a different answer from a text that is empty.
TEST_F(BusiStub, InstallSetsTheStartingValues) {
    Stub& stub = Stub::Instance();
    EXPECT_FALSE(stub.IsBusinessOpen());
    EXPECT_EQ(stub.GetNextDrawScore(), 0);
    EXPECT_EQ(stub.GetWithdraw3Limit(), 0);
    EXPECT_EQ(stub.GetLuckyData(), std::nullopt);
    stub.Install();
    EXPECT_TRUE(stub.IsBusinessOpen());
    EXPECT_EQ(stub.GetScore(), 1);
    EXPECT_EQ(stub.GetNextDrawScore(), 4);
    EXPECT_EQ(stub.GetWithdraw3Limit(), 5);
    EXPECT_EQ(stub.GetLuckyData(), "");
    EXPECT_TRUE(stub.GetOWTip());
    EXPECT_TRUE(stub.IsLuckyDrawEnable());
    EXPECT_TRUE(stub.GetMoreWd());
    EXPECT_FALSE(stub.HasWithdraw3());
    // Every Install sets them again.
    Stub::DebugBusiSwitch = false;
    // The switch was turned off by hand, so this passes only if Install does its work on each call
    // instead of returning early the second time.
    stub.Install();
    EXPECT_TRUE(stub.IsBusinessOpen());
}

// These are the answers a game gets from an untouched stub. Other tests build on some of them, for
// example on the balance of 100.38, so a changed default shows up here first.
TEST_F(BusiStub, FixedAnswers) {
    Stub& stub = Stub::Instance();
    EXPECT_EQ(stub.GetUserMoney(), "100.38");
    EXPECT_EQ(stub.GetFirstWithdraw(), 1);
    EXPECT_EQ(stub.GetFirstWithdrawPrice(), "0.3");
    EXPECT_EQ(stub.GetWithdrawSecondLimit(), 80);
    // A combine source id, or the game would never ask for an offer.
    EXPECT_EQ(stub.GetStaticInt("REWARD_ID_COMBINE"), 1001);
    // A name without a value of its own still gets an answer, 0 or an empty text, and not a
    // missing value.
    EXPECT_EQ(stub.GetStaticInt("REWARD_ID_LUCKY"), 0);
    EXPECT_EQ(stub.GetStaticString("X"), "");
    EXPECT_EQ(stub.GetVidadeAmount(), "666");
    EXPECT_TRUE(stub.HasWithdrawPrice());
    std::optional<GUIInfoData> guide = GUIInfoData::Parse(*stub.GetGuideText());
    ASSERT_TRUE(guide.has_value());
    EXPECT_EQ(guide->ToString(),
              "PHASE:0===FIRSTVALUE:66.5===SECONDVALUE:300===SHOWTIME:30===INTERVALTIME:90");
    auto list = LuckyWithdrawConfig::ParseList(stub.GetLuckyWithdrawList());
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), 2u);
    // The expiry time is larger than 32 bits can hold, so this also checks that the record reads
    // and keeps it as a 64-bit number.
    EXPECT_EQ((*list)[0].expireTimeStamp, 1642513444000);
    EXPECT_EQ((*list)[1].rewardValue, "203");
}

// The count belongs to the process-wide stub, so the test compares with the value it found and
// does not assume a start at 0.
TEST_F(BusiStub, ReportRaisesTheFlowerCount) {
    Stub& stub = Stub::Instance();
    int before = stub.Get2048Count();
    for (int i = 0; i < 3; ++i)
        stub.Report2048();
    EXPECT_EQ(stub.Get2048Count(), before + 3);
}

// The setting is a number (StubSettings sees "nan" refused for it), but the getter returns text.
// The log line is captured while the bridge logger is off, so it does not depend on that switch.
TEST_F(BusiStub, YjxProIsTheSettingAsText) {
    log::Capture capture;
    EXPECT_EQ(Stub::Instance().GetYjxPro(), "0.01");
    EXPECT_TRUE(capture.Contains("--- GetYjxPro: 0.01"));
}

// The capture has to exist before the calls, since it is what collects their lines. Both lines
// appear with the bridge logger off.
TEST_F(BusiStub, BindAndUnbindFlipTheSwitch) {
    log::Capture capture;
    Stub::Instance().WXBind();
    EXPECT_TRUE(Stub::Instance().IsWXBind());
    Stub::Instance().WXUnbind();
    EXPECT_FALSE(Stub::Instance().IsWXBind());
    EXPECT_TRUE(capture.Contains("<color=#88ff00>--- 绑定微信 ---</color>"));
    EXPECT_TRUE(capture.Contains("<color=#88ff00>--- 注销微信 ---</color>"));
}

TEST_F(BusiStub, ClaimDeliversOneRewardMessageToTheReceiver) {
    std::vector<std::string> messages;
    Receive(messages);
    // Neither the id nor the flag has to match an earlier offer: other tests pass an empty id or
    // false and are answered too.
    Stub::Instance().GetRedPacketReward("any-id", true);
    // The answer, then the balance report of the credit.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(messages[1])["action"], "sync_amount");
    // The payload is a nested JSON object, while the record's parser takes text, so it is written
    // back to text with dump() first. The amount of 1.5 and the source of 2 checked below are the
    // starting values of simMoneyNum and simSourceId.
    auto tree = nlohmann::json::parse(messages[0]);
    EXPECT_EQ(tree["action"], "redpacket_got");
    auto reward = RedPacketRewardData::Parse(tree["jsonData"].dump());
    ASSERT_TRUE(reward.has_value());
    EXPECT_TRUE(reward->Success());
    EXPECT_EQ(reward->msg, "领取成功");
    EXPECT_DOUBLE_EQ(reward->amount, 1.5);
    EXPECT_EQ(reward->realSource, 2);
    EXPECT_FALSE(reward->huanChongStatus);
}

// Settings are given as text but must come out typed: "0.25" as a number, "7" as an integer and
// "true" as a boolean. Only the first message is examined, because the credit adds a balance
// report after it.
TEST_F(BusiStub, ClaimFollowsTheSimSettings) {
    std::vector<std::string> messages;
    Receive(messages);
    ASSERT_TRUE(Stub::SetSetting("simMoneyNum", "0.25"));
    ASSERT_TRUE(Stub::SetSetting("simSourceId", "7"));
    ASSERT_TRUE(Stub::SetSetting("simHasHuanchong", "true"));
    Stub::Instance().GetRedPacketReward("", false);
    ASSERT_GE(messages.size(), 1u);
    auto payload = nlohmann::json::parse(messages[0])["jsonData"];
    EXPECT_EQ(payload["amount"], 0.25);
    EXPECT_EQ(payload["realSource"], 7);
    EXPECT_EQ(payload["huanChongStatus"], true);
}

TEST_F(BusiStub, ClaimCreditsTheBalanceAndReportsIt) {
    std::vector<std::string> actions;
    Receive(
        [&](const std::string& text) { actions.push_back(nlohmann::json::parse(text)["action"]); });
    // One claim: the balance text before, the amount claimed, the balance text after, and how many
    // messages the claim sends.
    struct Case {
        const char* before;
        const char* amount;
        const char* after;
        std::size_t messages;
    };
    // The sum is written with two decimals, so 0.1 + 0.2 gives "0.30". A claim of 0 leaves "5"
    // exactly as it was, not "5.00", and sends the answer without a balance report, hence 1
    // message. A balance that is not a number counts as 0, so "junk" + 2.25 gives "2.25".
    for (const Case& c : {Case{"100.38", "1.5", "101.88", 2}, Case{"0.1", "0.2", "0.30", 2},
                          Case{"5", "0", "5", 1}, Case{"junk", "2.25", "2.25", 2}}) {
        // The receiver stays registered across the cases, so its list is emptied to count the
        // messages of one claim only.
        actions.clear();
        Stub::DebugUserMoney = c.before;
        ASSERT_TRUE(Stub::SetSetting("simMoneyNum", c.amount));
        Stub::Instance().GetRedPacketReward("id", false);
        EXPECT_EQ(Stub::DebugUserMoney, c.after) << c.before << " + " << c.amount;
        EXPECT_EQ(actions.size(), c.messages) << c.before << " + " << c.amount;
    }
}

// Each offer request is answered with a shown sample offer between 0.50 and 3.00 yuan, each
// with its own id; with DebugSimOffer off there is no answer.
TEST_F(BusiStub, OfferRequestsAreAnsweredWithSampleOffers) {
    std::vector<std::string> messages;
    Receive(messages);
    // Sets drop duplicates: 200 different ids mean that none was repeated. Amounts may repeat, so
    // for them more than 20 different values out of 200 are enough.
    std::set<std::string> ids;
    std::set<double> values;
    for (int i = 0; i < 200; ++i)
        Stub::Instance().GetRedPacketConfig(1001);
    ASSERT_EQ(messages.size(), 200u);
    for (const std::string& message : messages) {
        auto tree = nlohmann::json::parse(message);
        EXPECT_EQ(tree["action"], "redpacket_config");
        auto offer = RedPacketData::Parse(tree["jsonData"].dump());
        ASSERT_TRUE(offer.has_value());
        EXPECT_TRUE(offer->Success());
        EXPECT_GE(offer->config.value, 0.5);
        EXPECT_LE(offer->config.value, 3.0);
        EXPECT_TRUE(offer->config.showRedUI);
        // The offer carries the source id of the request that asked for it.
        EXPECT_EQ(offer->config.source, 1001);
        ids.insert(offer->config.configId);
        values.insert(offer->config.value);
    }
    EXPECT_EQ(ids.size(), 200u);
    EXPECT_GT(values.size(), 20u) << "the amount varies";
    ASSERT_TRUE(Stub::SetSetting("DebugSimOffer", "false"));
    Stub::Instance().GetRedPacketConfig(1001);
    // With the setting off the request gets no message at all, not even a failed answer, so the
    // count stays at 200.
    EXPECT_EQ(messages.size(), 200u);
}

TEST_F(BusiStub, HeldClaimAnswersComeInOrderWhenReleased) {
    std::vector<double> amounts;
    // Released claims may also report the balance. Only the claim answers are kept, so that their
    // order can be compared directly.
    Receive([&](const std::string& text) {
        auto tree = nlohmann::json::parse(text);
        if (tree["action"] == "redpacket_got")
            amounts.push_back(tree["jsonData"]["amount"].get<double>());
    });
    ASSERT_TRUE(Stub::SetSetting("DebugHoldRedPacketAnswer", "true"));
    ASSERT_TRUE(Stub::SetSetting("simMoneyNum", "1"));
    Stub::Instance().GetRedPacketReward("a", false);
    // Changed while the first claim is still held. The result {1, 2} shows that an answer keeps
    // the amount set when it was claimed; reading the setting at release would give {2, 2}.
    ASSERT_TRUE(Stub::SetSetting("simMoneyNum", "2"));
    Stub::Instance().GetRedPacketReward("b", true);
    EXPECT_TRUE(amounts.empty());
    EXPECT_EQ(Stub::HeldAnswerCount(), 2u);
    // Turning the setting off is itself the release: the held answers are delivered, oldest first,
    // before SetSetting returns.
    ASSERT_TRUE(Stub::SetSetting("DebugHoldRedPacketAnswer", "false"));
    EXPECT_EQ(amounts, (std::vector<double>{1, 2}));
    EXPECT_EQ(Stub::HeldAnswerCount(), 0u);
    // With nothing held and the setting off, a claim is answered at once again.
    Stub::Instance().GetRedPacketReward("c", false);
    EXPECT_EQ(amounts.size(), 3u);
}

TEST_F(BusiStub, LuckyDrawAnswersWithTheSettingCreditsItAndConsumesThePendingDraw) {
    std::vector<std::string> messages;
    // Keeps only the draw answers, so that the indexes below count draws and are not shifted by
    // other messages such as balance reports.
    Receive([&](const std::string& text) {
        if (nlohmann::json::parse(text)["action"] == "lucky_result")
            messages.push_back(text);
    });
    Stub::DebugUserMoney = "100.38";
    // A filled value stands for a pending draw. LuckDraw needs one to succeed and uses it up, so
    // the test fills it again before each draw that should win.
    Stub::DebugLuckyData = "1700000000000";
    Stub::Instance().LuckDraw();
    ASSERT_EQ(messages.size(), 1u);
    auto tree = nlohmann::json::parse(messages[0]);
    EXPECT_EQ(tree["action"], "lucky_result");
    auto result = GameLuckdrawResult::Parse(tree["jsonData"].dump());
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->Success());
    EXPECT_EQ(result->rewardValue, "410.00");
    EXPECT_EQ(Stub::DebugLuckyData, "") << "the draw is used up";
    EXPECT_EQ(Stub::DebugUserMoney, "510.38") << "the amount won is credited";

    // No draw pending: a failed answer, nothing credited.
    Stub::Instance().LuckDraw();
    ASSERT_EQ(messages.size(), 2u);
    // The failed answer still arrives, with its code as the text "1". A caller can therefore tell
    // a refused draw from one that is never answered.
    EXPECT_EQ(nlohmann::json::parse(messages[1])["jsonData"]["code"], "1");
    EXPECT_EQ(Stub::DebugUserMoney, "510.38");

    // The amount won comes from this setting: 510.38 + 8.88 = 519.26. The failed draw in between
    // added nothing.
    ASSERT_TRUE(Stub::SetSetting("DebugLuckyResult", "8.88"));
    Stub::DebugLuckyData = "1700000000000";
    Stub::Instance().LuckDraw();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(nlohmann::json::parse(messages[2])["jsonData"]["rewardValue"], "8.88");
    EXPECT_EQ(Stub::DebugUserMoney, "519.26");

    // Empty: the stub stays silent, as if the answer never came; the draw stays pending.
    Stub::DebugLuckyData = "1700000000000";
    ASSERT_TRUE(Stub::SetSetting("DebugLuckyResult", ""));
    Stub::Instance().LuckDraw();
    EXPECT_EQ(messages.size(), 3u);
    EXPECT_EQ(Stub::DebugLuckyData, "1700000000000");
}

// Each won level asks for a combine offer; the day's count starts again on a new local day,
// while the count towards the first withdrawal goes on.
TEST_F(BusiStub, TheDaysCountOfWonLevelsStartsAgainOnANewDay) {
    std::vector<std::string> messages;
    Receive(messages);
    // No offers are sent, yet the requests below are still counted: counting does not depend on
    // the answer.
    Stub::DebugSimOffer = false;
    // One minute before midnight, built from local time, because the day changes at local
    // midnight. The test thus holds in whatever time zone it runs.
    const std::int64_t day1 = sdk_time::LocalToUnixMilliseconds(DateTime{2027, 1, 2, 23, 59, 0, 0});
    std::int64_t now = day1;
    // The clock reads the variable by reference, so assigning to now moves the stub's time.
    sdk_time::SetClockForTests([&now] { return now; });
    auto& stub = Stub::Instance();
    Stub::DebugSUCCCount = 0;
    Stub::DebugDailySUCCDate = "";
    Stub::DebugDailySUCCount = 3;  // a tester's count, before any date: kept for today
    stub.GetRedPacketConfig(Stub::simCombineSourceId);
    stub.GetRedPacketConfig(Stub::simCombineSourceId);
    // The 3 found without a date plus two requests make 5, and the first request stamps today's
    // date on the count.
    EXPECT_EQ(stub.GetDailySUCCount(), 5);
    EXPECT_EQ(Stub::DebugDailySUCCDate, "2027-01-02");

    now = day1 + 2 * 60 * 1000;  // 00:01 the next day
    // Reading alone already notices the new day: the count is 0 before any request has been made
    // on it.
    EXPECT_EQ(stub.GetDailySUCCount(), 0);
    stub.GetRedPacketConfig(Stub::simCombineSourceId);
    EXPECT_EQ(stub.GetDailySUCCount(), 1);
    // Two requests before midnight and one after it. This count started at 0 and is untouched by
    // the change of day.
    EXPECT_EQ(stub.GetSUCCCount(), 3) << "the first withdrawal's progress is not daily";
    EXPECT_EQ(Stub::DebugDailySUCCDate, "2027-01-03");
    // The clock refers to a variable of this test, and TearDown does not reset it, so this line
    // has to be reached. The checks above are EXPECTs, which carry on after a failure; an ASSERT
    // would return and leave the clock pointing at a dead variable.
    sdk_time::SetClockForTests({});
}

TEST_F(BusiStub, ClaimWithoutReceiverIsDropped) {
    // A precondition: a receiver left over from another test would take the message, and the case
    // without a receiver would not be tested.
    ASSERT_FALSE(CallbackReceivers::Exists(kSdkCallbackReceiver));
    EXPECT_NO_THROW(Stub::Instance().GetRedPacketReward("id", false));
}

// One attempt to set a setting by name. For a refused value, readBack is the starting value, which
// shows that the refusal changed nothing. A null readBack is for a name the stub does not know.
struct SettingCase {
    const char* name;
    const char* value;
    bool accepted;
    const char* readBack;  // the setting afterwards
};

// GoogleTest finds this by the type's namespace and uses it to describe a failing case. Without it
// the parameter is printed as raw bytes.
void PrintTo(const SettingCase& c, std::ostream* os) {
    *os << c.name << "=" << c.value;
}

class StubSettings : public StubTest, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(StubSettings, SetByName) {
    const SettingCase& c = GetParam();
    // Needed for the unknown name only, where there is no text to compare with: the reading after
    // the attempt must equal the one before it.
    auto before = Stub::GetSetting(c.name);
    EXPECT_EQ(Stub::SetSetting(c.name, c.value), c.accepted);
    if (c.readBack != nullptr) {
        EXPECT_EQ(Stub::GetSetting(c.name), std::string(c.readBack));
    } else {
        EXPECT_EQ(Stub::GetSetting(c.name), before);
    }
}

// Switches take "0" as well as "true" and read back as "true" or "false", but "yes" is refused. A
// count must be a number to its last character and fit its type: "12x" and 99999999999, beyond the
// 32-bit range, are refused. A decimal setting refuses "nan", while a text setting such as
// DebugLuckyData takes "none" as it is.
INSTANTIATE_TEST_SUITE_P(Names, StubSettings,
                         ::testing::Values(SettingCase{"DebugWXBind", "true", true, "true"},
                                           SettingCase{"DebugWXBind", "0", true, "false"},
                                           SettingCase{"DebugWXBind", "yes", false, "false"},
                                           SettingCase{"DebugSUCCCount", "12", true, "12"},
                                           SettingCase{"DebugSUCCCount", "12x", false, "0"},
                                           SettingCase{"DebugSUCCCount", "99999999999", false, "0"},
                                           SettingCase{"DebugYJXPro", "0.05", true, "0.05"},
                                           SettingCase{"DebugYJXPro", "nan", false, "0.01"},
                                           SettingCase{"DebugVidadeAmount", "12.5", true, "12.5"},
                                           SettingCase{"DebugLuckyData", "1700000000000", true,
                                                       "1700000000000"},
                                           SettingCase{"DebugLuckyData", "none", true, "none"},
                                           SettingCase{"NoSuchSetting", "1", false, nullptr}),
                         [](const ::testing::TestParamInfo<SettingCase>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names and requires them to be unique. "12.5" becomes
                             // DebugVidadeAmount_12_5. Two values of one setting that differ only
                             // in punctuation would collide.
                             std::string name = std::string(info.param.name) + "_";
                             for (const char* p = info.param.value; *p; ++p) {
                                 // The cast is needed because isalnum is undefined for negative
                                 // values, which a plain char can hold for non-ASCII text.
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

// SetUp and TearDown rely on this for their snapshot. The count is a lower bound, so adding a
// setting does not break the test.
TEST_F(BusiStub, EverySettingNameReadsBack) {
    for (const std::string& name : Stub::SettingNames()) {
        EXPECT_TRUE(Stub::GetSetting(name).has_value()) << name;
    }
    EXPECT_GE(Stub::SettingNames().size(), 39u);
}

TEST_F(BusiStub, CommandsLogTheirLines) {
    // The whole list is compared, so an additional line or another order fails too. These lines
    // appear with the bridge logger off, unlike the request line tested next.
    log::Capture capture;
    Stub& stub = Stub::Instance();
    stub.OpenWithdraw();
    stub.PlayVoice(3);
    stub.OpenVidade();
    stub.ShowVidadeView();
    // The overload with an id, a different one from the LuckDraw that answers with a result.
    stub.LuckDraw(std::int64_t{42});
    stub.OnScore(9);
    std::vector<std::string> lines;
    for (const auto& l : capture.Lines())
        lines.push_back(l.text);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "[BusiStub] SDK打开提现页面", "<color=#88ff00>--- 播放音效：3</color>",
                         "[Stub] 打开福卡页面: openVidade ", "[Stub] 调用福卡浮层: showVidadeView ",
                         "LuckDraw->ID: 42", "[BusiStub] SDK上报分数: 9"}));
}

// The offer sent in answer has no receiver here. The count of 1 shows that dropping it adds no
// line beside the request's own, which carries the bridge logger's [TS] prefix.
TEST_F(BusiStub, RedPacketRequestOnlyLogsThroughTheBridgeLogger) {
    Log::Enabled = true;
    log::Capture capture;
    Stub::Instance().GetRedPacketConfig(1001);
    ASSERT_EQ(capture.Count(), 1u);
    EXPECT_EQ(capture.Lines()[0].text, "[TS] 请求红包配置: 1001");
    Log::Enabled = false;
}

// Each sample document reads into its record.
TEST_F(StubSamples, ParseIntoTheirRecords) {
    using namespace stub_samples;
    // For samples that are whole messages: takes out the payload and turns it back into the text
    // the record parsers read. Samples handed to a parser without it, such as
    // JSON_TASK_CONFIG_OLD, are bare payloads.
    auto payloadOf = [](std::string_view message) {
        return nlohmann::json::parse(message)["jsonData"].dump();
    };
    auto draws = LuckydrawData::GetLuckydrawList(payloadOf(JSON_LUCKYDRAW_CONFIG));
    ASSERT_TRUE(draws.has_value());
    EXPECT_EQ(draws->size(), 8u);
    EXPECT_EQ(draws->back().rewardId, 8);
    auto lucky = LuckydrawResult::Parse(payloadOf(JSON_LICKY_RESULT));
    ASSERT_TRUE(lucky.has_value());
    EXPECT_EQ(lucky->rewardValue, "410.00");
    EXPECT_EQ(lucky->msg, "恭喜中奖");
    auto withdraw = WithdrawData::Parse(payloadOf(JSON_WITHDRAW_CONFIG));
    ASSERT_TRUE(withdraw.has_value());
    EXPECT_EQ(withdraw->data.withdrawConfigs.size(), 5u);
    EXPECT_EQ(withdraw->data.withdrawConfigs[4].balance, "2000");
    EXPECT_EQ(withdraw->data.tipBarList.size(), 6u);
    EXPECT_EQ(withdraw->data.nextlevelTitleCount, 0);  // the key is spelled differently
    EXPECT_TRUE(withdraw->data.serverLogin);
    auto result = WithdrawResult::Parse(payloadOf(JSON_WITHDRAW_RESULT));
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->refresh);
    auto records = WithdrawRecodeData::Parse(payloadOf(JSON_WITHDRAW_RECORD));
    ASSERT_TRUE(records.has_value());
    ASSERT_EQ(records->data.size(), 2u);
    EXPECT_EQ(records->data[1].amount, "0.5");
    auto offer = RedPacketData::Parse(payloadOf(JSON_REDPACKET_CONFIG));
    ASSERT_TRUE(offer.has_value());
    EXPECT_TRUE(offer->Success());
    // Fixes the exact text, including separators that are sometimes two and sometimes three equals
    // signs, and booleans written as True and False.
    EXPECT_EQ(offer->config.ToString(),
              "CONFIGID:sample-config-0001===VALUE:1.87===ANTIMODE:False==LEVEL:0==="
              "HUANCHONGSTATUS:False==SOURCE:1001");
    auto reward = RedPacketRewardData::Parse(payloadOf(JSON_REDPACKET_REWARD));
    ASSERT_TRUE(reward.has_value());
    EXPECT_DOUBLE_EQ(reward->amount, 2.95);
    EXPECT_EQ(nlohmann::json::parse(JSON_SYNTHETIC_COUNT)["jsonData"], "");
    auto tasks = TaskData::Parse(JSON_TASK_CONFIG_OLD);
    ASSERT_TRUE(tasks.has_value());
    // The document reports no success, yet its lists are read. Parsing and Success() are separate
    // questions, and a caller has to ask both.
    EXPECT_FALSE(tasks->Success());
    EXPECT_EQ(tasks->data.taskList.size(), 5u);
    EXPECT_EQ(tasks->data.achievementList.size(), 5u);
    auto pop = PopTaskData::Parse(JSON_POP_TASK_CONFIG);
    ASSERT_TRUE(pop.has_value());
    EXPECT_EQ(pop->Status(), PopTaskStatus::CanClaim);
    EXPECT_TRUE(pop->IsWithdrawTask());
    auto fruit = GUIInfoData::Parse(JSON_GUIDTEXT_FRUIT);
    ASSERT_TRUE(fruit.has_value());
    EXPECT_EQ(fruit->phase, 1);
    EXPECT_EQ(fruit->secondValue, "0.3");
    auto signin = SigninData::Parse(JSON_SIGNIN_CONFIG);
    ASSERT_TRUE(signin.has_value());
    // The number of days and the length of the reward list are read independently: 10 and 11 here,
    // so neither can stand in for the other.
    EXPECT_EQ(signin->allDays, 10);
    EXPECT_EQ(signin->rewardConfList.size(), 11u);
    // Checked as plain JSON, without a record type.
    auto rotary = nlohmann::json::parse(JSON_ROTARY_TABLE_CONFIG);
    EXPECT_EQ(rotary["luckyDrawList"].size(), 6u);
}

TEST_F(CoreStub, AnswersLocallyAndLogsOnlyThroughTheBridgeLogger) {
    log::Capture capture;
    TamselSDKStub& core = TamselSDKStub::Instance();
    core.Install();
    EXPECT_TRUE(core.IsSdkInstalled());
    core.TraceEvent("e", "{}");
    core.UmengEvent("e", "{}");
    // The bound is in milliseconds. A time in seconds would be about a thousand times smaller and
    // fail.
    EXPECT_GT(core.GetCurrentTime(), 1'600'000'000'000);
    // The two events above were sent with the bridge logger off and must leave nothing, so the
    // single line counted below can only come from the third event.
    EXPECT_EQ(capture.Count(), 0u);
    Log::Enabled = true;
    core.TraceEvent("e", R"({"value":"1"})");
    Log::Enabled = false;
    ASSERT_EQ(capture.Count(), 1u);
    EXPECT_EQ(capture.Lines()[0].text, R"([TS] Trace Event: [e]: {"value":"1"})");
}

TEST_F(AdStub, LogsEachRequest) {
    Log::Enabled = true;
    log::Capture capture;
    TamselAdSDKStub& ad = TamselAdSDKStub::Instance();
    ad.Install();
    // The second Install must add no line: the expected list holds [Install] once. The business
    // stub differs, as it sets its values again each time.
    ad.Install();
    ad.ShowAd(AdType::RewardVideo, "claim");
    ad.ShowBanner(AdType::Banner, "main");
    ad.HideBanner(AdType::Banner, "");
    Log::Enabled = false;
    std::vector<std::string> lines;
    for (const auto& l : capture.Lines())
        lines.push_back(l.text);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"[TS] --- Editor call::[Install]",
                                        "[TS] --- Editor call::[ShowAd]: RewardVideo : claim",
                                        "[TS] --- Editor call::[ShowBanner]: Banner : main",
                                        "[TS] --- Editor call::[HideAllBanner]: Banner : "}));
}

// Here Install does not open the business switch, unlike the stub's. The money getters still
// return usable texts, and the core backend reports itself as not installed with a time of 0.
TEST_F(IosBackends, FixedAnswersWithTheRewardLayerOff) {
    TamselBusiSDKiOS& ios = TamselBusiSDKiOS::Instance();
    ios.Install();
    EXPECT_FALSE(ios.IsBusinessOpen());
    EXPECT_TRUE(ios.IsLuckyDrawEnable());
    EXPECT_TRUE(ios.GetMoreWd());
    EXPECT_EQ(ios.GetFirstWithdrawPrice(), "0.3");
    EXPECT_EQ(ios.GetUserMoney(), "0.00");
    EXPECT_EQ(ios.GetYjxPro(), "0.02");
    EXPECT_EQ(ios.GetFirstWithdraw(), 0);
    EXPECT_FALSE(TamselSDKiOS::Instance().IsSdkInstalled());
    EXPECT_EQ(TamselSDKiOS::Instance().GetCurrentTime(), 0);
}

TEST_F(IosBackends, LogLines) {
    Log::Enabled = true;
    log::Capture capture;
    TamselSDKiOS::Instance().Install();
    TamselSDKiOS::Instance().TraceEvent("e", "{}");
    TamselSDKiOS::Instance().UmengEvent("e", "{}");
    TamselAdSDKiOS::Instance().Install();
    TamselAdSDKiOS::Instance().ShowAd(AdType::Default, "s");
    TamselBusiSDKiOS::Instance().OpenVidade();
    TamselBusiSDKiOS::Instance().ShowVidadeView();
    Log::Enabled = false;
    std::vector<std::string> lines;
    for (const auto& l : capture.Lines())
        lines.push_back(l.text);
    // The prefixes are uneven and compared as they are: some lines carry the bridge logger's [TS]
    // and others do not. The default ad type is logged as reward_video.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "[TS] [SDK] iOS call::[installed]", "[SDK] iOS call::[TraceEvent] [e]:{}",
                         "[iOS]::UmengEvent: [e]: {}", "[TS] [AD] iOS call::[installed]",
                         "[TS] [AD] iOS call::[ShowAd]: reward_video source: s", "OpenVidade",
                         "ShowVidadeView"}));
}

}  // namespace
}  // namespace bb
