/*
 * Checks the money popups on the real UI with the offline SDK stub: their texts, timing, buttons,
 * animations and closing. Popups are opened in three ways: through UIMan, by address through
 * PopupRegistry, or by RedPacketMan calling the openPopup hook of its host. The tests run the
 * frames themselves, so clock times noted in the flight hook and in the closed event can be
 * compared to about one frame. RedPacketMan, UserMan and the stub keep their state outside the
 * fixture, so a test sets the balance, host or stub switch it depends on before it opens anything.
 */
#include "ui/popups/money/money_popups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "framework/core/event_bus.h"
#include "framework/ui/g_address.h"
#include "platform/loop/clock.h"
#include "player/user_man.h"
#include "popups_fixture.h"
#include "ui/main/popup_registry/popup_registry.h"

namespace bb::test {
namespace {

// Adds two recorders to the popup fixture: one fed by the host's flight hook, one by the closed
// event. Both store clock times, so a test can check how often something happened as well as when.
class MoneyPopupsTest : public PopupsTest {
  protected:
    void SetUp() override {
        PopupsTest::SetUp();
        InstallMoneyPopups();
        RedPacketHost host;
        // Only the flight hook is set. A test that needs offers opened installs a host of its own
        // with isPlayingState and openPopup.
        host.showRedPacketFlying = [this] { flights.push_back(Clock::Instance().Time()); };
        RedPacketMan::Instance().SetHost(std::move(host));
        // Kept as a member because TearDown must release the very handler that was bound here.
        _onClosed = EventHandler(this, "closed", [this](const EventPayload&) {
            closedEvents.push_back(Clock::Instance().Time());
        });
        GEvent::Bind(Events::OnPopupMoneyClosed, _onClosed);
    }
    void TearDown() override {
        // The handler captures this fixture, so it is unbound before the fixture goes away; a
        // later closed event would otherwise write into a dead vector.
        GEvent::Release(Events::OnPopupMoneyClosed, _onClosed);
        PopupsTest::TearDown();
    }
    // Takes its argument by value and sorts that copy, so button checks do not depend on the order
    // of nodes inside a part.
    static std::vector<std::string> Sorted(std::vector<std::string> names) {
        std::sort(names.begin(), names.end());
        return names;
    }
    // Builds an offer as the manager would hand it to a popup, without going through the queue.
    // The config holds the amount in yuan and Value holds it in fen: 1.87 becomes 187. The
    // conversion result is dereferenced unchecked, so pass only amounts that convert.
    static RedpacketData Offer(double value, bool anti = false) {
        RedpacketData data(RedPacketType::Combine);
        data.Config = std::make_shared<RedPacketConfig>();
        data.Config->configId = "t";
        data.Config->value = value;
        data.Config->antiMode = anti;
        data.Value = *money::FromYuanNumber(value).fen;
        return data;
    }

    // Clock times in seconds, one entry per call, so the size of each vector is also the number of
    // flights or closed events.
    std::vector<double> flights;
    std::vector<double> closedEvents;

