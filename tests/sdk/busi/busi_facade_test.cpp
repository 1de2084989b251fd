/*
 * Checks what the static business facade answers without a backend, and that it passes requests,
 * answers and callbacks through unchanged when it has one. One table of queries is run three
 * times: with no backend, against a double that gives each row its own answer, and against a
 * double with a single switch on. The remaining tests cover missing and malformed texts, logging,
 * and choosing a backend by name. The wrapper, handler, backend selection and log switch are
 * shared by the whole process, so tests that set them rely on the fixture to restore them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "fake_wrappers.h"
#include "platform/log/log.h"
#include "sdk/bridge/backend.h"
#include "sdk/bridge/log.h"
#include "sdk/busi/tamsel_busi_sdk.h"

namespace bb {
namespace {

using Busi = TamselBusiSDK;

// A query and what it answers, as text, so one table covers every return type: without a
// backend, and through the test double set up by AnswerDistinctly, where every row answers a
// value of its own that differs from its default.
struct Query {
    const char* name;
    // Takes no arguments: a query that needs one, such as a field name, fixes it inside its
    // lambda.
    std::function<std::string()> ask;
    // Not simply zero or empty: GetFirstWithdraw answers 3, GetWithdraw3Limit 5 and GetYjxPro
    // "0.02".
    const char* withoutBackend;
    const char* throughDouble;
    const char* backendSwitch;  // the backend's switch a yes/no query reads; null for the others
};

// Also used to build the expected text in the switch test, so both sides spell a bool the same
// way.
std::string B(bool v) {
    return v ? "true" : "false";
}
std::string I(int v) {
    return std::to_string(v);
}

std::vector<Query> Queries() {
    return {
        {"IsBusinessOpen", [] { return B(Busi::IsBusinessOpen()); }, "false", "true",
         "IsBusinessOpen"},
        {"GetUserMoney", [] { return std::to_string(Busi::GetUserMoney()); }, "0.000000",
         "12.500000", nullptr},
        {"GetUserMoneyString", [] { return Busi::GetUserMoneyString(); }, "", "12.5", nullptr},
        {"HasWithdraw", [] { return B(Busi::HasWithdraw()); }, "false", "true", "HasWithdraw"},
        {"IsWXBind", [] { return B(Busi::IsWXBind()); }, "false", "true", "IsWXBind"},
        {"GetUserIcon", [] { return Busi::GetUserIcon(); }, "", "icon.png", nullptr},
        {"GetGuideText", [] { return Busi::GetGuideText().value_or("<none>"); }, "<none>", "guide",
         nullptr},
        {"GetStaticInt", [] { return I(Busi::GetStaticInt("REWARD_ID_COMBINE")); }, "0", "1001",
         nullptr},
        {"GetStaticString", [] { return Busi::GetStaticString("K"); }, "", "static", nullptr},
        {"GetWithdrawSecondLimit", [] { return I(Busi::GetWithdrawSecondLimit()); }, "0", "80",
         nullptr},
        {"GetSUCCCount", [] { return I(Busi::GetSUCCCount()); }, "0", "11", nullptr},
        {"GetScore", [] { return I(Busi::GetScore()); }, "0", "12", nullptr},
        {"GetNextDrawScore", [] { return I(Busi::GetNextDrawScore()); }, "0", "13", nullptr},
        {"GetLuckyData", [] { return Busi::GetLuckyData(); }, "", "1700000000000", nullptr},
        {"GetFirstWithdrawPrice", [] { return Busi::GetFirstWithdrawPrice(); }, "", "0.3", nullptr},
        {"GetFirstWithdraw", [] { return I(Busi::GetFirstWithdraw()); }, "3", "17", nullptr},
        {"GetOWTip", [] { return B(Busi::GetOWTip()); }, "false", "true", "GetOWTip"},
        {"GetWithdraw3Limit", [] { return I(Busi::GetWithdraw3Limit()); }, "5", "16", nullptr},
        {"HasWithdraw3", [] { return B(Busi::HasWithdraw3()); }, "false", "true", "HasWithdraw3"},
        {"GetOScore", [] { return B(Busi::GetOScore()); }, "false", "true", "GetOScore"},
        {"IsLuckyDrawEnable", [] { return B(Busi::IsLuckyDrawEnable()); }, "false", "true",
         "IsLuckyDrawEnable"},
        {"GetMoreWd", [] { return B(Busi::GetMoreWd()); }, "false", "true", "GetMoreWd"},
        {"Get2048Count", [] { return I(Busi::Get2048Count()); }, "0", "18", nullptr},
        {"HideGuideMoney", [] { return B(Busi::HideGuideMoney()); }, "false", "true", "HasDelete3"},
        {"GetYjxPro", [] { return Busi::GetYjxPro(); }, "0.02", "0.05", nullptr},
        {"IsVidadeOpen", [] { return B(Busi::IsVidadeOpen()); }, "false", "true", "IsVidadeOpen"},
        {"GetVidadeAmount", [] { return Busi::GetVidadeAmount(); }, "", "777", nullptr},
        {"IsOptimizePopupOpen", [] { return B(Busi::IsOptimizePopupOpen()); }, "false", "true",
         "IsOptimizePopupOpen"},
    };
}

// Every switch answers yes; every text and counter answers a value of its own (the first
// withdrawal count keeps the shared counter).
void AnswerDistinctly(testing::FakeBusiWrapper& fake) {
    fake.flag = true;
    // Only GetFirstWithdraw has no entry in the numbers below, so it is the row that expects 17.
    fake.number = 17;
    fake.text = "t";
    fake.staticInt = 1001;
    // Keyed by the wrapper's method name. No row expects the general "t", so a text query without
    // an entry here fails the table test.
    fake.texts = {{"GetUserMoney", "12.5"},
                  {"GetUserIcon", "icon.png"},
                  {"GetGuideText", "guide"},
                  {"GetStaticString", "static"},
                  {"GetLuckyData", "1700000000000"},
                  {"GetFirstWithdrawPrice", "0.3"},
                  {"GetYjxPro", "0.05"},
                  {"GetVidadeAmount", "777"}};
    fake.numbers = {
        {"GetWithdrawSecondLimit", 80}, {"GetSUCCCount", 11},      {"GetScore", 12},
        {"GetNextDrawScore", 13},       {"GetWithdraw3Limit", 16}, {"Get2048Count", 18}};
}

// The bridge is process-wide: every test puts back the backend selection, the test doubles
// and the handlers it set, so the tests also pass run together in one process, in any order.
class BusiFacade : public ::testing::Test {
  protected:
    // Runs even when an ASSERT ends a test early. By then the test's locals are gone, so a wrapper
    // pointing at a local double, or a handler capturing a local by reference, must be dropped
    // before anything calls the facade again.
    void TearDown() override {
        Busi::UseWrapper(nullptr);
        Busi::OnBusinessCallback = nullptr;
        SelectSdkBackend(SdkBackend::Stub);
        Log::Enabled = false;
    }
};

// The ASSERT makes sure that None really leaves no wrapper; otherwise the table would be measuring
// some backend's answers.
TEST_F(BusiFacade, DefaultsWithoutBackend) {
    SelectSdkBackend(SdkBackend::None);
    ASSERT_EQ(Busi::Wrapper(), nullptr);
    for (const Query& q : Queries())
        EXPECT_EQ(q.ask(), q.withoutBackend) << q.name;
}

// GetRedPacketConfig is left out of this list because it logs its request, which would upset the
// zero count.
TEST_F(BusiFacade, CommandsWithoutBackendDoNothing) {
    SelectSdkBackend(SdkBackend::None);
    log::Capture capture;
    Busi::GetRedPacketReward("id", true);
    Busi::WXBind();
    Busi::WXUnbind();
    Busi::OpenPrivacy();
    Busi::OpenUserService();
    Busi::OpenFeedback();
    Busi::OpenWithdraw();
    Busi::PlayVoice(1);
    Busi::Report2048();
    Busi::LuckyDraw();
    Busi::OpenVidade();
    Busi::ShowVidadeView();
    Busi::OnSDKCallback(R"({"action":"sync_amount"})");  // no handler set
    EXPECT_EQ(capture.Count(), 0u);
}

// The bridge logger has to be switched on for the line to appear. It adds the [TS] prefix, and the
// count shows that Init reports the failure once.
TEST_F(BusiFacade, InitWithoutBackendLogsThroughTheBridgeLogger) {
    SelectSdkBackend(SdkBackend::None);
    Log::Enabled = true;
    log::Capture capture;
    Busi::Init();
    Log::Enabled = false;
    ASSERT_EQ(capture.Count(), 1u);
    EXPECT_EQ(capture.Lines()[0].text, "[TS] <color=red>Install Busi Wrapper failed.</color>");
}

// Here a wrapper is present but answers nullopt. Most texts turn into "", GetYjxPro falls back to
// "0.02", GetGuideText hands the nullopt on, and the balance reads as zero.
TEST_F(BusiFacade, MissingTextsBecomeEmptyOrTheFlowerDefault) {
    testing::FakeBusiWrapper fake;
    fake.text = std::nullopt;
    Busi::UseWrapper(&fake);
    EXPECT_EQ(Busi::GetUserIcon(), "");
    EXPECT_EQ(Busi::GetLuckyData(), "");
    EXPECT_EQ(Busi::GetFirstWithdrawPrice(), "");
    EXPECT_EQ(Busi::GetVidadeAmount(), "");
    EXPECT_EQ(Busi::GetStaticString("K"), "");
    EXPECT_EQ(Busi::GetYjxPro(), "0.02");
    EXPECT_EQ(Busi::GetGuideText(), std::nullopt);
    EXPECT_EQ(Busi::GetUserMoney(), 0.0f);
    Busi::UseWrapper(nullptr);
}

// The text is what the backend answers, and the value is what GetUserMoney must make of it.
struct MoneyCase {
    const char* text;
    float value;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it, a
// case would be shown as raw bytes.
void PrintTo(const MoneyCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

// Deriving from BusiFacade gives each case the same TearDown.
class BusiMoney : public BusiFacade, public ::testing::WithParamInterface<MoneyCase> {};

// Surrounding blanks are accepted, so " 2.5 " gives 2.5, but the rest must be a complete finite
// number: "1,5" gives 0 rather than 1, as do "nan" and the overflowing "1e999". The string getter
// returns the text untouched, blanks included.
TEST_P(BusiMoney, BalanceTextParsesWithAPoint) {
    testing::FakeBusiWrapper fake;
    fake.text = GetParam().text;
    Busi::UseWrapper(&fake);
    EXPECT_FLOAT_EQ(Busi::GetUserMoney(), GetParam().value);
    EXPECT_EQ(Busi::GetUserMoneyString(), GetParam().text);
    Busi::UseWrapper(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Texts, BusiMoney,
                         ::testing::Values(MoneyCase{"100.38", 100.38f}, MoneyCase{"0", 0},
                                           MoneyCase{" 2.5 ", 2.5f}, MoneyCase{"abc", 0},
                                           MoneyCase{"1,5", 0}, MoneyCase{"", 0},
                                           MoneyCase{"nan", 0}, MoneyCase{"1e999", 0}));

TEST_F(BusiFacade, ForwardsArgumentsAndAnswersUnchanged) {
    testing::FakeBusiWrapper fake;
    AnswerDistinctly(fake);
    Busi::UseWrapper(&fake);
    // The last check guards the table itself: if a row's answer equalled its default, a facade
    // that ignored the backend would still pass.
    for (const Query& q : Queries()) {
        EXPECT_NE(q.ask(), "") << q.name;
        EXPECT_EQ(q.ask(), q.throughDouble) << q.name;
        EXPECT_STRNE(q.throughDouble, q.withoutBackend) << q.name << ": the row proves nothing";
    }
    EXPECT_EQ(Busi::GetFirstWithdraw(), 17);
    EXPECT_EQ(Busi::GetStaticInt("REWARD_ID_COMBINE"), 1001);
    EXPECT_TRUE(Busi::IsOptimizePopupOpen());
    // The queries above were recorded as well, so the list is emptied to compare just the next
    // four calls.
    fake.calls.clear();
    Busi::GetRedPacketReward("cfg-1", true);
    Busi::PlayVoice(4);
    Busi::LuckyDraw();
    Busi::HideGuideMoney();
    // Calls are recorded under the wrapper's names, which differ from the facade's in two places:
    // LuckyDraw arrives as LuckDraw and HideGuideMoney as HasDelete3.
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"GetRedPacketReward cfg-1 true", "PlayVoice 4",
                                                    "LuckDraw", "HasDelete3"}));
    // The facade was given the address of a local, so it is detached while the double still
    // exists.
    Busi::UseWrapper(nullptr);
}

// One backend switch on at a time: only the query that reads it says yes.
TEST_F(BusiFacade, EachYesNoQueryReadsItsOwnSwitch) {
    // AnswerDistinctly is not used here: its general flag would make every switch say yes.
    testing::FakeBusiWrapper fake;
    Busi::UseWrapper(&fake);
    // Both loops must walk this one vector, since the expected answer compares row addresses. A
    // second call to Queries() would build other rows, and none would match.
    const std::vector<Query> queries = Queries();
    for (const Query& on : queries) {
        if (on.backendSwitch == nullptr)
            continue;
        // Assigning the whole map also turns off the switch of the previous round.
        fake.flags = {{on.backendSwitch, true}};
        for (const Query& q : queries) {
            // Texts and counters have no switch and are skipped. For the rest only the row that is
            // on expects "true", so two queries reading the same switch would show up.
            if (q.backendSwitch != nullptr)
                EXPECT_EQ(q.ask(), B(&q == &on)) << q.name << " with " << on.backendSwitch << " on";
        }
    }
}

// The request is expected in the log without this test turning Log::Enabled on, and the config id
// reaches the wrapper unchanged.
TEST_F(BusiFacade, RedPacketRequestIsLoggedAndForwarded) {
    testing::FakeBusiWrapper fake;
    Busi::UseWrapper(&fake);
    log::Capture capture;
    Busi::GetRedPacketConfig(1001);
    EXPECT_TRUE(capture.Contains("<color=orange>--------- GetRedPacketConfig: 1001</color>"));
    EXPECT_EQ(fake.calls, std::vector<std::string>{"GetRedPacketConfig 1001"});
    Busi::UseWrapper(nullptr);
}

// The facade does not parse the message, so invalid JSON reaches the handler as it is. Delivery
// happens inside the call, with no update in between.
TEST_F(BusiFacade, CallbackPassesTheTextUnchanged) {
    std::vector<std::string> seen;
    Busi::OnBusinessCallback = [&](const std::string& json) { seen.push_back(json); };
    Busi::OnSDKCallback("not even json");
    EXPECT_EQ(seen, std::vector<std::string>{"not even json"});
}

// The first check holds in any test order only because TearDown selects Stub again.
TEST_F(BusiFacade, StubIsTheDefaultBackend) {
    EXPECT_EQ(SelectedSdkBackend(), SdkBackend::Stub);
    Busi::Init();
    EXPECT_TRUE(Busi::IsBusinessOpen());
    EXPECT_EQ(Busi::GetUserMoney(), 100.38f);
    // Choosing by name returns whether the name was accepted and takes effect without another
    // Init: the stub's "open" turns into false at once. A refused name such as "windows" leaves
    // the selection as it was, here IOS.
    EXPECT_TRUE(SelectSdkBackend("ios"));
    EXPECT_FALSE(Busi::IsBusinessOpen());
    EXPECT_FALSE(SelectSdkBackend("windows"));
    EXPECT_EQ(SelectedSdkBackend(), SdkBackend::IOS);
    // Only builds with the JNI bridge carry the Android backend.
    EXPECT_EQ(SelectSdkBackend("android"), SdkBackendAvailable(SdkBackend::Android));
}

}  // namespace
}  // namespace bb
