/*
 * Sends JSON texts to the SDK's callback receiver by name and checks where they come out. An
 * action starting with ad_ is matched to the ad handler of its ad type, other actions go on as raw
 * text to the business handler, and unreadable texts are dropped with one log line. On the main
 * thread delivery happens inside Send; from another thread it waits for the next loop step. The
 * last tests look at the receiver itself, before Init and across destruction and replacement.
 */
#include <gtest/gtest.h>

#include <thread>

#include "core_fixture.h"
#include "fake_wrappers.h"
#include "platform/log/log.h"
#include "platform/loop/frame_loop.h"
#include "sdk/ad/tamsel_ad_sdk.h"
#include "sdk/bridge/receivers.h"
#include "sdk/busi/tamsel_busi_sdk.h"
#include "sdk/core/tamsel_sdk.h"
#include "sdk/stub/busi_stub.h"

namespace bb {
namespace {

// Records what reaches the ad handlers and the business facade's handler.
class Router : public testing::BridgeTest {
  protected:
    void SetUp() override {
        BridgeTest::SetUp();
        TamselSDK::Init();
        TamselAdSDK::OnRewardVideoCallback = [this](bool ok) {
            seen.push_back(ok ? "rv true" : "rv false");
        };
        TamselAdSDK::OnFullVideoCallback = [this](bool ok) {
            seen.push_back(ok ? "fv true" : "fv false");
        };
        TamselAdSDK::OnInterstitialClosed = [this] { seen.push_back("interstitial"); };
        TamselBusiSDK::OnBusinessCallback = [this](const std::string& json) {
            seen.push_back("busi " + json);
        };
    }
    // Delivered as the native layer does: to the receiver object by name.
    void Deliver(const std::string& json) {
        // ASSERT ends only this helper, not the calling test, which still goes on to its own
        // checks.
        ASSERT_TRUE(CallbackReceivers::Send(kSdkCallbackReceiver, json));
    }
    // One record shared by the handlers, so their order and any stray call show up too.
    std::vector<std::string> seen;
};

// An empty expected list means that the message reaches no handler, the business one included.
struct AdRoute {
    const char* message;
    std::vector<std::string> expected;
};

void PrintTo(const AdRoute& c, std::ostream* os) {
    *os << c.message;
}

class AdRoutes : public Router, public ::testing::WithParamInterface<AdRoute> {};

TEST_P(AdRoutes, ReachTheHandlerOfTheirType) {
    Deliver(GetParam().message);
    EXPECT_EQ(seen, GetParam().expected);
}

// For the video types ad_over reports true and ad_error false, while ad_play and ad_cd are
// swallowed. The interstitial handler takes no result. A banner, a missing type or missing
// jsonData ends the message without a call.
INSTANTIATE_TEST_SUITE_P(
    Messages, AdRoutes,
    ::testing::Values(
        AdRoute{R"({"action":"ad_over","jsonData":{"ad_id":"x","ad_type":"reward_video"}})",
                {"rv true"}},
        AdRoute{R"({"action":"ad_error","jsonData":{"ad_id":"x","ad_type":"reward_video"}})",
                {"rv false"}},
        AdRoute{R"({"action":"ad_play","jsonData":{"ad_id":"x","ad_type":"reward_video"}})", {}},
        AdRoute{R"({"action":"ad_cd","jsonData":{"ad_id":"x","ad_type":"reward_video"}})", {}},
        AdRoute{R"({"action":"ad_over","jsonData":{"ad_id":"x","ad_type":"full_video"}})",
                {"fv true"}},
        AdRoute{R"({"action":"ad_over","jsonData":{"ad_id":"x","ad_type":"interstitial"}})",
                {"interstitial"}},
        AdRoute{R"({"action":"ad_over","jsonData":{"ad_id":"x","ad_type":"banner"}})", {}},
        AdRoute{R"({"action":"ad_over","jsonData":{"ad_id":"x"}})", {}},
        AdRoute{R"({"action":"ad_over"})", {}}));

// Only the full prefix ad_ marks an ad message: ad alone and adx_over miss it, even with an
// ad_type in the data. The odd spacing of the last text shows that the received string itself is
// passed on, not a rewritten one.
TEST_F(Router, OtherActionsGoUnchangedToTheBusinessFacade) {
    for (std::string message :
         {R"({"action":"sync_amount"})", R"({"action":"ad","jsonData":{"ad_type":"reward_video"}})",
          R"({"action":"adx_over"})", R"( {"action":"x", "jsonData":[1]} )"}) {
        seen.clear();
        Deliver(message);
        EXPECT_EQ(seen, std::vector<std::string>{"busi " + message});
    }
}

// An action that is absent, empty or not a text counts as missing, and so does a document that is
// no object. Empty text gets the same warning.
TEST_F(Router, MessageWithoutActionIsDroppedWithTheWarning) {
    for (const char* message : {R"({"jsonData":{}})", R"({"action":""})", R"({"action":5})",
                                "[1,2]", "\"ad_over\"", ""}) {
        // A fresh capture for each message, so the counts start at zero.
        log::Capture capture;
        Deliver(message);
        EXPECT_TRUE(seen.empty()) << message;
        EXPECT_EQ(capture.Count(), 1u) << message;
        EXPECT_EQ(capture.CountContaining("无法解析回调中的action字段!!"), 1u) << message;
    }
}

TEST_F(Router, BadTextIsDroppedWithOneLine) {
    // Nested 100000 levels deep: a reader that recursed once per level without a limit could
    // exhaust the stack.
    std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // Well-formed JSON with a payload string of 2 MiB, so its size is what gets it refused.
    std::string huge =
        R"({"action":"sync_amount","jsonData":")" + std::string(2 << 20, 'a') + "\"}";
    for (const std::string& message :
         {std::string("{"), std::string("not json"), std::string(R"({"action":"ad_over",)"), deep,
          huge, std::string("{\"action\":\"\xff\xfe\"}")}) {
        log::Capture capture;
        Deliver(message);
        EXPECT_TRUE(seen.empty());
        // The cut keeps a failure report from printing megabytes.
        EXPECT_EQ(capture.Count(), 1u) << message.substr(0, 40);
    }
}

TEST_F(Router, MessagesFromOtherThreadsWaitForTheUpdatePhase) {
    // Send already answers true when the message is only queued.
    std::thread native([] {
        EXPECT_TRUE(CallbackReceivers::Send(kSdkCallbackReceiver, R"({"action":"first"})"));
        EXPECT_TRUE(CallbackReceivers::Send(kSdkCallbackReceiver, R"({"action":"second"})"));
    });
    // After the join both messages are waiting, and seen can be read without a race.
    native.join();
    EXPECT_TRUE(seen.empty());
    FrameLoop::Instance().Step(1.0 / 60.0);
    EXPECT_EQ(seen, (std::vector<std::string>{R"(busi {"action":"first"})",
                                              R"(busi {"action":"second"})"}));
    // The second step adds nothing, because the first one emptied the queue.
    FrameLoop::Instance().Step(1.0 / 60.0);
    EXPECT_EQ(seen.size(), 2u);
}

// The handler has run by the time the stub's call returns; no loop step is needed.
TEST_F(Router, StubClaimArrivesAtOnceOnTheMainThread) {
    TamselBusiSDKStub::SimSendCallback(R"({"action":"redpacket_got"})");
    EXPECT_EQ(seen, std::vector<std::string>{R"(busi {"action":"redpacket_got"})"});
}

// Built on the plain fixture, because Router's SetUp would already have called Init.
class RouterBeforeInit : public testing::BridgeTest {};

TEST_F(RouterBeforeInit, MessagesHaveNoReceiver) {
    EXPECT_FALSE(CallbackReceivers::Send(kSdkCallbackReceiver, R"({"action":"sync_amount"})"));
}

}  // namespace
}  // namespace bb