  private:
    EventHandler _onClosed;
};

// One kind of money popup with what it should show and do. The paraments go to OpenPopupMoney
// unchanged; the guide kind reads its ball count from the first one.
struct MoneyCase {
    const char* name;
    PopupMoneyType type;
    std::vector<std::any> paraments;
    const char* text;
    double seconds;  // on screen before its close starts
    bool flies;
};

// Found by gtest through argument lookup; failures then print the case name instead of the raw
// bytes of the struct.
void PrintTo(const MoneyCase& c, std::ostream* os) {
    *os << c.name;
}

class PopupMoneyKinds : public MoneyPopupsTest, public ::testing::WithParamInterface<MoneyCase> {};

// Follows one popup from opening to removal. The order matters: text and display time are read at
// once, then the frames run to just before the close, then past it.
TEST_P(PopupMoneyKinds, TextTimingAndFlightByKind) {
    const MoneyCase& c = GetParam();
    const double opened = Clock::Instance().Time();
    auto popup = UIMan::Instance().OpenPopupMoney(2.95, c.type, c.paraments);
    ASSERT_NE(popup, nullptr);
    auto money = std::dynamic_pointer_cast<PopupMoney>(popup);
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(money->txtRewards.Get()->GetText(), c.text);
    EXPECT_FLOAT_EQ(money->displayTime, static_cast<float>(c.seconds));
    // At 60 frames a second this stops two frames short of the display time: 118 frames for 2
    // seconds, 88 for 1.5. The popup must still be listed there.
    Frames(static_cast<int>(c.seconds * 60) - 2);
    EXPECT_TRUE(Showing(popup.get()));
    // The 40 frames of Settle cover the two frames left and the whole close transition.
    Settle();
    EXPECT_FALSE(Showing(popup.get()));
    ASSERT_EQ(closedEvents.size(), 1u);
    // The closed event comes at nine tenths of the display time, before the popup itself leaves:
    // 1.8 seconds after opening for a 2 second popup, 1.35 for a 1.5 second one. The tolerance is
    // one and a half frames.
    EXPECT_NEAR(closedEvents[0] - opened, 0.9 * c.seconds, 1.5 / 60);
    // Asserted, not expected, because flights[0] is read below and must exist.
    ASSERT_EQ(flights.size(), c.flies ? 1u : 0u);
    if (c.flies) {
        EXPECT_NEAR(flights[0] - opened, PopupMoney::FLY_DELAY, 1.5 / 60);
    }
}

// The two guide rows pin how the count is read: an int 0 is shown as 1, and a double 7.0 is shown
// as 7 without decimals. Guides stay 1.5 seconds and send no flight. The Task row has an empty
// text yet still flies. Case names become part of the test names, so they must be unique and free
// of spaces.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PopupMoneyKinds,
    ::testing::Values(MoneyCase{"Common",
                                PopupMoneyType::Common,
                                {},
                                "看视频辛苦啦\r\n<#F4D405>获得翻倍奖励+2.95元</color>",
                                2,
                                true},
                      MoneyCase{"Money",
                                PopupMoneyType::Money,
                                {},
                                "闯关辛苦啦\r\n<#F4D405>恭喜获得奖励+2.95元</color>",
                                2,
                                true},
                      MoneyCase{"HuanChong",
                                PopupMoneyType::HuanChong,
                                {},
                                "闯关辛苦啦\r\n<#F4D405>恭喜获得奖励+2.95元</color>",
                                2,
                                true},
                      MoneyCase{"GuideZeroCountsOne",
                                PopupMoneyType::Guide,
                                {std::any(0)},
                                "再合成任意1个球球\r\n即可提现<#F4D405>2.95元</color>",
                                1.5,
                                false},
                      MoneyCase{"GuideSeven",
                                PopupMoneyType::Guide,
                                {std::any(7.0)},
                                "再合成任意7个球球\r\n即可提现<#F4D405>2.95元</color>",
                                1.5,
                                false},
                      MoneyCase{"Task", PopupMoneyType::Task, {}, "", 2, true}),
    [](const auto& info) { return info.param.name; });

// Opens the parts without giving them an offer, since only their buttons and bound nodes are
// looked at. The casts check that each address or helper yields the expected class.
TEST_F(MoneyPopupsTest, PartsOfferExactlyTheirButtons) {
    auto offer = PopupRegistry::Open(G::Address::PopupCombinMoney);
    auto huanChong = PopupRegistry::Open(G::Address::PopupHuanChongMoney);
    auto fail = UIMan::Instance().OpenPopupHuanChongFail();
    auto money = UIMan::Instance().OpenPopupMoney(1.0, PopupMoneyType::Money);
    ASSERT_TRUE(offer && huanChong && fail && money);
    EXPECT_NE(std::dynamic_pointer_cast<PopupCombineMoneyLite>(offer), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<PopupHuanChongMoney>(huanChong), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<PopupHuanChongMoneyFail>(fail), nullptr);
    // The offer has no way out but a claim.
    EXPECT_EQ(Sorted(ButtonNames(*offer)), (std::vector<std::string>{"btn_receive", "btn_reward"}));
    EXPECT_EQ(Sorted(ButtonNames(*huanChong)),
              (std::vector<std::string>{"btn_close", "btn_reward", "btn_reward2", "btn_skip"}));
    EXPECT_EQ(Sorted(ButtonNames(*fail)), (std::vector<std::string>{"btn_close", "btn_continue"}));
    // The timed money popup has no button at all; it leaves only when its display time is over.
    EXPECT_EQ(ButtonNames(*money), std::vector<std::string>{});
    auto hc = std::static_pointer_cast<PopupHuanChongMoney>(huanChong);
    EXPECT_TRUE(hc->moneyProgress.Get() && hc->center.Get() && hc->root.Get());
}

// Walks two queued offers through the manager: first with a host that cannot open popups, then
// with one that can. The huanChong flag decides the address, so the order of the asked addresses
// also shows the order of the queue.
TEST_F(MoneyPopupsTest, QueuedOffersOpenThroughTheHostInArrivalOrder) {
    RedPacketMan& man = RedPacketMan::Instance();
    for (auto [id, huanChong] : {std::pair{"first", false}, {"second", true}}) {
        auto config = std::make_shared<RedPacketConfig>();
        config->configId = id;
        config->value = 1.87;
        config->showRedUI = true;
        config->huanChongStatus = huanChong;
        man.GetRedpacketConfig(config);
    }
    ASSERT_EQ(man.QueuedCount(), 2u);

    RedPacketHost host;
    // openPopup is left unset, so OpenUI may open but has nothing to open with. Both offers must
    // stay queued.
    host.isPlayingState = [] { return true; };
    man.SetHost(host);
    man.OpenUI();
    EXPECT_EQ(man.QueuedCount(), 2u) << "a host that cannot open popups keeps every offer";
    EXPECT_TRUE(UIMan::Instance().Popups().empty());

    // Shared: the manager outlives the test and keeps its host.
    auto opened = std::make_shared<std::vector<std::string>>();
    // Reads the same vector the hook writes to; the list grows over the test, so later checks
    // compare everything asked so far.
    const std::vector<std::string>& asked = *opened;
    // Returning the opened popup matters: the manager needs it to fill in the offer, which the
    // amount text below confirms.
    host.openPopup = [opened](std::string_view address) {
        opened->emplace_back(address);
        return PopupRegistry::Open(address);
    };
    man.SetHost(host);
    man.OpenUI();
    ASSERT_EQ(asked, std::vector<std::string>{G::Address::PopupCombinMoney});
    EXPECT_EQ(man.QueuedCount(), 1u);
    ASSERT_EQ(UIMan::Instance().Popups().size(), 1u);
    auto offer = std::dynamic_pointer_cast<PopupCombineMoneyLite>(UIMan::Instance().Popups()[0]);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->txtMoney.Get()->GetText(), "1.87元") << "the popup shows the queued offer";

