// The red packet manager on the offline stub, without a UI: which answers close the claiming
// popup how often, how the display state is chosen, what is queued and what is claimed at once.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "economy/redpacket/red_packet_man.h"
#include "economy/vendor/vendor.h"
#include "platform/device/reachability/reachability.h"
#include "platform/log/log.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "sdk/core/tamsel_sdk.h"
#include "sdk/stub/busi_stub.h"

namespace bb {
namespace {

namespace fs = std::filesystem;
using Stub = TamselBusiSDKStub;

class RedPacketManTest : public ::testing::Test {
  protected:
    // The folder name carries the process id, so test programs running side by side don't share
    // one. Prefs are reloaded after the data directory is set, so values come from the new folder
    // and not from what an earlier test loaded. The manager is initialised last, with its host
    // already in place. The network is forced on so that claims go out whatever the machine's own
    // connection is.
    void SetUp() override {
        _dir = fs::temp_directory_path() / ("bb_redpacket_" + std::to_string(::getpid()));
        fs::create_directories(_dir);
        storage::SetDataDir(_dir);
        storage::Prefs::Reload();
        reachability::SetForced(true);
        Stub::DebugSimOffer = false;
        TamselSDK::Init();
        Vendor::Instance().Init();
        // `startRoutine` stays unset: this host counts flights but lends no frame loop.
        RedPacketHost host;
        host.isPlayingState = [] { return true; };
        host.showRedPacketFlying = [this] { ++flights; };
        man().SetHost(std::move(host));
        man().Init();
    }
    void TearDown() override {
        // Ends the override from SetUp (or the offline test's `false`), which would otherwise
        // outlast the fixture.
        reachability::SetForced(std::nullopt);
        fs::remove_all(_dir);
    }
    static RedPacketMan& man() { return RedPacketMan::Instance(); }
    static RedpacketData Offer(const char* id) {
        RedpacketData data(RedPacketType::Combine);
        data.Config = std::make_shared<RedPacketConfig>();
        data.Config->configId = id;
        return data;
    }
    // `payload` is pasted in unquoted as the value of `jsonData`, so it must itself be valid JSON.
    static void Answer(const std::string& payload) {
        Stub::SimSendCallback(R"({"action":"redpacket_got","jsonData":)" + payload + "}");
    }