namespace bb {
namespace {

class Receiver : public testing::BridgeTest {};

TEST_F(Receiver, DestroyedReceiverStopsDeliveryAndSparesItsSuccessor) {
    QvSDKObject* first = QvSDKObject::Create();
    std::vector<std::string> seen;
    first->OnSDKCallback = [&](const std::string& t) { seen.push_back("first " + t); };
    EXPECT_TRUE(CallbackReceivers::Send(kSdkCallbackReceiver, "a"));
    Destroy(first->GetNode());
    EXPECT_FALSE(CallbackReceivers::Send(kSdkCallbackReceiver, "b"));

    QvSDKObject* second = QvSDKObject::Create();
    second->OnSDKCallback = [&](const std::string& t) { seen.push_back("second " + t); };
    QvSDKObject* third = QvSDKObject::Create();  // replaces the second as the receiver
    third->OnSDKCallback = [&](const std::string& t) { seen.push_back("third " + t); };
    // The second no longer holds the name, so its end must leave the third registered; clearing
    // the name regardless of its holder would lose message c.
    Destroy(second->GetNode());
    EXPECT_TRUE(CallbackReceivers::Send(kSdkCallbackReceiver, "c"));
    EXPECT_EQ(seen, (std::vector<std::string>{"first a", "third c"}));
    Destroy(third->GetNode());  // its handler points into this frame
    EXPECT_FALSE(CallbackReceivers::Exists(kSdkCallbackReceiver));
}

}  // namespace
}  // namespace bb
