/*
 * Checks how SDK messages reach the handlers registered with `Vendor`, and what `Vendor` asks of
 * the SDK in return. The message tests send JSON through the stub's callback or straight into
 * `OnGetSDKData`, then compare what the handlers recorded, in order, with an expected list; a
 * `log::Capture` collects the lines logged meanwhile. For outgoing calls a fake wrapper takes the
 * backend's place, answers with preset values and records the calls. The wrappers, stub switches
 * and singletons are shared by the whole process, so a test that installs a local fake must remove
 * it before returning.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "economy/vendor/vendor.h"
#include "fake_wrappers.h"
#include "framework/core/event_bus.h"
#include "framework/services/sound_man.h"
#include "platform/log/log.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "player/user_man.h"
#include "sdk/bridge/log.h"
#include "sdk/bridge/sdk_time.h"
#include "sdk/busi/tamsel_busi_sdk.h"
#include "sdk/core/tamsel_sdk.h"
#include "sdk/stub/busi_stub.h"

namespace bb {
namespace {

namespace fs = std::filesystem;
using Stub = TamselBusiSDKStub;

// The whole bridge on the stub, as start-up wires it, in a temporary data directory.
class VendorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A parameterised test's name holds a slash: one folder, not two.
        std::string name = "bb_vendor_" + std::to_string(::getpid()) + "_" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // For example, `ParsesTheSdkText/0` becomes `ParsesTheSdkText_0`.
        std::replace(name.begin(), name.end(), '/', '_');
        _dir = std::filesystem::temp_directory_path() / name;
        // Clears what an interrupted run with the same process id may have left, so that no old
        // prefs are read.
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        storage::SetDataDir(_dir);
        // Must follow `SetDataDir`: the prefs are a shared instance and would otherwise still hold
        // the previous test's values.
        storage::Prefs::Reload();
        TamselSDK::Init();
        // Comes after the SDK's start because it reads source ids from the backend.
        Vendor::Instance().Init();
    }
    void TearDown() override { fs::remove_all(_dir); }

    static void Send(const std::string& json) { TamselBusiSDKStub::SimSendCallback(json); }
    // Counts the captured lines of any level but Info, so a warning and an error weigh the same.
    static std::size_t Problems(const log::Capture& c) {
        std::size_t n = 0;
        for (const auto& line : c.Lines())
            n += line.level != log::Level::Info ? 1 : 0;
        return n;
    }

    fs::path _dir;
};

TEST_F(VendorTest, RewardLayerOffDropsEveryMessage) {
    std::vector<money::Fen> balances;
    Vendor::Instance().GetUserMoney([&](money::Fen m) { balances.push_back(m); });
    ASSERT_EQ(balances.size(), 1u);  // registering reads the balance once
    // The balance handler stays registered while the switch is off; only the message is dropped.
    // Once the switch is on again the same handler gets 10038 fen, which is 100.38 yuan. The
    // switch is static, so turning it back on also matters to later tests.
    Stub::DebugBusiSwitch = false;
    log::Capture capture;
    Send(R"({"action":"sync_amount"})");
    EXPECT_EQ(balances.size(), 1u);
    EXPECT_TRUE(capture.Contains("[Vendor] <color=orange>商业化开关关闭, 停止业务逻辑. </color>"));
    Stub::DebugBusiSwitch = true;
    Send(R"({"action":"sync_amount"})");
    ASSERT_EQ(balances.size(), 2u);
    EXPECT_EQ(balances[1], 10038);
}

// The handler belongs to one request. The first answer uses it up, so "again" is recorded nowhere,
// and a second `WXBind` is needed before the failure with code "1" can arrive as false.
TEST_F(VendorTest, BindingHandlerRunsOnceAndIsCleared) {
    std::vector<std::string> results;
    Vendor::Instance().WXBind([&](bool ok, const std::string& msg) {
        results.push_back((ok ? "true " : "false ") + msg);
    });
    Send(R"({"action":"wxbind","jsonData":{"code":"0","msg":"绑定成功"}})");
    Send(R"({"action":"wxbind","jsonData":{"code":"0","msg":"again"}})");
    EXPECT_EQ(results, std::vector<std::string>{"true 绑定成功"});
    Vendor::Instance().WXBind([&](bool ok, const std::string& msg) {
        results.push_back((ok ? "true " : "false ") + msg);
    });
    Send(R"({"action":"wxbind","jsonData":{"code":"1","msg":"失败"}})");
    EXPECT_EQ(results, (std::vector<std::string>{"true 绑定成功", "false 失败"}));
}

// The first answer has no code, so the handler isn't called, yet it is dropped; the valid answer
// that follows finds nobody waiting. That is why the count stays 0 and not 1.
TEST_F(VendorTest, BindingWithoutCodeStillClearsTheHandler) {
    int calls = 0;
    Vendor::Instance().WXBind([&](bool, const std::string&) { ++calls; });
    Send(R"({"action":"wxbind","jsonData":{"msg":"x"}})");
    Send(R"({"action":"wxbind","jsonData":{"code":"0"}})");
    EXPECT_EQ(calls, 0);
}

// Sends eight messages and expects six entries, in sending order: the toast without `msg` and the
// unknown action leave no trace.
TEST_F(VendorTest, DispatchTable) {
    std::vector<std::string> seen;
    Vendor& v = Vendor::Instance();
    v.SetGetRedpacketConfigHandle(
        [&](std::shared_ptr<RedPacketConfig> c) { seen.push_back("config " + c->configId); });
    v.SetGetRedPacketRewardHandle([&](const RedPacketRewardData& r) {
        seen.push_back("reward " + std::to_string(r.realSource));
    });
    v.SetToastCallback([&](const std::string& t) { seen.push_back("toast " + t); });
    v.SetWithdrawRedotHandle([&](bool s) { seen.push_back(s ? "redot true" : "redot false"); });
    Stub::DebugLuckyResult = "";  // the stub stays silent: only the message below answers
    // The amount passes through fen and back: "410.00" is read as 41000 and formatted as 410.00
    // again.
    v.LuckyDraw([&](std::optional<money::Fen> value) {
        seen.push_back("lucky " + (value ? money::FormatFen(*value) : "failed"));
    });
    // The flower count comes over the event bus and not through a `Vendor` handler; its payload
    // must hold an `int`, or `any_cast` throws.
    GEvent::Bind(Events::UpdateFlower, EventHandler(this, "flower", [&](const EventPayload& p) {
                     seen.push_back("flower " + std::to_string(std::any_cast<int>(p)));
                 }));
    // The `synthetic_count` message carries no number, so the 6 in the expected list is the one
    // the backend reports.
    Stub::DebugFlowerCount = 6;

    Send(R"({"action":"redpacket_config","jsonData":{"code":"0","config":{"configId":"c9"}}})");
    Send(R"({"action":"redpacket_got","jsonData":{"code":"0","amount":1.5,"realSource":2}})");
    Send(R"({"action":"toast","jsonData":{"msg":"你好"}})");
    Send(R"({"action":"toast","jsonData":{"text":"no msg"}})");
    Send(R"({"action":"withdraw_redot","jsonData":{"isShow":true}})");
    Send(R"({"action":"lucky_result","jsonData":{"code":"0","rewardValue":"410.00"}})");
    Send(R"({"action":"synthetic_count","jsonData":""})");
    Send(R"({"action":"unknown_action","jsonData":{}})");
    EXPECT_EQ(seen, (std::vector<std::string>{"config c9", "reward 2", "toast 你好", "redot true",
                                              "lucky 410.00", "flower 6"}));
}

// One `enabled` value drives sound and music together, and is also stored.
TEST_F(VendorTest, PlaySoundSetsBothSwitches) {
    Send(R"({"action":"play_sound","jsonData":{"enabled":false}})");
    EXPECT_FALSE(SoundMan::Instance().SoundEnabled());
    EXPECT_FALSE(SoundMan::Instance().MusicEnabled());
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(storage::Prefs::Instance().GetInt("sound_enable_flag", -1), 0);
    Send(R"({"action":"play_sound","jsonData":{"enabled":true}})");
    EXPECT_TRUE(SoundMan::Instance().SoundEnabled());
    EXPECT_TRUE(SoundMan::Instance().MusicEnabled());
}

// A code other than "0" keeps the offer from its handler and sends `msg` to the toast presenter
// instead. Two failures give a single toast, because the second has no text to show.
TEST_F(VendorTest, FailedOfferToastsItsMessage) {
    std::vector<std::string> toasts;
    int offers = 0;
    Vendor::SetToastPresenter([&](const std::string& t) { toasts.push_back(t); });
    Vendor::Instance().SetGetRedpacketConfigHandle([&](auto) { ++offers; });
    Send(R"({"action":"redpacket_config","jsonData":{"code":"100","msg":"今日红包已领完"}})");
    Send(R"({"action":"redpacket_config","jsonData":{"code":"100","msg":""}})");
    EXPECT_EQ(offers, 0);
    EXPECT_EQ(toasts, std::vector<std::string>{"今日红包已领完"});
    // The presenter is static and its lambda refers to the local `toasts`, so it is removed before
    // the test ends.
    Vendor::SetToastPresenter(nullptr);
}

// No message is sent by hand: the stub answers the claim itself, before `GetRedPacketReward`
// returns, so the reward can be checked on the next line.
TEST_F(VendorTest, StubClaimReachesTheRewardHandlerOnce) {
    std::vector<RedPacketRewardData> rewards;
    Vendor::Instance().SetGetRedPacketRewardHandle(
        [&](const RedPacketRewardData& r) { rewards.push_back(r); });
    Vendor::Instance().GetRedPacketReward("cfg", true);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_TRUE(rewards[0].Success());
    EXPECT_DOUBLE_EQ(rewards[0].amount, 1.5);
    EXPECT_EQ(rewards[0].realSource, 2);
    EXPECT_FALSE(rewards[0].huanChongStatus);
}

// Each handler slot holds one callback; registering again displaces the earlier one without a call
// to it.
TEST_F(VendorTest, HandlersAreReplacedNotAdded) {
    int first = 0, second = 0;
    Vendor::Instance().SetToastCallback([&](const std::string&) { ++first; });
    Vendor::Instance().SetToastCallback([&](const std::string&) { ++second; });
    Send(R"({"action":"toast","jsonData":{"msg":"x"}})");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

// Malformed messages: dropped, no handler runs, exactly one warning or error line.
TEST_F(VendorTest, BadMessagesAreDroppedWithOneLine) {
    // Shared by the three handlers, so one zero at the end covers them all.
    int calls = 0;
    Vendor& v = Vendor::Instance();
    v.SetGetRedpacketConfigHandle([&](auto) { ++calls; });
    v.SetGetRedPacketRewardHandle([&](const auto&) { ++calls; });
    v.SetWithdrawRedotHandle([&](bool) { ++calls; });
    // Covers text that doesn't parse, a top level that isn't an object, fields of the wrong type,
    // arrays nested 100000 deep and a `msg` of 2097152 characters. The deep one must not exhaust
    // the stack.
    const std::vector<std::string> bad = {
        "{",
        "not json",
        "[1,2,3]",
        R"({"action":"redpacket_config","jsonData":{"code":"0","config":{"value":"abc"}}})",
        R"({"action":"redpacket_config","jsonData":{"code":{},"config":{}}})",
        R"({"action":"redpacket_got","jsonData":{"code":"0","amount":"lots"}})",
        R"({"action":"redpacket_got","jsonData":"text"})",
        R"({"action":"withdraw_redot","jsonData":{"isShow":"yes"}})",
        R"({"action":"redpacket_config","jsonData":)" + std::string(100000, '[') +
            std::string(100000, ']') + "}",
        R"({"action":"redpacket_got","jsonData":{"msg":")" + std::string(2 << 20, 'x') + "\"}}",
    };
    for (const std::string& message : bad) {
        // A fresh capture for each message, so the single expected line can't be one left from the
        // message before.
        log::Capture capture;
        EXPECT_NO_THROW(v.OnGetSDKData(message));
        EXPECT_EQ(Problems(capture), 1u) << message.substr(0, 60);
        // Whatever is logged about a message has to be cut short: the largest one is over two
        // million characters, and a line must stay under 2000.
        for (const auto& line : capture.Lines())
            EXPECT_LT(line.text.size(), 2000u);
    }
    EXPECT_EQ(calls, 0);
}

// A draw answer that fails or carries no money reaches the wheel as a failed draw, with one line;
// a second answer to the same request, or one never asked for, changes nothing.
TEST_F(VendorTest, DrawAnswersThatAreNoMoneyFailTheDraw) {
    Stub::DebugLuckyResult = "";  // the stub stays silent: only the messages below answer
    Vendor& v = Vendor::Instance();
    // The first case fails by its code although its amount is readable; the others have code "0"
    // but a value that isn't accepted as money.
    const std::string cases[] = {
        R"({"code":"1","msg":"未中奖","rewardValue":"410.00"})",
        R"({"code":"0","rewardValue":"-5"})",
        R"({"code":"0","rewardValue":"NaN"})",
        R"({"code":"0","rewardValue":true})",
        R"({"code":"0","rewardValue":"<b>5</b>"})",
        R"({"code":"0","rewardValue":"1e39"})",
        R"({"code":"0","rewardValue":[410]})",
    };
    for (const std::string& payload : cases) {
        // A list and not a single optional, because it tells a handler called once with no value
        // from one never called.
        std::vector<std::optional<money::Fen>> answers;
        v.LuckyDraw([&](std::optional<money::Fen> won) { answers.push_back(won); });
        // Starts after the request, so that lines logged by `LuckyDraw` itself don't count towards
        // the one expected problem.
        log::Capture capture;
        const std::string message = R"({"action":"lucky_result","jsonData":)" + payload + "}";
        v.OnGetSDKData(message);
        EXPECT_EQ(answers, (std::vector<std::optional<money::Fen>>{std::nullopt})) << payload;
        EXPECT_EQ(Problems(capture), 1u) << payload;
        v.OnGetSDKData(message);
        EXPECT_EQ(answers.size(), 1u) << "a second answer finds no request";
    }
}

// A real SDK may send a numeric code and a textual amount: the offer still arrives.
TEST_F(VendorTest, LenientlyWrittenOfferReachesTheHandler) {
    // The numeric id 77 arrives as the text "77" and the textual value "1.87" as a number, and
    // neither conversion may log a warning.
    std::shared_ptr<RedPacketConfig> got;
    Vendor& v = Vendor::Instance();
    v.SetGetRedpacketConfigHandle([&](std::shared_ptr<RedPacketConfig> c) { got = c; });
    log::Capture capture;
    v.OnGetSDKData(
        R"({"action":"redpacket_config","jsonData":{"code":0,"config":{"configId":77,"value":"1.87"}}})");
    ASSERT_TRUE(got);
    EXPECT_EQ(got->configId, "77");
    EXPECT_DOUBLE_EQ(got->value, 1.87);
    EXPECT_EQ(Problems(capture), 0u);
}

// Crab and Float send no request, while Combine sends one carrying its source id. The wrapper has
// to be in place before `Init`, which is when the ids are read.
TEST_F(VendorTest, RedPacketRequestsOnlyForEnabledKindsWithASourceId) {
    testing::FakeBusiWrapper fake;
    fake.staticInt = 1001;
    TamselBusiSDK::UseWrapper(&fake);
    Vendor::Instance().Init();  // reads the combine source id
    // Drops the queries made by `Init`, since the whole list is compared below.
    fake.calls.clear();
    Vendor::Instance().GetRedPacketConfig(RedPacketType::Crab);
    Vendor::Instance().GetRedPacketConfig(RedPacketType::Float);
    EXPECT_EQ(fake.CountCalls("GetRedPacketConfig"), 0);
    log::Capture capture;
    Vendor::Instance().GetRedPacketConfig(RedPacketType::Combine);
    EXPECT_EQ(fake.calls, std::vector<std::string>{"GetRedPacketConfig 1001"});
    EXPECT_TRUE(capture.Contains("--- 可请求的红包类型: Combine    sourceId: 1001"));
    EXPECT_EQ(Vendor::Instance().GetSourceType(1001), RedPacketType::Combine);
    EXPECT_EQ(Vendor::Instance().GetSourceType(0), RedPacketType::Float);  // first zero id
    // A kind without a source id answers -1, which differs from an id of 0.
    EXPECT_EQ(Vendor::Instance().GetSourceId(RedPacketType::New), -1);
    // The SDK holds a pointer to the local `fake`; passing null takes it out before it is
    // destroyed.
    TamselBusiSDK::UseWrapper(nullptr);
}

// An id of 0 means that there is no source: even Combine, which the test above lets through with
// 1001, sends no request.
TEST_F(VendorTest, NoSourceIdRequestsNothing) {
    testing::FakeBusiWrapper fake;
    fake.staticInt = 0;
    TamselBusiSDK::UseWrapper(&fake);
    Vendor::Instance().Init();
    Vendor::Instance().GetRedPacketConfig(RedPacketType::Combine);
    EXPECT_EQ(fake.CountCalls("GetRedPacketConfig"), 0);
    TamselBusiSDK::UseWrapper(nullptr);
}

struct FlowerCase {
    // `nullopt` stands for a backend that returns no text at all.
    std::optional<std::string> sdkText;
    float expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// `FlowerCase`; without it a failure would print the parameter as raw bytes.
void PrintTo(const FlowerCase& c, std::ostream* os) {
    *os << '"' << c.sdkText.value_or("<none>") << '"';
}

// Takes the temporary folder and the start-up from `VendorTest`, and `GetParam` from the parameter
// interface.
class FlowerPro : public VendorTest, public ::testing::WithParamInterface<FlowerCase> {};

TEST_P(FlowerPro, ParsesTheSdkText) {
    testing::FakeBusiWrapper fake;
    fake.text = GetParam().sdkText;
    TamselBusiSDK::UseWrapper(&fake);
    EXPECT_FLOAT_EQ(Vendor::Instance().GetFlowerPro(), GetParam().expected);
    TamselBusiSDK::UseWrapper(nullptr);
}

// Missing text falls back to 0.02, whereas text that isn't a number, such as "abc", gives 0 and
// not the fallback.
INSTANTIATE_TEST_SUITE_P(Texts, FlowerPro,
                         ::testing::Values(FlowerCase{"", 0.02f}, FlowerCase{"0.05", 0.05f},
                                           FlowerCase{"abc", 0.0f},
                                           FlowerCase{std::nullopt, 0.02f}));

// The limit is inclusive: level 27 is still below it and level 28 has reached it.
TEST_F(VendorTest, LevelLimit) {
    UserData data;
    data.userLevel = 27;
    UserMan::Instance().SetUserData(data);
    EXPECT_FALSE(Vendor::Instance().IsUserReachLevelLimit());
    data.userLevel = 28;
    UserMan::Instance().SetUserData(data);
    EXPECT_TRUE(Vendor::Instance().IsUserReachLevelLimit());
}

TEST_F(VendorTest, ClaimPopupFlagSurvivesARestart) {
    EXPECT_FALSE(Vendor::Instance().HasShownWithdrawClaimPop());
    Vendor::Instance().SetHasShownWithdrawClaimPop(true);
    EXPECT_TRUE(Vendor::Instance().HasShownWithdrawClaimPop());
    // Throws away the values in memory, so the next read shows what was really written to disk.
    storage::Prefs::Reload();  // what a new process sees
    EXPECT_TRUE(Vendor::Instance().HasShownWithdrawClaimPop());
    EXPECT_EQ(storage::Prefs::Instance().GetInt("has_shown_withdraw_claim"), 1);
    Vendor::Instance().SetHasShownWithdrawClaimPop(false);
    // Checks that clearing the flag is written out as well, not just setting it.
    storage::Prefs::Reload();
    EXPECT_FALSE(Vendor::Instance().HasShownWithdrawClaimPop());
}

TEST_F(VendorTest, ForwardedQueries) {
    testing::FakeBusiWrapper fake;
    fake.flag = true;
    // The three numeric queries share this one preset, so the 9s show that the value is passed on,
    // not which backend call supplied it.
    fake.number = 9;
    fake.text = "1700000000000";
    TamselBusiSDK::UseWrapper(&fake);
    Vendor& v = Vendor::Instance();
    EXPECT_FALSE(v.IsShowLevelInfo());  // GetOScore negated
    EXPECT_TRUE(v.HasLuckyDraw());
    EXPECT_EQ(v.FirstWithdraw(), 9);
    EXPECT_EQ(v.GuideWithdrawFirstNum(), 9);
    EXPECT_EQ(v.GetUserFlowerNum(), 9);
    // Forgets the queries above, so that the list holds only the five calls that follow.
    fake.calls.clear();
    v.ReportFlower();
    v.OpenTermsURL();
    v.OpenPrivacyURL();
    v.OpenFeedbackURL();
    v.HideBanner();
    // Five calls give four entries: `HideBanner` asks nothing of the backend, and `ReportFlower`
    // appears under the name `Report2048`.
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"Report2048", "OpenUserService", "OpenPrivacy",
                                                    "OpenFeedback"}));
    // `HasLuckyDraw` depends on the backend's text: true with the number above, false once it is
    // cleared.
    fake.text = "";
    EXPECT_FALSE(v.HasLuckyDraw());
    fake.flag = false;
    EXPECT_FALSE(v.GetWxUserInfo().has_value());  // not bound
    TamselBusiSDK::UseWrapper(nullptr);
}

TEST_F(VendorTest, ServerTimeOfZeroIsTheLocalClock) {
    // Fixes the zone at eight hours ahead of UTC (POSIX writes the sign the other way round), so
    // the dates don't depend on the machine; `tzset` makes the C library take up the change.
    setenv("TZ", "CST-8", 1);
    tzset();
    testing::FakeCoreWrapper core;
    TamselSDK::UseWrapper(&core);
    // Stops the clock at 2025-12-25 00:00 UTC. With a running clock, the two reads compared below
    // could fall on different moments.
    sdk_time::SetClockForTests([] { return std::int64_t{1'766'620'800'000}; });
    // A backend without server time (iOS answers 0): dates are read from the local clock,
    // not from 1970.
    core.currentTime = 0;
    // The raw stamp is passed on as 0; only the date form falls back to the local clock.
    EXPECT_EQ(Vendor::Instance().ServerTimeStamp(), 0);
    const DateTime local = Vendor::Instance().ServerTimeDate();
    EXPECT_EQ(local, sdk_time::LocalNow());
    EXPECT_EQ(local.year, 2025);
    // A negative time counts as no server time, just like 0.
    core.currentTime = -5;
    EXPECT_EQ(Vendor::Instance().ServerTimeDate(), sdk_time::LocalNow());
    // This stamp lies in 2023, so a wrong fallback to the stopped clock in 2025 would show.
    core.currentTime = 1'700'000'000'000;
    EXPECT_EQ(Vendor::Instance().ServerTimeDate(),
              TamselSDK::TimeStampToDate(std::int64_t{1'700'000'000'000}));
    sdk_time::SetClockForTests(nullptr);
    TamselSDK::UseWrapper(nullptr);
}

// The click made while the switch is off leaves nothing, not even for later. The two events that
// pass are each reported twice, with the value as a number for `UmengEvent` and as text for
// `TraceEvent`, which makes four entries.
TEST_F(VendorTest, ClickIconTraceOnlyWhileTheRewardLayerIsOn) {
    testing::FakeCoreWrapper core;
    TamselSDK::UseWrapper(&core);
    Stub::DebugBusiSwitch = false;
    Vendor::Instance().OnClickIconTraceEvent(3);
    EXPECT_TRUE(core.calls.empty());
    Vendor::Instance().OnRedpacketTargetTraceEvent();  // not gated
    Stub::DebugBusiSwitch = true;
    Vendor::Instance().OnClickIconTraceEvent(3);
    EXPECT_EQ(core.calls, (std::vector<std::string>{R"(UmengEvent redpacket_target {"value":2})",
                                                    R"(TraceEvent redpacket_target {"value":"2"})",
                                                    R"(UmengEvent click_icon {"value":3})",
                                                    R"(TraceEvent click_icon {"value":"3"})"}));
    TamselSDK::UseWrapper(nullptr);
}

// Unlike the binding handler, the video handler isn't used up by its first result: `ad_over` gives
// it true and the `ad_error` after that still reaches it as false. `ad_type` decides which of the
// two handlers runs.
TEST_F(VendorTest, AdResultsReachTheRegisteredHandlers) {
    std::vector<std::string> seen;
    Vendor& v = Vendor::Instance();
    v.ShowRewardVideo("claim", [&](bool ok) { seen.push_back(ok ? "rv true" : "rv false"); });
    v.ShowInterstitial("x", [&] { seen.push_back("interstitial"); });
    // Turns on the bridge's own log, whose lines are checked below; the flag is static, so it is
    // set back after the last message.
    Log::Enabled = true;
    log::Capture capture;
    Send(R"({"action":"ad_over","jsonData":{"ad_type":"reward_video"}})");
    Send(R"({"action":"ad_error","jsonData":{"ad_type":"reward_video"}})");
    Send(R"({"action":"ad_over","jsonData":{"ad_type":"interstitial"}})");
    Log::Enabled = false;
    EXPECT_EQ(seen, (std::vector<std::string>{"rv true", "rv false", "interstitial"}));
    EXPECT_TRUE(capture.Contains("[TS] --- 激励视频结果: True ---"));
    EXPECT_TRUE(capture.Contains("[TS] --- 激励视频结果: False ---"));
    EXPECT_TRUE(capture.Contains("[TS] --- 插屏广告已关闭 ---"));
}

}  // namespace
}  // namespace bb
