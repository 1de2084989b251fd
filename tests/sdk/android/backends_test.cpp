// The Android backends against the SDK stand-ins: every operation reaches its Java member with
// its arguments in kind and order, and answers what Java answers.
#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <thread>

#include "jvm_fixture.h"
#include "sdk/android/android_backends.h"
#include "sdk/android/jni_host.h"

namespace bb {
namespace {

using Busi = TamselBusiSDKAndroid;

// Installs the three backends for each test and starts it with an empty record of Java calls.
class AndroidBackends : public testing::JvmTest {
  protected:
    void SetUp() override {
        JvmTest::SetUp();
        TamselSDKAndroid::Instance().Install();
        TamselAdSDKAndroid::Instance().Install();
        Busi::Instance().Install();
        // TakeCalls returns the recorded calls and empties the record, so anything called during
        // set-up does not count towards a test.
        TakeCalls();
    }
};

// One operation and the exact Java call it must cause. The name only labels failures; the lambda
// supplies fixed arguments so that they can be matched in the recorded text.
struct Row {
    const char* operation;
    std::function<void(Busi&)> call;
    const char* javaCall;  // as the stand-in records it: texts quoted
};

// Java names often differ from the C++ ones: GetUserMoney reaches getUserAmount, HasDelete3
// reaches hasDelete and GetWithdraw(12) reaches withdraw(12). A new operation needs its own row
// here. Answers are ignored; the next test checks them.
TEST_F(AndroidBackends, EveryBusinessOperationReachesItsJavaMember) {
    const Row rows[] = {
        {"GetUserMoney", [](Busi& b) { b.GetUserMoney(); }, "getUserAmount()"},
        {"IsBusinessOpen", [](Busi& b) { b.IsBusinessOpen(); }, "isBusiOpen()"},
        {"GetSUCCCount", [](Busi& b) { b.GetSUCCCount(); }, "getSUCCCount()"},
        {"GetDailySUCCount", [](Busi& b) { b.GetDailySUCCount(); }, "getDailySUCCount()"},
        {"GetRedPacketConfig", [](Busi& b) { b.GetRedPacketConfig(1001); },
         "getRedPacketRewardConfig(1001)"},
        {"GetRedPacketReward", [](Busi& b) { b.GetRedPacketReward("id", true); },
         "getRedPacketReward(\"id\",true)"},
        {"OpenWithdraw", [](Busi& b) { b.OpenWithdraw(); }, "openWithdraw()"},
        {"GetLuckyDrawConfig", [](Busi& b) { b.GetLuckyDrawConfig(); }, "getLuckDrawConfig()"},
        {"GetGuideText", [](Busi& b) { b.GetGuideText(); }, "getGuideBubblesText()"},
        {"GetFirstWithdraw", [](Busi& b) { b.GetFirstWithdraw(); }, "getFirstWithdraw()"},
        {"GetFirstWithdrawPrice", [](Busi& b) { b.GetFirstWithdrawPrice(); },
         "getFirstWithdrawPrice()"},
        {"IsWXBind", [](Busi& b) { b.IsWXBind(); }, "isWXBind()"},
        {"WXBind", [](Busi& b) { b.WXBind(); }, "wxBind()"},
        {"WXUnbind", [](Busi& b) { b.WXUnbind(); }, "unBindWX()"},
        {"OpenPrivacy", [](Busi& b) { b.OpenPrivacy(); }, "openPrivacy()"},
        {"OpenUserService", [](Busi& b) { b.OpenUserService(); }, "openUserService()"},
        {"OpenFeedback", [](Busi& b) { b.OpenFeedback(); }, "openFeedback()"},
        {"GetScore", [](Busi& b) { b.GetScore(); }, "getScore()"},
        {"GetNextDrawScore", [](Busi& b) { b.GetNextDrawScore(); }, "getNextDrawScore()"},
        {"GetLuckyData", [](Busi& b) { b.GetLuckyData(); }, "getLuckyData()"},
        {"GetWithdrawSecondLimit", [](Busi& b) { b.GetWithdrawSecondLimit(); },
         "getWithdrawSecondLimit()"},
        {"HasWithdraw", [](Busi& b) { b.HasWithdraw(); }, "hasWithdraw()"},
        {"GetUserIcon", [](Busi& b) { b.GetUserIcon(); }, "getUserIcon()"},
        {"GetOWTip", [](Busi& b) { b.GetOWTip(); }, "getOWTip()"},
        {"GetWithdraw3Limit", [](Busi& b) { b.GetWithdraw3Limit(); }, "getWithdraw3Limit()"},
        {"HasWithdraw3", [](Busi& b) { b.HasWithdraw3(); }, "hasWithdraw3()"},
        {"GetOScore", [](Busi& b) { b.GetOScore(); }, "getOScore()"},
        {"PlayVoice", [](Busi& b) { b.PlayVoice(-7); }, "playVoice(-7)"},
        {"IsLuckyDrawEnable", [](Busi& b) { b.IsLuckyDrawEnable(); }, "isLuckyDrawEnable()"},
        {"GetMoreWd", [](Busi& b) { b.GetMoreWd(); }, "getMoreWd()"},
        {"Get2048Count", [](Busi& b) { b.Get2048Count(); }, "get2048Count()"},
        {"Report2048", [](Busi& b) { b.Report2048(); }, "report2048()"},
        {"LuckDraw", [](Busi& b) { b.LuckDraw(); }, "luckDraw()"},
        {"HasDelete3", [](Busi& b) { b.HasDelete3(); }, "hasDelete()"},
        {"GetYjxPro", [](Busi& b) { b.GetYjxPro(); }, "getYjxPro()"},
        {"IsVidadeOpen", [](Busi& b) { b.IsVidadeOpen(); }, "isVidadeOpen()"},
        {"GetVidadeAmount", [](Busi& b) { b.GetVidadeAmount(); }, "getVidadeAmount()"},
        {"OpenVidade", [](Busi& b) { b.OpenVidade(); }, "openVidade()"},
        {"ShowVidadeView", [](Busi& b) { b.ShowVidadeView(); }, "showVidadeView()"},
        {"IsOptimizePopupOpen", [](Busi& b) { b.IsOptimizePopupOpen(); }, "getOptimizePop()"},
        {"GetNewWithdrawConfig", [](Busi& b) { b.GetNewWithdrawConfig(); },
         "getNewWithdrawConfig()"},
        {"GetWithdraw", [](Busi& b) { b.GetWithdraw(12); }, "withdraw(12)"},
        {"GetWithdrawRecord", [](Busi& b) { b.GetWithdrawRecord(34); }, "getWithdrawRecord(34)"},
        {"HasWithdrawPrice", [](Busi& b) { b.HasWithdrawPrice(); }, "hasWithdrawPrice()"},
        {"OnScore", [](Busi& b) { b.OnScore(2048); }, "onScore(2048)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.operation);
        row.call(Busi::Instance());
        // Comparing with a one-element list also fails when the operation makes no call or an
        // extra one. Taking the calls empties the record for the next row.
        EXPECT_EQ(TakeCalls(), std::vector<std::string>{row.javaCall});
    }
    // The text searched for has one colon and a space, so ordinary lines such as "---
    // Android::[report2048]" do not match it.
    for (const auto& line : logged.Lines())
        EXPECT_EQ(line.text.find("--- Android: "), std::string::npos) << line.text;
}

TEST_F(AndroidBackends, BusinessAnswersAreJavasAnswers) {
    Busi& b = Busi::Instance();
    // Reads a static field rather than calling a method, and the log line names the field.
    EXPECT_EQ(b.GetStaticInt("REWARD_ID_COMBINE"), 1001);
    EXPECT_TRUE(logged.Contains("--- Android::[GetStaticField]: REWARD_ID_COMBINE"));
    EXPECT_EQ(b.GetUserMoney(), "100.38");
    EXPECT_TRUE(b.IsBusinessOpen());
    EXPECT_FALSE(b.IsWXBind());
    EXPECT_EQ(b.GetFirstWithdraw(), 1);
    EXPECT_EQ(b.GetWithdrawSecondLimit(), 80);
    EXPECT_EQ(b.GetNextDrawScore(), 4);
    EXPECT_EQ(b.GetLuckyData(), "");
    EXPECT_EQ(b.GetYjxPro(), "0.01");
    EXPECT_EQ(
        b.GetGuideText(),
        R"({"phase":0,"firstValue":"66.5","secondValue":"300","showTime":30,"intervalTime":90})");
    b.Report2048();
    b.Report2048();
    EXPECT_EQ(b.Get2048Count(), 2);
    EXPECT_TRUE(b.HasWithdrawPrice());
    // Typed calls always write their line to the engine log, calls without result only
    // through the bridge logger.
    EXPECT_TRUE(logged.Contains("--- Android::[getUserAmount]"));
    EXPECT_TRUE(logged.Contains("--- Android::[report2048]"));
}

// Calls are checked in two batches, core first and then ads. The first TakeCalls empties the
// record, so the ad list starts clean.
TEST_F(AndroidBackends, CoreAndAdOperationsReachTheirJavaMembers) {
    TamselSDKAndroid& core = TamselSDKAndroid::Instance();
    EXPECT_TRUE(core.IsSdkInstalled());
    // With empty parameters the one-argument onEvent is expected, not a call with an empty second
    // text. The next line covers the two-argument form.
    core.TraceEvent("level_end", "");
    core.TraceEvent("reward", R"({"value":"3"})");
    core.UmengEvent("reward", R"({"value":3})");  // logged only, never sent
    const auto before = std::chrono::system_clock::now();
    const std::int64_t now = core.GetCurrentTime();
    const auto ms = [](auto t) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
    };
    // The Java time must lie between two native clock readings, with a second of slack on each
    // side for rounding and clock differences. If the first reading is 50000 ms, anything from
    // 49000 ms up passes here.
    EXPECT_GE(now, ms(before) - 1000);
    EXPECT_LE(now, ms(std::chrono::system_clock::now()) + 1000);
    // A missing answer is parsed as an empty object, so the checks below report a plain mismatch
    // instead of the parser throwing.
    const auto user = nlohmann::json::parse(core.GetUserInfo().value_or("{}"));
    EXPECT_EQ(user.value("userId", ""), "1642513444000");
    EXPECT_EQ(user.value("wx_uname", ""), "不会起名字的微信用户");
    // The list is complete and in order, so it also proves that UmengEvent reached no Java member.
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{R"(onEvent("level_end"))",
                                                     R"(onEvent("reward","{"value":"3"}"))",
                                                     "getCurrentTime()", "getUserInfo()"}));
    EXPECT_TRUE(logged.Contains("[Android]::UmengEvent: [reward]: {\"value\":3}"));

