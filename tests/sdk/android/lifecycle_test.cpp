// What the bridge holds of the VM it gives back: every text read from Java is released, and
// the VM ends in order, so that no Java thread reaches the game while it is torn down.
#include <atomic>

#include "jvm_fixture.h"
#include "sdk/android/android_backends.h"
#include "sdk/android/jni_host.h"
#include "sdk/bridge/receivers.h"

namespace bb {
namespace {

using Busi = TamselBusiSDKAndroid;

// Counts, on the main thread's env, the texts the bridge takes from Java and gives back. The
// env's function table is swapped for a copy whose two string members count and pass on.
class StringCount {
  public:
    explicit StringCount(JNIEnv* env) : _env(env), _original(env->functions) {
        _table = *_original;
        _table.GetStringUTFChars = &Get;
        _table.ReleaseStringUTFChars = &Release;
        Instance() = this;
        _env->functions = &_table;
    }
    ~StringCount() {
        _env->functions = _original;
        Instance() = nullptr;
    }
    int got() const { return _got; }
    int released() const { return _released; }

  private:
    static StringCount*& Instance() {
        static StringCount* instance = nullptr;
        return instance;
    }
    static const char* JNICALL Get(JNIEnv* env, jstring text, jboolean* copy) {
        ++Instance()->_got;
        return Instance()->_original->GetStringUTFChars(env, text, copy);
    }
    static void JNICALL Release(JNIEnv* env, jstring text, const char* chars) {
        ++Instance()->_released;
        Instance()->_original->ReleaseStringUTFChars(env, text, chars);
    }

    JNIEnv* _env;
    const JNINativeInterface_* _original;
    JNINativeInterface_ _table{};
    std::atomic<int> _got{0};
    std::atomic<int> _released{0};
};

class AndroidLifecycle : public testing::JvmTest {
  protected:
    void SetUp() override {
        JvmTest::SetUp();
        TamselSDKAndroid::Instance().Install();
        Busi::Instance().Install();
        CallbackReceivers::Register(kSdkCallbackReceiver,
                                    [this](const std::string& text) { received.push_back(text); });
        TakeCalls();
    }
    std::vector<std::string> received;
};

TEST_F(AndroidLifecycle, EveryTextReadFromJavaIsReleased) {
    StringCount count(jni::Env());
    // Each way a text comes from Java: a call's result, a static field, a Java exception's
    // description, and a message's three texts (this thread's env serves Java's call back).
    EXPECT_EQ(Busi::Instance().GetUserMoney(), "100.38");
    EXPECT_EQ(Busi::Instance().GetStaticString("CHANNEL_NAME"), "桌面替身渠道");
    StandIn().CallVoid("failNext", {"getGuideBubblesText"});
    EXPECT_EQ(Busi::Instance().GetGuideText(), std::nullopt);
    EXPECT_TRUE(logged.Contains("stand-in failure in getGuideBubblesText"));
    StandIn().CallVoid("sendHere", {std::string(kSdkCallbackReceiver), std::string("callback"),
                                    std::string(R"({"action":"sync_amount"})")});
    StandIn().CallVoid("sendHere", {std::string(kSdkCallbackReceiver), std::string("other"),
                                    std::string("dropped")});
    EXPECT_EQ(count.got(), 8) << "1 + 1 + 1 + 3 + 2 (a dropped message is not read)";
    EXPECT_EQ(count.released(), count.got());
    CallbackReceivers::DeliverQueued();
    EXPECT_EQ(received.size(), 1u);
}

TEST_F(AndroidLifecycle, StoppingDrainsJavasSendersThenClosesTheDoorAndEndsTheVm) {
    // Claims answered from Java's thread: some of the answers are still queued there.
    for (int i = 0; i < 200; ++i)
        Busi::Instance().GetRedPacketReward("offer", i % 2 == 0);
    jni::StopEmbeddedJvm();
    EXPECT_EQ(jni::Vm(), nullptr);
    EXPECT_EQ(jni::Env(), nullptr);
    CallbackReceivers::DeliverQueued();
    EXPECT_EQ(received.size(), 400u) << "every answer sent before the stop arrives";
    EXPECT_FALSE(logged.Contains("--- Android: ")) << "nothing left inside, nothing attached";
    // The backends answer their defaults from now on; a second stop does nothing.
    EXPECT_EQ(Busi::Instance().GetUserMoney(), std::nullopt);
    jni::StopEmbeddedJvm();
}

TEST_F(AndroidLifecycle, AClosedMessengerDropsWhatJavaStillSends) {
    EXPECT_TRUE(jni::CloseMessenger(1000));
    StandIn().CallVoid("sendFromThread", {std::string(R"({"action":"sync_amount"})")});
    StandIn().CallVoid("sendHere", {std::string(kSdkCallbackReceiver), std::string("callback"),
                                    std::string(R"({"action":"sync_amount"})")});
    CallbackReceivers::DeliverQueued();
    EXPECT_TRUE(received.empty());
}

}  // namespace
}  // namespace bb
