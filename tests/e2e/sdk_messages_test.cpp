// Native SDK messages delivered through the driver: a balance sync reaches the balance widget,
// and malformed messages leave the game playing.
#include <functional>

#include "game_fixture.h"
#include "platform/storage/prefs.h"
#include "tree_search.h"

using namespace bb::e2e;

TEST_F(GameFixture, BalanceSyncReachesTheBalanceWidget) {
    // With this flag already 1 the money guide stays away at start-up; it would hold the level
    // back while open.
    bb::storage::Prefs::Instance().SetInt("has_show_guide_money", 1);
    Boot();
    PlayUntilTappable();
    // Asks for the tree afresh at every call, so each comparison sees the label's text of that
    // moment.
    const auto money = [&] {
        return TextNamed(Must("tree window_main_view/user_money_info")["tree"], "txt_money");
    };
    EXPECT_EQ(money(), "100.38元");
    Must("stub DebugUserMoney 250.5");
    Must("seconds 3");
    EXPECT_EQ(money(), "100.38元") << "the balance changes only when the SDK says so";
    Must(R"(sdk {"action": "sync_amount"})");
    Must("seconds 3");  // the widget counts up to the new balance
    EXPECT_EQ(money(), "250.50元");
}

TEST_F(GameFixture, MalformedSdkMessagesLeaveTheGamePlaying) {
    bb::storage::Prefs::Instance().SetInt("has_show_guide_money", 1);
    Boot();
    PlayUntilTappable();
    const char* messages[] = {
        "{",
        "null",
        "[]",
        R"({"action": 5})",
        R"({"action": ""})",
        R"({"action": "redpacket_config", "data": "garbage"})",
        R"({"action": "redpacket_config", "data": {"code": "x"}})",
        R"({"action": "redpacket_got", "data": null})",
        R"({"action": "lucky_result", "data": "{\"rewardValue\": \"many\"}"})",
        R"({"action": "ad_result", "data": 12})",
        R"({"action": "no_such_action"})",
        "\xff\xfe not text",
    };
    for (const char* message : messages) {
        // Counted anew for each message, so the allowance of three lines holds for one message and
        // not for the whole list.
        const std::size_t before = logLines.size();
        Must(std::string("sdk ") + message);
        Must("frames 2");
        EXPECT_LE(logLines.size() - before, 3u) << message;  // a clear line or two, no flood
    }
    const Json s = State();
    // Still playing without a popup is half the proof; the tap below is the other half. The score
    // starts at 0, so after one cleared group of n balls it must equal GroupScore(n), which shows
    // that input and scoring still work.
    EXPECT_TRUE(s["playing"].get<bool>());
    EXPECT_EQ(s["popups"], Json::array());
    const int n = TapHintGroup();
    Settle();
    EXPECT_EQ(State()["score"], GroupScore(n));
}
