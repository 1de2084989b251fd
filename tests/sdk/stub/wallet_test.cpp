// The stub's wallet: what it reads, what it writes, and that a claim pays what was offered.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/log/log.h"
#include "platform/storage/files.h"
#include "sdk/bridge/receivers.h"
#include "sdk/stub/busi_stub.h"
#include "sdk/stub/stub_wallet.h"

namespace bb {
namespace {

using Stub = TamselBusiSDKStub;

TEST(StubWalletFile, ReadsWhatItWrites) {
    StubWallet wallet;
    // The sample covers values a text format could lose: an empty setting, a decimal amount kept
    // as a string, and an offer of 0 fen. Each has to come back exactly, because the test compares
    // whole wallets with ==.
    wallet.settings = {{"DebugUserMoney", "123456.78"},
                       {"DebugSUCCCount", "3"},
                       {"DebugLuckyData", ""},
                       {"DebugWXBind", "true"}};
    wallet.offers = {{"stub-offer-1", 187}, {"stub-offer-2", 0}};
    wallet.offerSerial = 7;
    const std::string text = SerializeStubWallet(wallet);
    EXPECT_EQ(ParseStubWallet(text), wallet);
    // An empty wallet has to make the round trip too, so the parser accepts what the serialiser
    // writes when there are no settings and no offers.
    EXPECT_EQ(ParseStubWallet(SerializeStubWallet(StubWallet{})), StubWallet{});
}

TEST(StubWalletFile, AnythingButAWholeWalletIsRefused) {
    const std::string tooMany = [] {
        std::string offers;
        // The bound is inclusive, so the list holds kMaxOffers + 1 entries, one past the limit.
        // Each entry has the usual id and fen fields, and the comma goes before every entry but
        // the first.
        for (std::size_t i = 0; i <= StubWallet::kMaxOffers; ++i)
            offers += std::string(i ? "," : "") + R"({"id":"o","fen":1})";
        return R"({"version":1,"offers":[)" + offers + "]}";
    }();
    // The cases move from text that is not a JSON object, through a missing or wrong version, to
    // single bad fields. The version must be the number 1, so "1" in quotes is refused. Setting
    // values must be strings, so 100.38 as a number is refused. An offer needs a string id and a
    // whole, non-negative fen, and 1000000001 is already too large.
    const std::string cases[] = {
        "",
        "{",
        "[]",
        "null",
        R"({"settings":{}})",
        R"({"version":2,"settings":{}})",
        R"({"version":"1"})",
        R"({"version":1,"settings":[]})",
        R"({"version":1,"settings":{"DebugUserMoney":100.38}})",
        R"({"version":1,"settings":{"x":")" + std::string(StubWallet::kMaxSettingBytes + 1, 'a') +
            "\"}}",
        R"({"version":1,"offers":{}})",
        R"({"version":1,"offers":[{"id":"a"}]})",
        R"({"version":1,"offers":[{"id":"a","fen":-1}]})",
        R"({"version":1,"offers":[{"id":"a","fen":1.5}]})",
        R"({"version":1,"offers":[{"id":"a","fen":1000000001}]})",
        R"({"version":1,"offers":[{"id":7,"fen":1}]})",
        R"({"version":1,"offerSerial":-1})",
        R"({"version":1,"offerSerial":"3"})",
        tooMany,
    };
    for (const std::string& bytes : cases) {
        std::string why;
        EXPECT_FALSE(ParseStubWallet(bytes, &why).has_value()) << bytes.substr(0, 80);
        // A refusal must also say why, since the reason is the only thing that tells one empty
        // result from another.
        EXPECT_FALSE(why.empty()) << bytes.substr(0, 80);
    }
}

// One process per test: the wallet is opened once, as at start-up.
class StubWalletTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and dir
        // can be taken from pattern only after the call.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bb_stub_wallet_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = dir / Stub::kWalletFileName;
        // The stub keeps its settings in static state, which outlives the fixture. They are copied
        // here, before a test opens a wallet or changes a value, so that TearDown can put them
        // back.
        for (const std::string& name : Stub::SettingNames())
            settings.emplace_back(name, *Stub::GetSetting(name));
        Stub::Instance().Install();
        // The lambda holds this, so the receiver has to be unregistered before the fixture goes
        // away. Messages are appended in order of arrival, which is why the helpers below search
        // from the back.
        registration = CallbackReceivers::Register(
            kSdkCallbackReceiver, [this](const std::string& text) { messages.push_back(text); });
    }
    void TearDown() override {
        CallbackReceivers::Unregister(kSdkCallbackReceiver, registration);
        // The wallet is closed before the settings are put back, so the restoring runs with no
        // wallet open, and before the folder that holds its file is removed.
        Stub::CloseWallet();
        for (const auto& [name, value] : settings)
            EXPECT_TRUE(Stub::SetSetting(name, value)) << name;
        std::filesystem::remove_all(dir);
    }
    // The amount of the last claim answer.
    double LastClaimAmount() const {
        // Searching from the newest message skips answers of other kinds that came later. With no
        // claim answered the result is -1, which no real amount equals.
        for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
            auto tree = nlohmann::json::parse(*it);
            if (tree["action"] == "redpacket_got")
                return tree["jsonData"]["amount"].get<double>();
        }
        return -1;
    }
    // The id of the last offer made.
    std::string LastOfferId() const {
        for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
            auto tree = nlohmann::json::parse(*it);
            if (tree["action"] == "redpacket_config")
                return tree["jsonData"]["config"]["configId"];
        }
        return {};
    }
    double LastOfferValue() const {
        for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
            auto tree = nlohmann::json::parse(*it);
            if (tree["action"] == "redpacket_config")
                return tree["jsonData"]["config"]["value"].get<double>();
        }
        return -1;
    }

    std::filesystem::path dir;
    std::filesystem::path file;
    std::vector<std::string> messages;
    std::vector<std::pair<std::string, std::string>> settings;
    int registration = 0;
};