    int flights = 0;
    fs::path _dir;
};

// The code decides, written as text or as a number: "0" and 0 both run the close handler twice and
// start one flight, "5" and "-10" run it once and start none.
TEST_F(RedPacketManTest, SuccessClosesTheClaimingPopupTwiceAFailureOnce) {
    struct Case {
        const char* answer;
        int closes;
        int flights;
    };
    for (const Case& c :
         {Case{R"({"code":"0","amount":1.5})", 2, 1}, Case{R"({"code":0,"amount":"1.5"})", 2, 1},
          Case{R"({"code":"5","msg":"没有了"})", 1, 0},
          Case{R"({"code":"-10","msg":"x"})", 1, 0}}) {
        SCOPED_TRACE(c.answer);
        // Holding back the stub's own answer keeps the claim pending, so that state can be checked
        // before `Answer` supplies this case's reply.
        Stub::DebugHoldRedPacketAnswer = true;
        int closes = 0;
        flights = 0;
        man().OnComboReceive(Offer("a"), [&] { ++closes; });
        EXPECT_EQ(closes, 0) << "the popup waits for the answer";
        EXPECT_TRUE(man().IsClaimPending());
        Answer(c.answer);
        EXPECT_EQ(closes, c.closes);
        EXPECT_EQ(flights, c.flights);
        EXPECT_FALSE(man().IsClaimPending());
    }
}

TEST_F(RedPacketManTest, ClaimsAndOffersWithoutPopupChooseHowTheAnswerShows) {
    Stub::DebugHoldRedPacketAnswer = true;
    man().OnComboDoubleReceive(Offer("video"), [] {});
    EXPECT_EQ(man().GetCombineRewardState(), CombineRewardState::Ad);
    // Made while the video claim is still unanswered: the state follows the latest call, not the
    // latest answer.
    man().OnComboReceive(Offer("plain"), [] {});
    EXPECT_EQ(man().GetCombineRewardState(), CombineRewardState::Normal);

    Stub::DebugOptimizeOpen = false;
    // Neither offer sets `showRedUI`, so both are claimed at once instead of being queued;
    // `hasExtraRewardv2` alone picks between Ad and NoUI.
    for (bool extra : {true, false}) {
        auto config = std::make_shared<RedPacketConfig>();
        config->configId = extra ? "now-video" : "now-plain";  // an id opens once
        config->hasExtraRewardv2 = extra;
        log::Capture capture;
        // The claims made above are held too, so the count is compared with this starting value
        // and not with 1.
        const std::size_t held = Stub::HeldAnswerCount();
        man().GetRedpacketConfig(config);
        EXPECT_EQ(man().GetCombineRewardState(),
                  extra ? CombineRewardState::Ad : CombineRewardState::NoUI);
        EXPECT_TRUE(capture.Contains("----- GetRedPacketReward: now"));
        EXPECT_EQ(Stub::HeldAnswerCount(), held + 1) << "claimed at once, without video";
        EXPECT_EQ(man().QueuedCount(), 0u);
    }
    // Not reset by an answer: the next claim or offer sets it.
    Stub::DebugHoldRedPacketAnswer = false;
    EXPECT_EQ(man().GetCombineRewardState(), CombineRewardState::NoUI);
}

TEST_F(RedPacketManTest, AnAnswerToAnOfferWithoutPopupClosesTheLastClaimingPopupAgain) {
    int closes = 0;
    // Nothing holds the stub's answer here: it arrives inside the call, and both closes of a
    // success have run by the next line.
    man().OnComboReceive(Offer("popup"), [&] { ++closes; });
    EXPECT_EQ(closes, 2);
    Stub::DebugOptimizeOpen = false;
    auto config = std::make_shared<RedPacketConfig>();
    config->configId = "silent";
    man().GetRedpacketConfig(config);
    EXPECT_EQ(closes, 4) << "the stored close runs again; the popups make it harmless";
}

// An offer that arrives before the level has lent its frame loop (during the loading screen)
// waits, and its display starts as soon as a host that can run it comes.
TEST_F(RedPacketManTest, AnOfferBeforeTheLevelLendsItsLoopShowsOnceTheLoopComes) {
    RedPacketHost early;
    early.isPlayingState = [] { return true; };
    man().SetHost(early);
    auto config = std::make_shared<RedPacketConfig>();
    config->configId = "early";
    config->showRedUI = true;
    man().GetRedpacketConfig(config);
    EXPECT_EQ(man().QueuedCount(), 1u);
    int started = 0;
    RedPacketHost level = early;
    // Counts the start and drops the routine, so the display begins but never advances.
    level.startRoutine = [&started](Routine) {
        ++started;
        return RoutineHandle();
    };
    man().SetHost(level);
    EXPECT_EQ(started, 1) << "the queued offer's display starts with the host";
    // `level` refers to the local `started`, and the manager outlives this test; the host without
    // a loop takes its place before `started` goes away.
    man().SetHost(early);
}

// All three offers are logged as Combine on arrival; `huanChongStatus` turns the second into
// HuanChong when it is queued, hence one such "Add" line and two for Combine.
TEST_F(RedPacketManTest, ShownOffersQueueInArrivalOrderByKind) {
    Stub::DebugOptimizeOpen = false;
    log::Capture capture;
    for (auto [id, huanChong] : {std::pair{"1", false}, {"2", true}, {"3", false}}) {
        auto config = std::make_shared<RedPacketConfig>();
        config->configId = id;
        config->showRedUI = true;
        config->huanChongStatus = huanChong;
        man().GetRedpacketConfig(config);
    }
    // An assertion, since the lines below index the queue up to 2.
    ASSERT_EQ(man().QueuedCount(), 3u);
    EXPECT_EQ(man().Queue()[0].Config->configId, "1");
    EXPECT_EQ(man().Queue()[1].Type, RedPacketType::HuanChong);
    EXPECT_EQ(man().Queue()[2].Type, RedPacketType::Combine);
    EXPECT_EQ(capture.CountContaining("----- GetRedpacketConfig: Combine"), 3u);
    EXPECT_EQ(capture.CountContaining("----- Add Red To _stack: HuanChong"), 1u);
    EXPECT_EQ(capture.CountContaining("----- Add Red To _stack: Combine"), 2u);
    man().OpenUI();  // no UI here: nothing can open, nothing is lost
    EXPECT_EQ(man().QueuedCount(), 3u);
}

// The close handler runs once, as for a failed answer, but without any answer: nothing reaches the
// stub, so nothing is held and no claim stays pending.
TEST_F(RedPacketManTest, WithoutNetworkTheClaimIsNotSentAndThePopupCloses) {
    reachability::SetForced(false);
    Stub::DebugHoldRedPacketAnswer = true;
    int closes = 0;
    man().OnComboDoubleReceive(Offer("offline"), [&] { ++closes; });
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(Stub::HeldAnswerCount(), 0u);
    EXPECT_FALSE(man().IsClaimPending());
}

}  // namespace
}  // namespace bb