    TamselAdSDKAndroid& ad = TamselAdSDKAndroid::Instance();
    // The source text fills both ad_id and ad_source, and RewardVideo and Default both go out as
    // "reward_video". The JSON is compared as exact text, so a change in key order or spacing
    // fails too.
    ad.ShowAd(AdType::RewardVideo, "x");
    ad.ShowAd(AdType::Default, "spin");
    // Java takes the name first and the kind as a number, the reverse of the C++ order: Banner
    // with "main" arrives as ("main",0), and FullVideo with "side" as ("side",1).
    ad.ShowBanner(AdType::Banner, "main");
    ad.HideBanner(AdType::Banner, "main");
    ad.ShowBanner(AdType::FullVideo, "side");
    EXPECT_EQ(TakeCalls(),
              (std::vector<std::string>{
                  R"(showAd("{"ad_id":"x","ad_source":"x","ad_type":"reward_video"}"))",
                  R"(showAd("{"ad_id":"spin","ad_source":"spin","ad_type":"reward_video"}"))",
                  R"(onGameWindowShow("main",0))", R"(onGameWindowClose("main",0))",
                  R"(onGameWindowShow("side",1))"}));
    EXPECT_TRUE(logged.Contains("--- Android call::[ShowAd]: RewardVideo source:x"));
    EXPECT_TRUE(logged.Contains("--- Android::[ShowBanner]: Banner : main"));
    EXPECT_TRUE(logged.Contains("--- Android::[HideBanner]: Banner : main"));
}

