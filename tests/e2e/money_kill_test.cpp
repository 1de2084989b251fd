// The program killed with SIGKILL at random moments of a plain claim, a video claim, a HuanChong
// claim or a lucky draw, then started again on the same data directory: the stub's wallet and
// the save always parse, an amount the balance showed as credited is never lost, and nothing is
// paid twice (after each kill the balance is what it was or that one action's credit more).
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "script_process.h"
#include "tree_search.h"

using bb::e2e::ScriptProcess;
using bb::e2e::TextNamed;
using Json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

// BB_MONEY_KILLS raises the count for a long run (200 and more); the suite uses a few.
int KillCount() {
    const char* text = std::getenv("BB_MONEY_KILLS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 8;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// "103.25元" (or "103.25") as whole fen; none when it is no amount.
std::optional<long long> Fen(const std::string& text) {
    const auto dot = text.find('.');
    if (dot == std::string::npos || dot + 3 > text.size())
        return std::nullopt;
    try {
        return std::stoll(text.substr(0, dot)) * 100 + std::stoll(text.substr(dot + 1, 2));
    } catch (...) {
        return std::nullopt;
    }
}

enum class Action { Plain, Video, HuanChong, Draw };
constexpr Action kActions[] = {Action::Plain, Action::Video, Action::HuanChong, Action::Draw};

const char* NameOf(Action a) {
    switch (a) {
        case Action::Plain:
            return "plain claim";
        case Action::Video:
            return "video claim";
        case Action::HuanChong:
            return "HuanChong claim";
        case Action::Draw:
            return "lucky draw";
    }
    return "?";
}

const std::string kLuckyButton =
    "window_main_view/luckydraw_progress/hud_luckydraw_progress/root/btn_withdraw";

// One run of the program on the test's data directory.
class GameRun {
  public:
    GameRun(const fs::path& data, const fs::path& log, int seed)
        : _p({"--headless", "--data-dir", data.string(), "--seed", std::to_string(seed),
              "--time-scale", "20", "--script", "-"},
             log.string()) {}
    ScriptProcess& p() { return _p; }
    pid_t Pid() const { return _p.Pid(); }

    // Up to the board in play, with whatever the start shows closed; false when the program
    // did not get there. No first withdrawal: it would take its 0.3 yuan from the balance.
    bool Start() {
        for (const char* setup :
             {"network on", "stub DebugFlowerSwitch true", "stub DebugLuckyDrawSwitch true",
              "stub simHasHuanchong true", "stub DebugWithdraw3Limit 100000",
              "stub DebugHasWithdraw true"}) {
            if (!Ok(setup))
                return false;
        }
        if (!Ok("until window:window_main_view 30"))
            return false;
        for (int i = 0; i < 10; ++i) {
            const Json state = _p.Ask("state");
            if (!state.is_object())
                return false;
            if (state["popups"].empty() && state["playing"].get<bool>())
                return true;
            CloseOthers(state["popups"]);
            _p.Ask("until tappable 5");
        }
        return false;
    }
    // The balance on screen once it has counted up; none when the program is gone.
    std::optional<long long> ShownBalance() {
        if (_p.Ask("seconds 2").is_null())
            return std::nullopt;
        const Json tree = _p.Ask("tree window_main_view/user_money_info");
        if (!tree.contains("tree"))
            return std::nullopt;
        return Fen(TextNamed(tree["tree"], "txt_money"));
    }
    // Everything up to the press that pays; false when the program is gone. The plain and
    // video claims take the stub's own offer for a won level (its value in `offerFen`), the
    // HuanChong claim an offer sent as the SDK would (the stub pays its sample amount).
    bool Prepare(Action a, const std::string& id, long long* offerFen) {
        switch (a) {
            case Action::Plain:
            case Action::Video: {
                if (!Ok("option DebugGameWin"))
                    return false;
                for (int i = 0; i < 20; ++i) {
                    const Json state = _p.Ask("state");
                    if (!state.is_object())
                        return false;
                    const Json& popups = state["popups"];
                    if (std::find(popups.begin(), popups.end(), "popup_combine_money") !=
                        popups.end()) {
                        if (!Ok("seconds 0.6"))
                            return false;
                        const Json tree = _p.Ask("tree popup_combine_money");
                        const auto fen = tree.contains("tree")
                                             ? Fen(TextNamed(tree["tree"], "txt_money"))
                                             : std::nullopt;
                        *offerFen = fen.value_or(-1);
                        return fen.has_value();
                    }
                    CloseOthers(popups);
                    if (!Ok("seconds 1"))
                        return false;
                }
                return false;
            }
            case Action::HuanChong:
                return Ok(OfferMessage(id, true)) && Ok("until popup:popup_huanchong_money 5") &&
                       Ok("seconds 0.6");
            case Action::Draw: {
                const Json clock = _p.Ask("clock");
                if (!clock.contains("unix_ms"))
                    return false;
                const auto due = clock["unix_ms"].get<long long>() + 600'000;
                return Ok("stub DebugLuckyResult 4.10") &&
                       Ok("stub DebugLuckyData " + std::to_string(due)) &&
                       Ok("click " + kLuckyButton) && Ok("until popup:popup_luckydraw 2");
            }
        }
        return false;
    }
    // The press that pays, then the popups it brings closed; false when the program is gone.
    bool Press(Action a) {
        static const std::map<Action, std::string> presses = {
            {Action::Plain, "click popup_combine_money/btn_receive"},
            {Action::Video, "click popup_combine_money/btn_reward"},
            {Action::HuanChong, "click popup_huanchong_money/btn_reward2"},
            {Action::Draw, "click popup_luckydraw/btn_play"},
        };
        if (_p.Ask(presses.at(a)).is_null())
            return false;
        for (int i = 0; i < 6; ++i) {
            const Json state = _p.Ask("state");
            if (!state.is_object())
                return false;
            if (state["popups"].empty())
                return true;
            for (const auto& popup : state["popups"]) {
                const std::string name = popup.get<std::string>();
                if (name == "popup_huanchong_money_fail")
                    _p.Ask("click popup_huanchong_money_fail/btn_continue");
                else if (name == "popup_luckydraw_result")
                    _p.Ask("click popup_luckydraw_result/btn_close");
            }
            if (_p.Ask("until nopopup 4").is_null())
                return false;
        }
        return true;
    }

  private:
    // Closes what stands before the action: the first-run guide, the withdrawal prompt and
    // the like (the money popups close by themselves).
    void CloseOthers(const Json& popups) {
        for (const auto& popup : popups) {
            const std::string name = popup.get<std::string>();
            if (name == "popup_guide_money")
                _p.Ask("click popup_guide_money/btn_play");
            else if (name == "popup_first_withdraw_claim")
                _p.Ask("click popup_first_withdraw_claim/btn_go");
            else if (name != "popup_money" && name != "popup_toast" &&
                     name != "popup_combine_money")
                _p.Ask("click " + name + "/btn_close");
        }
    }
    bool Ok(const std::string& command) {
        const Json answer = _p.Ask(command);
        return answer.is_object() && !answer.contains("error");
    }
    static std::string OfferMessage(const std::string& id, bool huanChong) {
        return R"(sdk {"action":"redpacket_config","jsonData":{"code":"0","config":{"configId":")" +
               id + R"(","value":1.25,"showRedUI":true,"huanChongStatus":)" +
               (huanChong ? "true" : "false") + "}}}";
    }

    ScriptProcess _p;
};

class MoneyKillTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "bb_e2e_money_kill_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        data = dir / "data";
    }
    void TearDown() override { fs::remove_all(dir); }

    struct Wallet {
        long long balance = -1;
        std::set<std::string> openOffers;  // made by the stub and not paid yet
    };
    // What the stub's wallet holds; fails the test when the wallet does not parse.
    Wallet ReadWallet() {
        const fs::path file = data / "stub_wallet.json";
        EXPECT_FALSE(fs::exists(data / "stub_wallet.json.damaged")) << "the wallet was unreadable";
        const Json json = Json::parse(ReadText(file), nullptr, false);
        EXPECT_TRUE(json.is_object()) << "the wallet does not parse: " << ReadText(file);
        Wallet wallet;
        if (!json.is_object() || !json.contains("settings"))
            return wallet;
        wallet.balance = Fen(json["settings"].value("DebugUserMoney", "100.38")).value_or(-1);
        for (const Json& offer : json.value("offers", Json::array()))
            wallet.openOffers.insert(offer.value("id", ""));
        return wallet;
    }
    long long WalletBalance() { return ReadWallet().balance; }
    void ExpectSaveParses() {
        const fs::path save = data / "block_saved_user_data.bin";
        if (!fs::exists(save))
            return;
        EXPECT_TRUE(Json::parse(ReadText(save), nullptr, false).is_object())
            << "the save does not parse: " << ReadText(save);
    }

    fs::path dir, data;
};