TEST_F(StubWalletTest, ClaimsPayTheOfferOnceAndTheWalletKeepsTheBalance) {
    // The wallet is opened first and the balance set afterwards, so the test starts from 100.38
    // yuan whatever opening did to the settings.
    Stub::OpenWallet(file);
    Stub::DebugUserMoney = "100.38";
    Stub::Instance().GetRedPacketConfig(Stub::simCombineSourceId);
    const std::string plain = LastOfferId();
    const double plainValue = LastOfferValue();
    // The second offer is made while the first is still open, so each claim must find its own
    // offer by id. The first id and value were read before this call because the helpers see only
    // the newest offer.
    Stub::Instance().GetRedPacketConfig(Stub::simCombineSourceId);
    const std::string video = LastOfferId();
    const double videoValue = LastOfferValue();

    Stub::Instance().GetRedPacketReward(plain, false);
    EXPECT_DOUBLE_EQ(LastClaimAmount(), plainValue);
    // Passing true pays the offer twice over: an offer of 2.50 yuan would credit 5.00.
    Stub::Instance().GetRedPacketReward(video, true);
    EXPECT_NEAR(LastClaimAmount(), 2 * videoValue, 1e-9);
    // The sum is done in whole fen, so no rounding error builds up. With offers of 1.87 and 2.50
    // yuan it would be 10038 + 187 + 500 = 10725 fen, or 107.25 yuan.
    const money::Fen expected =
        10038 + *money::FromYuanNumber(plainValue).fen + 2 * *money::FromYuanNumber(videoValue).fen;
    EXPECT_EQ(money::ParseYuan(Stub::DebugUserMoney).fen, expected);

    // Claimed again: refused, nothing credited.
    Stub::Instance().GetRedPacketReward(plain, true);
    // The refusal has to be the newest message. The offer was first claimed at its plain value,
    // and asking for the double afterwards does not reopen it.
    EXPECT_EQ(nlohmann::json::parse(messages.back())["jsonData"]["code"], "1");
    EXPECT_EQ(money::ParseYuan(Stub::DebugUserMoney).fen, expected);

    // Two won levels were counted; all of it is in the file.
    const auto wallet = ParseStubWallet(*storage::ReadFile(file));
    ASSERT_TRUE(wallet.has_value());
    const auto setting = [&](const std::string& name) -> std::string {
        for (const auto& [n, v] : wallet->settings)
            if (n == name)
                return v;
        // A name missing from the file gives this marker, which keeps it distinct from a setting
        // saved as an empty string.
        return "<unchanged>";
    };
    EXPECT_EQ(setting("DebugUserMoney"), money::FormatFen(expected));
    EXPECT_EQ(setting("DebugSUCCCount"), "2");
    EXPECT_EQ(setting("DebugLuckyScore"), "3");
    EXPECT_EQ(setting("DebugBusiSwitch"), "<unchanged>") << "start values are not written";
    for (const auto& [id, fen] : wallet->offers)
        EXPECT_TRUE(id != plain && id != video) << "paid, so no longer open: " << id;
}