    // The first offer's popup is still listed, so this call must not reach the hook. The second
    // offer gets its turn only after the close has settled and OpenUI is called again.
    man.OpenUI();
    EXPECT_EQ(asked.size(), 1u) << "nothing opens over a showing popup";
    offer->CloseDirectly();
    Settle();
    man.OpenUI();
    EXPECT_EQ(asked, (std::vector<std::string>{G::Address::PopupCombinMoney,
                                               G::Address::PopupHuanChongMoney}));
    EXPECT_EQ(man.QueuedCount(), 0u);
    man.SetHost({});
}

// An offer whose popup does not open is claimed as one shown without a popup, never dropped.
TEST_F(MoneyPopupsTest, AnOfferWhosePopupDoesNotOpenIsClaimedWithoutOne) {
    // Each case is one way for the hook to fail the manager: no popup, an address the registry
    // does not know, or a popup of a class that cannot take an offer.
    struct Case {
        const char* name;
        std::function<std::shared_ptr<PopupBase>(std::string_view)> open;
    };
    const Case cases[] = {
        {"refused", [](std::string_view) { return nullptr; }},
        {"not registered", [](std::string_view) { return PopupRegistry::Open("Popup/None"); }},
        {"not an offer popup",
         [](std::string_view) { return UIMan::Instance().OpenPopupHuanChongFail(); }},
    };
    RedPacketMan& man = RedPacketMan::Instance();
    // Holding the SDK's answers keeps each claim unanswered, so it can be counted and the
    // manager's state read before an answer changes it.
    TamselBusiSDKStub::DebugHoldRedPacketAnswer = true;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto config = std::make_shared<RedPacketConfig>();
        config->configId = "lost-" + std::to_string(n++);  // an id opens once
        config->value = 1.5;
        config->showRedUI = true;
        // n was already raised when the id was built, so it is 1, 2 and 3 here: only the second
        // case has the extra reward and expects Ad, the others expect NoUI.
        config->hasExtraRewardv2 = n % 2 == 0;
        man.GetRedpacketConfig(config);
        ASSERT_EQ(man.QueuedCount(), 1u);
        RedPacketHost host;
        host.isPlayingState = [] { return true; };
        host.openPopup = c.open;
        man.SetHost(host);
        // Claims of earlier cases may still be held, so the check below compares with this count
        // and not with zero.
        const std::size_t held = TamselBusiSDKStub::HeldAnswerCount();
        log::Capture capture;
        man.OpenUI();
        EXPECT_EQ(man.QueuedCount(), 0u);
        EXPECT_EQ(TamselBusiSDKStub::HeldAnswerCount(), held + 1) << "the claim went to the SDK";
        EXPECT_EQ(man.GetCombineRewardState(),
                  config->hasExtraRewardv2 ? CombineRewardState::Ad : CombineRewardState::NoUI);
        EXPECT_EQ(capture.CountContaining("found no popup, claimed without one"), 1u);
        // The third opener does put a popup on screen. After these frames it must be gone as well,
        // since no offer belongs to it.
        Settle();
        EXPECT_TRUE(UIMan::Instance().Popups().empty()) << "nothing stands without an offer";
    }
    // The switch is static and would hold answers in later tests too.
    TamselBusiSDKStub::DebugHoldRedPacketAnswer = false;
    man.SetHost({});
}

