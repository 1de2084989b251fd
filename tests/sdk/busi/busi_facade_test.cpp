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

// A query and what it answers, as text, so one table covers every return type.
struct Query {
    const char* name;
    std::function<std::string()> ask;
    const char* withoutBackend;
};

std::string B(bool v) {
    return v ? "true" : "false";
}
std::string I(int v) {
    return std::to_string(v);
}

std::vector<Query> Queries() {
    return {
        {"IsBusinessOpen", [] { return B(Busi::IsBusinessOpen()); }, "false"},
        {"GetUserMoney", [] { return std::to_string(Busi::GetUserMoney()); }, "0.000000"},
        {"GetUserMoneyString", [] { return Busi::GetUserMoneyString(); }, ""},
        {"HasWithdraw", [] { return B(Busi::HasWithdraw()); }, "false"},
        {"IsWXBind", [] { return B(Busi::IsWXBind()); }, "false"},
        {"GetUserIcon", [] { return Busi::GetUserIcon(); }, ""},
        {"GetGuideText", [] { return Busi::GetGuideText().value_or("<none>"); }, "<none>"},
        {"GetStaticInt", [] { return I(Busi::GetStaticInt("REWARD_ID_COMBINE")); }, "0"},
        {"GetStaticString", [] { return Busi::GetStaticString("K"); }, ""},
        {"GetWithdrawSecondLimit", [] { return I(Busi::GetWithdrawSecondLimit()); }, "0"},
        {"GetSUCCCount", [] { return I(Busi::GetSUCCCount()); }, "0"},
        {"GetScore", [] { return I(Busi::GetScore()); }, "0"},
        {"GetNextDrawScore", [] { return I(Busi::GetNextDrawScore()); }, "0"},
        {"GetLuckyData", [] { return Busi::GetLuckyData(); }, ""},
        {"GetFirstWithdrawPrice", [] { return Busi::GetFirstWithdrawPrice(); }, ""},
        {"GetFirstWithdraw", [] { return I(Busi::GetFirstWithdraw()); }, "3"},
        {"GetOWTip", [] { return B(Busi::GetOWTip()); }, "false"},
        {"GetWithdraw3Limit", [] { return I(Busi::GetWithdraw3Limit()); }, "5"},
        {"HasWithdraw3", [] { return B(Busi::HasWithdraw3()); }, "false"},
        {"GetOScore", [] { return B(Busi::GetOScore()); }, "false"},
        {"IsLuckyDrawEnable", [] { return B(Busi::IsLuckyDrawEnable()); }, "false"},
        {"GetMoreWd", [] { return B(Busi::GetMoreWd()); }, "false"},
        {"Get2048Count", [] { return I(Busi::Get2048Count()); }, "0"},
        {"HideGuideMoney", [] { return B(Busi::HideGuideMoney()); }, "false"},
        {"GetYjxPro", [] { return Busi::GetYjxPro(); }, "0.02"},
        {"IsVidadeOpen", [] { return B(Busi::IsVidadeOpen()); }, "false"},
        {"GetVidadeAmount", [] { return Busi::GetVidadeAmount(); }, ""},
        {"IsOptimizePopupOpen", [] { return B(Busi::IsOptimizePopupOpen()); }, "false"},
    };
}

TEST(BusiFacade, DefaultsWithoutBackend) {
    SelectSdkBackend(SdkBackend::None);
    ASSERT_EQ(Busi::Wrapper(), nullptr);
    for (const Query& q : Queries())
        EXPECT_EQ(q.ask(), q.withoutBackend) << q.name;
}

TEST(BusiFacade, CommandsWithoutBackendDoNothing) {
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

TEST(BusiFacade, InitWithoutBackendLogsThroughTheBridgeLogger) {
    SelectSdkBackend(SdkBackend::None);
    Log::Enabled = true;
    log::Capture capture;
    Busi::Init();
    Log::Enabled = false;
    ASSERT_EQ(capture.Count(), 1u);
    EXPECT_EQ(capture.Lines()[0].text, "[TS] <color=red>Install Busi Wrapper failed.</color>");
}

TEST(BusiFacade, MissingTextsBecomeEmptyOrTheFlowerDefault) {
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

struct MoneyCase {
    const char* text;
    float value;
};

void PrintTo(const MoneyCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class BusiMoney : public ::testing::TestWithParam<MoneyCase> {};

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

TEST(BusiFacade, ForwardsArgumentsAndAnswersUnchanged) {
    testing::FakeBusiWrapper fake;
    fake.flag = true;
    fake.number = 17;
    fake.text = "t";
    fake.staticInt = 1001;
    Busi::UseWrapper(&fake);
    for (const Query& q : Queries())
        EXPECT_NE(q.ask(), "") << q.name;
    EXPECT_EQ(Busi::GetFirstWithdraw(), 17);
    EXPECT_EQ(Busi::GetStaticInt("REWARD_ID_COMBINE"), 1001);
    EXPECT_TRUE(Busi::IsOptimizePopupOpen());
    fake.calls.clear();
    Busi::GetRedPacketReward("cfg-1", true);
    Busi::PlayVoice(4);
    Busi::LuckyDraw();
    Busi::HideGuideMoney();
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"GetRedPacketReward cfg-1 true", "PlayVoice 4",
                                                    "LuckDraw", "HasDelete3"}));
    Busi::UseWrapper(nullptr);
}

TEST(BusiFacade, RedPacketRequestIsLoggedAndForwarded) {
    testing::FakeBusiWrapper fake;
    Busi::UseWrapper(&fake);
    log::Capture capture;
    Busi::GetRedPacketConfig(1001);
    EXPECT_TRUE(capture.Contains("<color=orange>--------- GetRedPacketConfig: 1001</color>"));
    EXPECT_EQ(fake.calls, std::vector<std::string>{"GetRedPacketConfig 1001"});
    Busi::UseWrapper(nullptr);
}

TEST(BusiFacade, CallbackPassesTheTextUnchanged) {
    std::vector<std::string> seen;
    Busi::OnBusinessCallback = [&](const std::string& json) { seen.push_back(json); };
    Busi::OnSDKCallback("not even json");
    EXPECT_EQ(seen, std::vector<std::string>{"not even json"});
}

TEST(BusiFacade, StubIsTheDefaultBackend) {
    EXPECT_EQ(SelectedSdkBackend(), SdkBackend::Stub);
    Busi::Init();
    EXPECT_TRUE(Busi::IsBusinessOpen());
    EXPECT_EQ(Busi::GetUserMoney(), 100.38f);
    EXPECT_TRUE(SelectSdkBackend("ios"));
    EXPECT_FALSE(Busi::IsBusinessOpen());
    EXPECT_FALSE(SelectSdkBackend("windows"));
    EXPECT_EQ(SelectedSdkBackend(), SdkBackend::IOS);
    // Only builds with the JNI bridge carry the Android backend.
    EXPECT_EQ(SelectSdkBackend("android"), SdkBackendAvailable(SdkBackend::Android));
}

}  // namespace
}  // namespace bb
