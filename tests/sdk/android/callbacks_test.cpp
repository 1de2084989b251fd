// SDK messages from Java reach the receiver "QvSdkCallback" on the main thread, in the next
// update phase, whatever thread sent them; and the whole bridge runs on the Android backends.
#include <thread>

#include "jvm_fixture.h"
#include "sdk/ad/tamsel_ad_sdk.h"
#include "sdk/android/android_backends.h"
#include "sdk/android/jni_host.h"
#include "sdk/bridge/backend.h"
#include "sdk/bridge/receivers.h"
#include "sdk/busi/tamsel_busi_sdk.h"
#include "sdk/core/tamsel_sdk.h"

extern "C" jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);

namespace bb {
namespace {

class AndroidCallbacks : public testing::JvmTest {
  protected:
    void SetUp() override {
        JvmTest::SetUp();
        CallbackReceivers::Register(kSdkCallbackReceiver, [this](const std::string& text) {
            received.push_back(text);
            threads.push_back(std::this_thread::get_id());
        });
    }
    std::vector<std::string> received;
    std::vector<std::thread::id> threads;
};

TEST_F(AndroidCallbacks, AMessageFromAJavaThreadArrivesOnceOnTheMainThread) {
    const std::string message = R"({"action":"toast","jsonData":{"msg":"提现成功"}})";
    StandIn().CallVoid("sendFromThread", {message});  // returns after that thread has sent
    EXPECT_TRUE(received.empty()) << "not inside the sender's call";
    CallbackReceivers::DeliverQueued();
    CallbackReceivers::DeliverQueued();
    EXPECT_EQ(received, std::vector<std::string>{message});
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_EQ(threads[0], std::this_thread::get_id());
}

TEST_F(AndroidCallbacks, AMessageSentDuringACallWaitsForTheNextUpdate) {
    StandIn().CallVoid("sendHere", {std::string(kSdkCallbackReceiver), std::string("callback"),
                                    std::string(R"({"action":"sync_amount"})")});
    EXPECT_TRUE(received.empty());
    CallbackReceivers::DeliverQueued();
    EXPECT_EQ(received, std::vector<std::string>{R"({"action":"sync_amount"})"});
}

TEST_F(AndroidCallbacks, OnlyTheCallbackMethodReceives) {
    StandIn().CallVoid("sendHere", {std::string(kSdkCallbackReceiver), std::string("other"),
                                    std::string(R"({"action":"sync_amount"})")});
    StandIn().CallVoid("sendHere", {std::string("NoSuchObject"), std::string("callback"),
                                    std::string(R"({"action":"sync_amount"})")});
    CallbackReceivers::DeliverQueued();
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(logged.Contains("--- Android: message to QvSdkCallback.other dropped"));
}

// The bridge as the game starts it, on the Android backends: requests go to Java, Java's
// answers come back through the router to the facades' handlers.
TEST(AndroidBridge, RequestsAndAnswersTakeTheWholeRoute) {
    log::SetConsoleEnabled(false);
    ASSERT_TRUE(jni::StartEmbeddedJvm({jni::StandInJar(), true, {}}));
    SelectSdkBackend(SdkBackend::Android);
    TamselSDK::Init();
    ASSERT_TRUE(TamselBusiSDKAndroid::Instance().IsInstalled());
    ASSERT_TRUE(TamselAdSDKAndroid::Instance().IsInstalled());
    std::vector<std::string> business;
    TamselBusiSDK::OnBusinessCallback = [&](const std::string& json) { business.push_back(json); };
    std::vector<bool> videos;
    TamselAdSDK::OnRewardVideoCallback = [&](bool ok) { videos.push_back(ok); };

    EXPECT_EQ(TamselBusiSDK::GetUserMoneyString(), "100.38");
    TamselBusiSDK::GetRedPacketReward("standin-offer-1", true);
    TamselAdSDK::ShowRV("double_reward");
    jni::StaticClass standIn("com.ballbloom.standin.StandIn");
    ASSERT_TRUE(standIn.Load());
    standIn.CallVoid("settle", {});
    EXPECT_TRUE(business.empty());
    CallbackReceivers::DeliverQueued();

    ASSERT_EQ(business.size(), 2u);
    EXPECT_NE(business[0].find(R"("action":"redpacket_got")"), std::string::npos) << business[0];
    EXPECT_NE(business[1].find(R"("action":"sync_amount")"), std::string::npos) << business[1];
    EXPECT_EQ(TamselBusiSDK::GetUserMoneyString(), "101.88");
    EXPECT_EQ(videos, std::vector<bool>{true});
    EXPECT_EQ(TamselBusiSDK::GetStaticInt("REWARD_ID_COMBINE"), 1001);
    EXPECT_GT(TamselSDK::GetServerTimeStamp(), 1'600'000'000'000);
    // Analytics reach "onEvent" with every value as text.
    standIn.CallText("takeCalls", {});
    TamselSDK::TraceEvent("level_end", TraceData{{"level", 3}, {"name", "第三关"}});
    EXPECT_EQ(standIn.CallText("takeCalls", {}),
              R"(onEvent("level_end","{"level":"3","name":"第三关"}"))");
    for (const std::string& line : jni::JvmOutput())
        EXPECT_EQ(line.find("WARNING"), std::string::npos) << line;
}

// As a device's VM calls it when the app loads the game's library.
TEST_F(AndroidCallbacks, OnLoadBindsTheMessengerAndLooksClassesUpThroughTheAppsLoader) {
    JNIEnv* env = jni::Env();
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(JNI_OnLoad(jni::Vm(), nullptr), JNI_VERSION_1_6);
    bool found = false;
    std::thread native([&] {  // a thread attached from native code, as a game thread is
        jni::StaticClass busi("com.brelloc.android.qvbusi.QvBusiSdk");
        found = busi.Load() && busi.CallInt("getWithdraw3Limit", {}) == 5;
    });
    native.join();
    EXPECT_TRUE(found);
    StandIn().CallVoid("sendFromThread", {std::string(R"({"action":"sync_amount"})")});
    CallbackReceivers::DeliverQueued();
    EXPECT_EQ(received.size(), 1u);
}

}  // namespace
}  // namespace bb