// The rest is 30000 fen less the balance and the offer. With 10038 and 1.87 yuan, 30000 - 10038 -
// 187 leaves 19775, shown as 197.75. At nothing left, as with 29703 and 2.97, the line is hidden.
// The rest drops a trailing zero (0.1) while the amount keeps two decimals (2.90). An offer of
// 0.125 counts as 13 fen, so 299.87 remains.
TEST_F(MoneyPopupsTest, OfferTextsFollowTheBalance) {
    struct Case {
        money::Fen balance;
        double value;
        bool anti;
        const char* money;
        const char* rest;  // empty: hidden
    };
    for (const Case& c :
         {Case{0, 1.87, false, "1.87元", "再赚 298.13元\n可提现 300元"},
          Case{10038, 1.87, true, "1.87元", "再赚 197.75元\n可提现 300元"},
          Case{29900, 1, false, "1.00元", ""}, Case{0, 300, true, "300.00元", ""},
          Case{25664, 1.87, false, "1.87元", "再赚 41.49元\n可提现 300元"},
          Case{29703, 2.97, false, "2.97元", ""}, Case{29999, 0.01, false, "0.01元", ""},
          Case{29998, 0.01, false, "0.01元", "再赚 0.01元\n可提现 300元"},
          Case{29700, 2.9, false, "2.90元", "再赚 0.1元\n可提现 300元"},
          Case{0, 0.125, false, "0.13元", "再赚 299.87元\n可提现 300元"}}) {
        SCOPED_TRACE(c.money);
        // The balance must be in place before InitWithData, as the rest text is worked out from
        // it.
        UserMan::Instance().SetUserMoney(c.balance);
        auto popup = std::dynamic_pointer_cast<PopupCombineMoneyLite>(
            PopupRegistry::Open(G::Address::PopupCombinMoney));
        ASSERT_NE(popup, nullptr);
        popup->InitWithData(Offer(c.value, c.anti));
        EXPECT_EQ(popup->txtMoney.Get()->GetText(), c.money);
        EXPECT_EQ(popup->txtRestInfo.Get()->GetNode()->ActiveSelf(), c.rest[0] != 0);
        if (c.rest[0] != 0) {
            EXPECT_EQ(popup->txtRestInfo.Get()->GetText(), c.rest);
        }
        EXPECT_EQ(popup->antiAddictive.Get()->ActiveSelf(), c.anti);
        // Closes without a transition, so that the popups of the ten cases do not pile up.
        popup->CloseDirectly();
    }
}

