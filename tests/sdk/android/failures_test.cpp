// Native failures never reach the game: before installation the defaults answer, a missing
// class leaves its backend uninstalled, and a missing member, a wrong signature or a Java
// exception is cleared, logged with the member's name, and answered with the default.
#include "jvm_fixture.h"
#include "sdk/android/android_backends.h"

namespace bb {
namespace {

using Busi = TamselBusiSDKAndroid;

using AndroidNotInstalled = testing::JvmTest;

// The fixture starts the VM but Install is not called, so these answers come from the backends
// alone. The log line carries the Java member's name, not the C++ one: GetUserMoney is reported as
// getUserAmount.
TEST_F(AndroidNotInstalled, TypedCallsLogAndAnswerDefaultsCallsWithoutResultStaySilent) {
    Busi& b = Busi::Instance();
    EXPECT_FALSE(b.IsBusinessOpen());
    EXPECT_TRUE(logged.Contains("--- Android::[isBusiOpen]"));
    EXPECT_EQ(b.GetSUCCCount(), 0);
    EXPECT_TRUE(logged.Contains("--- Android::[getSUCCCount]"));
    EXPECT_EQ(b.GetUserMoney(), std::nullopt);
    EXPECT_TRUE(logged.Contains("--- Android::[getUserAmount]"));
    EXPECT_EQ(b.GetStaticInt("REWARD_ID_COMBINE"), 0);
    // Before installation this is a present but empty text. Once installed, a failed field lookup
    // gives nullopt instead, so the two states can be told apart.
    EXPECT_EQ(b.GetStaticString("CHANNEL_NAME"), "");
    EXPECT_EQ(b.GetGuideText(), std::nullopt);

    // Clearing here makes the zero count below cover just the three calls without a result.
    logged.Clear();
    b.OpenWithdraw();
    b.GetRedPacketReward("id", true);
    b.PlayVoice(3);
    EXPECT_EQ(logged.Count(), 0u);

    TamselSDKAndroid& core = TamselSDKAndroid::Instance();
    EXPECT_EQ(core.GetCurrentTime(), 0);
    EXPECT_EQ(core.GetUserInfo(), std::nullopt);
    core.TraceEvent("level_end", "{}");
    // ShowAd is an exception among the calls without a result: it logs type and source even when
    // uninstalled, while ShowBanner stays silent.
    TamselAdSDKAndroid::Instance().ShowAd(AdType::RewardVideo, "x");
    TamselAdSDKAndroid::Instance().ShowBanner(AdType::Banner, "x");
    EXPECT_TRUE(logged.Contains("--- Android call::[ShowAd]: RewardVideo source:x"));
    EXPECT_FALSE(logged.Contains("ShowBanner"));
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{}) << "nothing reached Java";
}

// A VM without the SDK's classes.
class AndroidWithoutSdk : public testing::JvmTest {
  protected:
    // SetUp reads this when it starts the VM. The VM comes up normally and just the later class
    // lookups fail.
    std::string ClassPath() const override { return "/nonexistent/ballbloom-no-sdk"; }
};

// The business and ad backends log the same "_javaQvAdSdk" label, so only the class name in the
// text shows which of them failed.
TEST_F(AndroidWithoutSdk, MissingClassesLeaveTheBackendsUninstalled) {
    Busi::Instance().Install();
    TamselAdSDKAndroid::Instance().Install();
    TamselSDKAndroid::Instance().Install();
    EXPECT_TRUE(logged.Contains("---_javaQvAdSdk is NULL: com.brelloc.android.qvbusi.QvBusiSdk "));
    EXPECT_TRUE(logged.Contains("---_javaQvAdSdk is NULL: com.brelloc.android.qvbusi.QvAdSdk "));
    EXPECT_TRUE(logged.Contains("---_javaQvSdk is NULL: com.brelloc.android.qvbusi.QvSdk "));
    EXPECT_TRUE(logged.Contains("com.ballbloom.bridge.GameMessenger is missing"));
    EXPECT_FALSE(Busi::Instance().IsInstalled());
    EXPECT_FALSE(TamselAdSDKAndroid::Instance().IsInstalled());
    EXPECT_FALSE(TamselSDKAndroid::Instance().IsSdkInstalled());
    EXPECT_FALSE(Busi::Instance().IsBusinessOpen());
    EXPECT_EQ(Busi::Instance().GetUserMoney(), std::nullopt);
    EXPECT_EQ(TamselSDKAndroid::Instance().GetCurrentTime(), 0);
    // A later Install looks again (and finds nothing again).
    logged.Clear();
    // The log was just cleared, so a match proves that a failed Install is not remembered as done.
    Busi::Instance().Install();
    EXPECT_TRUE(logged.Contains("---_javaQvAdSdk is NULL"));
}

class AndroidFailures : public testing::JvmTest {
  protected:
    // The base SetUp has to run first, because Install looks up Java classes and needs a running
    // VM.
    void SetUp() override {
        JvmTest::SetUp();
        Busi::Instance().Install();
        ASSERT_TRUE(Busi::Instance().IsInstalled());
    }
    // Arms one failure: the named Java member throws on its next call and works again on the one
    // after.
    void FailNext(const std::string& member) { StandIn().CallVoid("failNext", {member}); }
};

TEST_F(AndroidFailures, MissingMembersAndWrongSignaturesGiveDefaults) {
    // The signature is built from the C++ types: an int result without arguments gives ()I, bool
    // gives ()Z, and a string argument gives (Ljava/lang/String;)V. A right name with wrong types
    // is therefore a miss too.
    Busi& b = Busi::Instance();
    EXPECT_EQ(b.CallStaticFunc<int>("noSuchMethod"), 0);
    EXPECT_TRUE(logged.Contains(
        "--- Android: no static method com.brelloc.android.qvbusi.QvBusiSdk.noSuchMethod()I"));
    // getUserAmount answers a text, not a switch; playVoice takes an int, not a text.
    EXPECT_FALSE(b.CallStaticFunc<bool>("getUserAmount"));
    EXPECT_TRUE(logged.Contains("QvBusiSdk.getUserAmount()Z"));
    b.CallStaticFunc("playVoice", {std::string("3")});
    EXPECT_TRUE(logged.Contains("QvBusiSdk.playVoice(Ljava/lang/String;)V"));
    EXPECT_EQ(b.GetStaticInt("NO_SUCH_FIELD"), 0);
    EXPECT_TRUE(
        logged.Contains("no static field com.brelloc.android.qvbusi.QvBusiSdk.NO_SUCH_FIELD"));
    // Both fields exist, but the lookup includes the type. The int read falls back to 0, the text
    // read to nullopt.
    EXPECT_EQ(b.GetStaticInt("CHANNEL_NAME"), 0);  // a text field read as an int
    EXPECT_EQ(b.GetStaticString("REWARD_ID_COMBINE"), std::nullopt);
    // The cached miss is logged again on every call, and the right calls still work.
    logged.Clear();
    EXPECT_EQ(b.CallStaticFunc<int>("noSuchMethod"), 0);
    EXPECT_EQ(logged.CountContaining("noSuchMethod()I"), 1u);
    // getUserAmount was missed above as a switch. Reading it as text still works, so a miss must
    // be cached by signature and not by name alone.
    EXPECT_EQ(b.GetUserMoney(), "100.38");
    EXPECT_EQ(b.GetStaticInt("REWARD_ID_COMBINE"), 1001);
}

// JNI forbids most calls while an exception is pending. If one were left uncleared, the next call
// would be misuse, which the checked VM reports and TearDown turns into a failure.
TEST_F(AndroidFailures, AJavaExceptionIsClearedLoggedAndSurvived) {
    Busi& b = Busi::Instance();
    FailNext("isBusiOpen");
    EXPECT_FALSE(b.IsBusinessOpen());
    EXPECT_TRUE(
        logged.Contains("--- Android: com.brelloc.android.qvbusi.QvBusiSdk.isBusiOpen threw "
                        "java.lang.IllegalStateException: stand-in failure in isBusiOpen"));
    EXPECT_TRUE(b.IsBusinessOpen()) << "the next call works again";

    // One failure for each kind of result: text gives nullopt, int gives 0, and calls without a
    // result simply return, with or without arguments.
    FailNext("getUserAmount");
    EXPECT_EQ(b.GetUserMoney(), std::nullopt);
    FailNext("get2048Count");
    EXPECT_EQ(b.Get2048Count(), 0);
    FailNext("openWithdraw");
    b.OpenWithdraw();
    EXPECT_TRUE(logged.Contains("QvBusiSdk.openWithdraw threw"));
    FailNext("getRedPacketReward");
    b.GetRedPacketReward("id", true);
    EXPECT_TRUE(logged.Contains("QvBusiSdk.getRedPacketReward threw"));
    EXPECT_EQ(b.GetUserMoney(), "100.38") << "the failed claim added nothing";
}

}  // namespace
}  // namespace bb