// The wallet read at start-up puts back what the last run left, over the start values.
TEST_F(StubWalletTest, AWalletOnDiskIsReadBackAtStart) {
    StubWallet saved;
    saved.settings = {{"DebugUserMoney", "123456.78"},
                      {"DebugSUCCCount", "4"},
                      {"DebugFlowerCount", "2"},
                      {"DebugWXBind", "true"},
                      {"NoSuchSetting", "1"}};
    saved.offers = {{"stub-offer-9", 250}};
    ASSERT_TRUE(storage::WriteFileAtomic(file, SerializeStubWallet(saved)));
    // The capture has to exist before the wallet is opened, since the line about the unknown
    // setting is logged during the read. That name is reported once and does not stop the known
    // settings from being applied.
    log::Capture capture;
    Stub::OpenWallet(file);
    EXPECT_EQ(Stub::DebugUserMoney, "123456.78");
    EXPECT_EQ(Stub::DebugSUCCCount, 4);
    EXPECT_EQ(Stub::DebugFlowerCount, 2);
    EXPECT_TRUE(Stub::DebugWXBind);
    EXPECT_EQ(capture.CountContaining("NoSuchSetting"), 1u);
    // The offer left open still pays what it offered.
    Stub::Instance().GetRedPacketReward("stub-offer-9", false);
    // 250 fen is 2.5 yuan, and 123456.78 + 2.50 gives the 123459.28 checked next.
    EXPECT_DOUBLE_EQ(LastClaimAmount(), 2.5);
    EXPECT_EQ(Stub::DebugUserMoney, "123459.28");
}

// A claim names its offer by id: a restarted stub must not give a new offer the id of one it
// made before, whether that one is still open or was paid. Wallets written before the serial
// was kept have only their open offers' ids to go by.
TEST_F(StubWalletTest, ARestartedStubNeverReusesAnOfferId) {
    struct Case {
        std::uint64_t savedSerial;
        const char* openId;
        const char* nextId;
    };
    // The next number is one more than the larger of the saved serial and the number in an open
    // offer's id. 12 against 9 gives 13, and 0 against 9 gives 10. An id without such a number
    // adds nothing, so serial 3 gives 4.
    const Case cases[] = {
        {12, "stub-offer-9", "stub-offer-13"},  // offers 10 to 12 were paid
        {0, "stub-offer-9", "stub-offer-10"},   // a wallet without the serial
        {3, "injected-offer", "stub-offer-4"},
    };
    for (const Case& c : cases) {
        StubWallet saved;
        saved.offers = {{c.openId, 150}};
        saved.offerSerial = c.savedSerial;
        ASSERT_TRUE(storage::WriteFileAtomic(file, SerializeStubWallet(saved)));
        Stub::OpenWallet(file);
        Stub::Instance().GetRedPacketConfig(Stub::simCombineSourceId);
        const std::string made = LastOfferId();
        EXPECT_EQ(made, c.nextId) << "after a wallet with serial " << c.savedSerial;
        // The new offer pays its own amount, not the older open one's.
        const double value = LastOfferValue();
        Stub::Instance().GetRedPacketReward(made, false);
        EXPECT_DOUBLE_EQ(LastClaimAmount(), value);
        // "stub-offer-" is 11 characters long, so substr(11) leaves the number: 13 for
        // "stub-offer-13". The saved serial is therefore the last number given out, not the next
        // one.
        EXPECT_EQ(ParseStubWallet(*storage::ReadFile(file))->offerSerial,
                  std::stoull(std::string(c.nextId).substr(11)));
        // Every round uses the same path, so the wallet is closed before the next round writes a
        // different file there and opens it.
        Stub::CloseWallet();
    }
}

TEST_F(StubWalletTest, ADamagedWalletIsSetAsideWithOneLineAndTheSampleValues) {
    // The text stops in the middle of a value, like a file cut short while being written.
    ASSERT_TRUE(storage::WriteFileAtomic(file, R"({"version":1,"settings":{"DebugUserMoney":)"));
    log::Capture capture;
    Stub::OpenWallet(file);
    std::size_t warnings = 0;
    // The comparison adds 1 for each line that is not Info, so warnings and errors count alike.
    for (const auto& line : capture.Lines())
        warnings += line.level != log::Level::Info;
    EXPECT_EQ(warnings, 1u);
    EXPECT_EQ(Stub::DebugUserMoney, "100.38");
    EXPECT_TRUE(std::filesystem::exists(dir / "stub_wallet.json.damaged"));
    EXPECT_TRUE(ParseStubWallet(*storage::ReadFile(file)).has_value()) << "a fresh wallet";
}

}  // namespace
}  // namespace bb