// Samples both root scales frame by frame over half a second, because the two easings start at 0
// and end at 1 and differ only on the way.
TEST_F(MoneyPopupsTest, OfferRootGrowsInWithOutBackAndFailureRootWithOutBounce) {
    auto offer = std::dynamic_pointer_cast<PopupCombineMoneyLite>(
        PopupRegistry::Open(G::Address::PopupCombinMoney));
    auto fail = std::dynamic_pointer_cast<PopupHuanChongMoneyFail>(
        UIMan::Instance().OpenPopupHuanChongFail());
    ASSERT_TRUE(offer && fail);
    EXPECT_FLOAT_EQ(offer->root.Get()->LocalScale().x, 0);
    EXPECT_FLOAT_EQ(fail->root.Get()->LocalScale().x, 0);
    // The start values lie outside what is looked for: the first sample above 0 replaces the peak,
    // and any scale below 2 replaces the dip.
    float offerPeak = 0;
    float failDip = 2;
    bool failPassedHalf = false;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        offerPeak = std::max(offerPeak, offer->root.Get()->LocalScale().x);
        const float f = fail->root.Get()->LocalScale().x;
        // The dip is tracked only once the scale has passed 0.9. Before that, the growth from 0
        // would itself count as a dip.
        if (f > 0.9f)
            failPassedHalf = true;
        if (failPassedHalf)
            failDip = std::min(failDip, f);
    }
    // The usual out-back curve peaks near 1.1, and the first rebound of out-bounce falls to about
    // 0.75, so both limits leave room for coarse frame sampling.
    EXPECT_GT(offerPeak, 1.05f) << "out-back overshoots";
    EXPECT_LT(failDip, 0.9f) << "out-bounce falls back between bounces";
    EXPECT_FLOAT_EQ(offer->root.Get()->LocalScale().x, 1);
    EXPECT_FLOAT_EQ(fail->root.Get()->LocalScale().x, 1);
}

// The bar is the balance over 300 yuan, capped at 0.97: 15000 fen gives 0.5, while 29900 would
// give 0.997 and is cut, as is any balance beyond the goal. The text is not capped.
TEST_F(MoneyPopupsTest, FailureShowsTheBalanceAndABarThatNeverFills) {
    struct Case {
        money::Fen balance;
        const char* text;
        float fill;
    };
    for (const Case& c : {Case{29900, "已获得299.00元", 0.97f}, Case{15000, "已获得150.00元", 0.5f},
                          Case{0, "已获得0.00元", 0}, Case{45000, "已获得450.00元", 0.97f},
                          Case{12345678, "已获得123456.78元", 0.97f}}) {
        UserMan::Instance().SetUserMoney(c.balance);
        auto fail = std::dynamic_pointer_cast<PopupHuanChongMoneyFail>(
            UIMan::Instance().OpenPopupHuanChongFail());
        ASSERT_NE(fail, nullptr);
        EXPECT_EQ(fail->txtInfo.Get()->GetText(), c.text);
        EXPECT_FLOAT_EQ(fail->progressBar.Get()->FillAmount(), c.fill) << c.text;
        EXPECT_TRUE(Click(*fail, "root/btn_continue"));
        Settle();
        EXPECT_FALSE(Showing(fail.get()));
    }
}

// The manager calls the stored close twice per success and again for later answers.
TEST_F(MoneyPopupsTest, TheCloseHandedToTheManagerLapsesWithItsPopup) {
    auto popup = std::dynamic_pointer_cast<PopupCombineMoneyLite>(
        PopupRegistry::Open(G::Address::PopupCombinMoney));
    ASSERT_NE(popup, nullptr);
    popup->InitWithData(Offer(1));
    Settle();
    // What the manager would store: a plain callable that may be run at any time, even after the
    // popup is gone.
    RedPacketMan::Callback close = popup->CloseCallback();
    int closes = 0;
    popup->FinishCloseHandle = [&] { ++closes; };
    close();
    // The second call meets a popup that is already closing; the count of 1 below shows that it
    // adds no second close.
    close();
    EXPECT_TRUE(popup->IsClosing());
    // The popup's own closing state (the window below would close once anyway): a press
    // while it closes claims nothing.
    EXPECT_FALSE(RedPacketMan::Instance().IsClaimPending());
    Click(*popup, "btn_receive");
    EXPECT_FALSE(RedPacketMan::Instance().IsClaimPending()) << "claimed while closing";
    Settle();
    EXPECT_FALSE(Showing(popup.get()));
    EXPECT_EQ(closes, 1);
    // Taken before the last reference of the test is dropped. That it expires while the callable
    // still exists shows that the callable does not keep the popup alive.
    std::weak_ptr<PopupCombineMoneyLite> weak = popup;
    popup.reset();
    close();  // after the popup is gone
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(weak.expired());
}

}  // namespace
}  // namespace bb::test