TEST_F(MoneyKillTest, KillsAcrossClaimsAndDrawsNeverLoseOrDoubleAnAmount) {
    const fs::path log = dir / "stderr.txt";
    // What each action pays, from one clean run.
    std::map<Action, long long> credit;
    {
        GameRun run(data, log, 1);
        ASSERT_TRUE(run.Start()) << ReadText(log);
        std::optional<long long> before = run.ShownBalance();
        ASSERT_TRUE(before);
        int offer = 0;
        for (Action a : kActions) {
            long long offerFen = 0;
            ASSERT_TRUE(run.Prepare(a, "calibrate-" + std::to_string(++offer), &offerFen))
                << NameOf(a) << ReadText(log);
            ASSERT_TRUE(run.Press(a)) << NameOf(a);
            const std::optional<long long> after = run.ShownBalance();
            ASSERT_TRUE(after);
            credit[a] = *after - *before;
            EXPECT_GT(credit[a], 0) << NameOf(a) << " paid nothing";
            if (a == Action::Plain || a == Action::Video)
                EXPECT_EQ(credit[a], offerFen * (a == Action::Video ? 2 : 1)) << NameOf(a);
            before = after;
        }
        ASSERT_TRUE(run.p().Ask("quit").contains("ok"));
        EXPECT_EQ(run.p().Finish(), 0);
        EXPECT_EQ(WalletBalance(), *before) << "the wallet holds what the screen showed";
    }

    std::mt19937 rng(31);
    // Half of the kills within the press's first few milliseconds, where the claim and its
    // writes happen; the rest anywhere in the next 0.4 s.
    std::uniform_int_distribution<int> soonUs(0, 15'000), laterUs(0, 400'000);
    std::bernoulli_distribution soon(0.5);
    const int total = KillCount();
    std::map<Action, int> kills, paid;
    for (int r = 0; r < total; ++r) {
        const Action action = kActions[r % std::size(kActions)];
        SCOPED_TRACE(std::string("run ") + std::to_string(r) + ", " + NameOf(action));
        const Wallet startWallet = ReadWallet();
        const long long start = startWallet.balance;
        ExpectSaveParses();
        GameRun run(data, log, r + 2);
        ASSERT_TRUE(run.Start()) << ReadText(log);
        const std::optional<long long> shownAtStart = run.ShownBalance();
        ASSERT_TRUE(shownAtStart);
        EXPECT_EQ(*shownAtStart, start) << "the game shows the wallet's balance";
        long long offerFen = 0;
        ASSERT_TRUE(run.Prepare(action, "kill-" + std::to_string(r), &offerFen)) << ReadText(log);
        const bool stubOffer = action == Action::Plain || action == Action::Video;
        const long long expected =
            stubOffer ? offerFen * (action == Action::Video ? 2 : 1) : credit[action];
        // The offer the won level brought, as the stub keeps it until it is paid.
        std::string offerId;
        if (stubOffer) {
            for (const std::string& id : ReadWallet().openOffers) {
                if (!startWallet.openOffers.count(id))
                    offerId = id;
            }
            ASSERT_FALSE(offerId.empty()) << "the stub keeps no record of its offer";
        }

        std::atomic<bool> killed{false};
        const int waitUs = soon(rng) ? soonUs(rng) : laterUs(rng);
        std::thread killer([&, pid = run.Pid(), wait = waitUs] {
            std::this_thread::sleep_for(std::chrono::microseconds(wait));
            ::kill(pid, SIGKILL);
            killed = true;
        });
        long long shownCredited = start;
        if (run.Press(action)) {
            if (const auto shown = run.ShownBalance())
                shownCredited = *shown;
            while (!run.p().Ask("frames 30").is_null()) {
            }
        }
        killer.join();
        ASSERT_TRUE(killed.load());
        EXPECT_EQ(run.p().Finish(), 128 + SIGKILL) << "the game ended on its own";
        ++kills[action];

        const Wallet wallet = ReadWallet();
        const long long after = wallet.balance;
        EXPECT_TRUE(after == start || after == start + expected)
            << "balance " << after << " after starting at " << start << " with a credit of "
            << expected;
        EXPECT_GE(after, shownCredited) << "a credited amount was lost";
        if (stubOffer) {
            // Paid and closed, or neither: an offer paid and still open could be paid again,
            // one closed and unpaid is lost.
            EXPECT_EQ(wallet.openOffers.count(offerId) == 0, after > start)
                << offerId
                << (after > start ? " was paid and is still open"
                                  : " was closed without being paid");
        }
        paid[action] += after > start ? 1 : 0;
    }
    // A last clean start over what the kills left.
    const long long last = WalletBalance();
    ExpectSaveParses();
    GameRun run(data, log, 999);
    ASSERT_TRUE(run.Start());
    EXPECT_EQ(run.ShownBalance(), last);
    EXPECT_TRUE(run.p().Ask("quit").contains("ok"));
    EXPECT_EQ(run.p().Finish(), 0);
    std::printf("money kill test: %d kills;", total);
    for (Action a : kActions)
        std::printf(" %s %d killed, %d paid;", NameOf(a), kills[a], paid[a]);
    std::printf(" balance %lld fen; credits:", last);
    for (Action a : kActions)
        std::printf(" %s %lld fen", NameOf(a), credit[a]);
    std::printf("\n");
}

}  // namespace