TEST_F(AndroidBackends, ChineseAndOtherTextsCrossBothWays) {
    Busi& b = Busi::Instance();
    // Covers the direction from Java to native only; the call below sends text to Java and reads
    // it back from the record.
    EXPECT_EQ(b.GetStaticString("CHANNEL_NAME"), "桌面替身渠道");
    // Outside the Basic Multilingual Plane and with a NUL inside: the cases where modified
    // UTF-8 differs from UTF-8.
    const std::string id = std::string("红包-🧧-") + '\0' + "-末";
    // The envelope emoji takes 4 bytes in UTF-8 but 6 in modified UTF-8, where it is a surrogate
    // pair, and NUL takes 1 against 2. Handing UTF-8 bytes straight to JNI's modified UTF-8
    // functions would therefore garble or cut this id.
    b.GetRedPacketReward(id, false);
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{"getRedPacketReward(\"" + id + "\",false)"});
}

// Calls from a thread that Java did not start need that thread attached to the JVM first. The test
// makes no attach call itself, so the backend has to do it, and has to undo it when the thread
// ends.
TEST_F(AndroidBackends, ACallFromAnotherNativeThreadIsAttachedAnsweredAndDetachedAtItsEnd) {
    // Java sees a native thread it attached as a live thread of this name until it detaches.
    const auto javaThreads = [] { return StandIn().CallInt("liveThreads", {"ballbloom-native"}); };
    bool open = false;
    std::string money;
    // Starts at -1, which no thread count can be, so a worker that never got this far cannot pass
    // as a real answer.
    int whileRunning = -1;
    std::thread worker([&] {
        open = Busi::Instance().IsBusinessOpen();
        money = Busi::Instance().GetUserMoney().value_or("");
        // Asked on the worker itself after two backend calls: a count of 1 means the thread is
        // still attached between calls.
        whileRunning = javaThreads();
    });
    // The results are plain locals written by the worker, so they may be read only after the join.
    // The join also waits for the thread's exit, where the detach happens, so counting earlier
    // could still find it attached.
    worker.join();
    EXPECT_TRUE(open);
    EXPECT_EQ(money, "100.38");
    EXPECT_EQ(whileRunning, 1);
    EXPECT_EQ(javaThreads(), 0) << "the thread's end detached it";
    // The native side's own count must agree with what Java reports.
    EXPECT_EQ(jni::AttachedNativeThreads(), 0);
    // The worker's detach must leave the main thread's own attachment working.
    EXPECT_TRUE(Busi::Instance().IsBusinessOpen());
}

// Makes 2000 calls, 500 rounds of four, mixing returned texts, text arguments and a static field,
// since each of these creates local references that the bridge has to release itself.
TEST_F(AndroidBackends, ManyCallsLeaveNoLocalReferencesBehind) {
    // -Xcheck:jni reports a thread holding more local references than it asked for; the main
    // thread never returns to Java, so each one leaked would stay.
    for (int i = 0; i < 500; ++i) {
        Busi::Instance().GetUserMoney();
        Busi::Instance().GetRedPacketReward("offer", i % 2 == 0);
        Busi::Instance().GetStaticString("CHANNEL_NAME");
        TamselAdSDKAndroid::Instance().ShowBanner(AdType::Banner, "main");
    }
    // Discards the calls recorded by the loop; only the log matters here.
    TakeCalls();
    EXPECT_EQ(logged.CountContaining("--- Android: "), 0u);
}

}  // namespace
}  // namespace bb
