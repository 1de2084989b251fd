/*
 * Answers the game's business calls offline from static settings and sends results back as JSON
 * messages through SimSendCallback. A red packet runs from GetRedPacketConfig, which makes and
 * remembers an offer, to GetRedPacketReward, which closes it and pays through DeliverClaimAnswer
 * and Credit. The settings table ties a name to a static member, so that commands and the wallet
 * file reach the same values by text. Install has to run before OpenWallet, because the wallet
 * stores settings as differences from the values found at opening. Until OpenWallet has set a
 * path, SaveWallet does nothing and all state lives in memory.
 */
#include "sdk/stub/busi_stub.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <variant>

#include "platform/install/asset_root.h"
#include "platform/log/log.h"
#include "platform/net/url.h"
#include "platform/random/random.h"
#include "platform/storage/files.h"
#include "sdk/bridge/log.h"
#include "sdk/bridge/receivers.h"
#include "sdk/bridge/sdk_time.h"
#include "sdk/bridge/sdk_urls.h"
#include "sdk/stub/stub_samples.h"

namespace bb {
namespace {

using S = TamselBusiSDKStub;
using SettingRef = std::variant<bool*, int*, float*, std::string*, std::optional<std::string>*>;

// Ties a text name to a static member of the stub. The pointer type held in `ref` decides how
// SetSetting parses a text and how GetSetting prints one.
struct Setting {
    std::string_view name;
    SettingRef ref;
};

// An entry here makes a member reachable by SetSetting, GetSetting and SettingNames, and through
// them part of the wallet file. A name is also the key in saved wallets, so renaming one makes
// OpenWallet refuse the old entry with a warning.
const std::vector<Setting>& Settings() {
    static const std::vector<Setting> settings = {
        {"Tag", &S::Tag},
        {"WX_USER_ICON", &S::WX_USER_ICON},
        {"simSourceId", &S::simSourceId},
        {"simMoneyNum", &S::simMoneyNum},
        {"simHasHuanchong", &S::simHasHuanchong},
        {"simTaskId", &S::simTaskId},
        {"simTaskStatus", &S::simTaskStatus},
        {"simTaskExtNum", &S::simTaskExtNum},
        {"simTaskTagNum", &S::simTaskTagNum},
        {"simTaskRewardType", &S::simTaskRewardType},
        {"simTaskNextExtNum", &S::simTaskNextExtNum},
        {"simTaskAmount", &S::simTaskAmount},
        {"simTaskConfig", &S::simTaskConfig},
        {"TaskSwitch", &S::TaskSwitch},
        {"GuideSwitch", &S::GuideSwitch},
        {"FloatAdSwitch", &S::FloatAdSwitch},
        {"DebugBusiSwitch", &S::DebugBusiSwitch},
        {"DebugSUCCCount", &S::DebugSUCCCount},
        {"DebugDailySUCCount", &S::DebugDailySUCCount},
        {"DebugDailySUCCDate", &S::DebugDailySUCCDate},
        {"DebugHasWithdraw", &S::DebugHasWithdraw},
        {"DebugWXBind", &S::DebugWXBind},
        {"DebugWithdrawPopPhase", &S::DebugWithdrawPopPhase},
        {"DebugWithdrawPopValue1", &S::DebugWithdrawPopValue1},
        {"DebugWithdrawPopValue2", &S::DebugWithdrawPopValue2},
        {"DebugLuckyScore", &S::DebugLuckyScore},
        {"DebugNextLuckyScore", &S::DebugNextLuckyScore},
        {"DebugLuckyData", &S::DebugLuckyData},
        {"DebugSwitchOWTip", &S::DebugSwitchOWTip},
        {"DebugWithdraw3Limit", &S::DebugWithdraw3Limit},
        {"DebugHasWithdraw3", &S::DebugHasWithdraw3},
        {"DebugOScore", &S::DebugOScore},
        {"DebugLuckyDrawSwitch", &S::DebugLuckyDrawSwitch},
        {"DebugFlowerSwitch", &S::DebugFlowerSwitch},
        {"DebugFlowerCount", &S::DebugFlowerCount},
        {"DebugHideNewMoneyGuide", &S::DebugHideNewMoneyGuide},
        {"DebugYJXPro", &S::DebugYJXPro},
        {"DebugVidadeSwitch", &S::DebugVidadeSwitch},
        {"DebugVidadeAmount", &S::DebugVidadeAmount},
        {"DebugOptimizeOpen", &S::DebugOptimizeOpen},
        {"DebugUserMoney", &S::DebugUserMoney},
        {"DebugGuideText", &S::DebugGuideText},
        {"DebugSimOffer", &S::DebugSimOffer},
        {"DebugHoldRedPacketAnswer", &S::DebugHoldRedPacketAnswer},
        {"simCombineSourceId", &S::simCombineSourceId},
        {"DebugLuckyResult", &S::DebugLuckyResult},
    };
    return settings;
}

// A simulated claim answer and the amount it credits.
struct ClaimAnswer {
    std::string message;
    // Zero for a refused claim; Credit then leaves the balance alone and sends no sync_amount.
    money::Fen amount = 0;
};

// Claim answers waiting while DebugHoldRedPacketAnswer is on. Their amounts are not in the balance
// yet, and CurrentWallet does not include them.
std::vector<ClaimAnswer>& HeldAnswers() {
    static std::vector<ClaimAnswer> held;
    return held;
}

// The offers the stub made that were not claimed yet (oldest first), and those it paid.
std::vector<std::pair<std::string, money::Fen>>& OpenOffers() {
    static std::vector<std::pair<std::string, money::Fen>> offers;
    return offers;
}
// An id enters this list when its offer is claimed, even if the answer is still held back, so a
// second claim gets the refusal and not a second payment.
std::vector<std::string>& PaidOffers() {
    static std::vector<std::string> paid;
    return paid;
}

// Links the settings in memory to their file. SaveWallet compares against `written` to skip
// needless writes, and CurrentWallet compares against `startValues` to pick what to store.
struct WalletFile {
    std::filesystem::path path;  // empty until OpenWallet
    // Every setting's text right after Install(): what is not written.
    std::vector<std::pair<std::string, std::string>> startValues;
    std::string written;  // the text last written (or read)
};
WalletFile& Wallet() {
    static WalletFile wallet;
    return wallet;
}

// The balance text as fen; an unreadable one (a tester's text) counts as nothing.
money::Fen BalanceFen() {
    const std::string& text = TamselBusiSDKStub::DebugUserMoney;
    const money::Read read = money::ParseYuan(text);
    if (!read.fen)
        log::Warning("{} balance \"{}\" is no amount ({}), counted as 0", TamselBusiSDKStub::TAG,
                     text.substr(0, 80), read.why);
    // The setting's text itself stays as it is here; it is replaced when the next credit or first
    // withdrawal writes a new balance.
    return read.fen.value_or(0);
}

// Adds `fen` to the balance and reports it, as the SDK does after every credit.
void Credit(money::Fen fen) {
    if (fen <= 0)
        return;
    // The sum is capped at kMaxFen. For example, a balance of 187 fen and a credit of 30 give 217.
    const money::Fen balance = std::min(BalanceFen() + fen, money::kMaxFen);
    TamselBusiSDKStub::DebugUserMoney = money::FormatFen(balance);
    // Saved before the message goes out, so a receiver reacting to sync_amount finds the new
    // balance both in GetUserMoney and on disk. The message itself carries no amount.
    TamselBusiSDKStub::SaveWallet();
    TamselBusiSDKStub::SimSendCallback(R"({"action":"sync_amount","jsonData":""})");
}

// Sends the answer, then credits the balance and reports it as the SDK does after a claim.
void DeliverClaimAnswer(const ClaimAnswer& answer) {
    TamselBusiSDKStub::SimSendCallback(answer.message);
    Credit(answer.amount);
}

// Number of the last offer made; the first offer of a fresh wallet is "stub-offer-1". It is saved
// with the wallet so that a restart does not give out an old id again.
std::uint64_t& OfferSerial() {
    static std::uint64_t serial = 0;
    return serial;
}

// The highest number among the stub's own offer ids ("stub-offer-N"), 0 for none.
std::uint64_t LastOfferNumber(const std::vector<std::pair<std::string, money::Fen>>& offers) {
    constexpr std::string_view prefix = "stub-offer-";
    std::uint64_t last = 0;
    for (const auto& [id, fen] : offers) {
        // Skips foreign ids and the bare prefix, which has no digits to read.
        if (id.size() <= prefix.size() || id.compare(0, prefix.size(), prefix) != 0)
            continue;
        std::uint64_t n = 0;
        const char* first = id.data() + prefix.size();
        const char* end = id.data() + id.size();
        // The digits must reach the end of the id: "stub-offer-12" counts as 12, "stub-offer-7x"
        // is ignored. A number too large for 64 bits leaves n at 0 and so does not raise the
        // result.
        if (std::from_chars(first, end, n).ptr == end)
            last = std::max(last, n);
    }
    return last;
}

// Delivers the claim answers held back, oldest first.
void ReleaseHeldAnswers() {
    // The list is emptied before anything is sent. If a receiver claims again during delivery and
    // that answer is held, it lands in the shared list and does not disturb the loop over this
    // one.
    std::vector<ClaimAnswer> held = std::move(HeldAnswers());
    HeldAnswers().clear();
    for (const ClaimAnswer& answer : held)
        DeliverClaimAnswer(answer);
}

// The pointer stays valid for the whole run, as the table is static and const. Names match
// exactly, including case.
const Setting* FindSetting(std::string_view name) {
    for (const Setting& s : Settings()) {
        if (s.name == name)
            return &s;
    }
    return nullptr;
}

// Takes just these spellings; "TRUE" or "yes" gives none, and SetSetting then refuses the value.
// GetSetting prints "true" and "false", so saved switches read back.
std::optional<bool> ParseBool(std::string_view v) {
    if (v == "true" || v == "True" || v == "1")
        return true;
    if (v == "false" || v == "False" || v == "0")
        return false;
    return std::nullopt;
}

// The whole text must be the number: "12abc", " 12" and an empty text give none, and so does "1.5"
// for an int, because reading stops at the dot. A value out of range is refused through `ec`.
template <class T>
std::optional<T> ParseNumber(std::string_view v) {
    T value{};
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    if (ec != std::errc() || end != v.data() + v.size())
        return std::nullopt;
    // from_chars accepts "inf" and "nan" for floating types, but neither could be written as a
    // number in the JSON messages.
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value))
            return std::nullopt;
    }
    return value;
}

// Shortest text that reads back as the same float ("1.5", "0.01").
std::string FloatText(float v) {
    return fmt::format("{}", v);
}

}  // namespace

// Changes a setting from text. False means an unknown name or a text that does not fit the type,
// and the old value stays. A success also saves the wallet and may release held claim answers.
bool TamselBusiSDKStub::SetSetting(std::string_view name, std::string_view value) {
    const Setting* setting = FindSetting(name);
    if (setting == nullptr)
        return false;
    // One overload for each pointer type in SettingRef; a new alternative there needs one here and
    // one in GetSetting's Read, or std::visit does not compile.
    struct Assign {
        std::string_view v;
        bool operator()(bool* p) const {
            auto b = ParseBool(v);
            if (b)
                *p = *b;
            return b.has_value();
        }
        bool operator()(int* p) const {
            auto n = ParseNumber<int>(v);
            if (n)
                *p = *n;
            return n.has_value();
        }
        bool operator()(float* p) const {
            auto n = ParseNumber<float>(v);
            if (n)
                *p = *n;
            return n.has_value();
        }
        bool operator()(std::string* p) const {
            *p = std::string(v);
            return true;
        }
        // The word "none" clears the value, while an empty text sets an empty one. A setting of
        // this type therefore cannot hold the literal text "none".
        bool operator()(std::optional<std::string>* p) const {
            if (v == "none") {
                p->reset();
            } else {
                *p = std::string(v);
            }
            return true;
        }
    };
    if (!std::visit(Assign{value}, setting->ref))
        return false;
    SaveWallet();
    // Checked after any successful change, not just one of the hold switch itself. Switching the
    // hold off therefore delivers the waiting answers at once, inside this call.
    if (!DebugHoldRedPacketAnswer && !HeldAnswers().empty())
        ReleaseHeldAnswers();
    return true;
}

// The inverse of SetSetting: the text returned here is what the wallet stores and later passes
// back. No result means an unknown name; an optional setting without a value reads as the text
// "none".
std::optional<std::string> TamselBusiSDKStub::GetSetting(std::string_view name) {
    const Setting* setting = FindSetting(name);
    if (setting == nullptr)
        return std::nullopt;
    struct Read {
        std::string operator()(bool* p) const { return *p ? "true" : "false"; }
        std::string operator()(int* p) const { return std::to_string(*p); }
        std::string operator()(float* p) const { return FloatText(*p); }
        std::string operator()(std::string* p) const { return *p; }
        std::string operator()(std::optional<std::string>* p) const {
            return p->has_value() ? **p : "none";
        }
    };
    return std::visit(Read{}, setting->ref);
}

std::vector<std::string> TamselBusiSDKStub::SettingNames() {
    std::vector<std::string> names;
    for (const Setting& s : Settings())
        names.emplace_back(s.name);
    return names;
}

void TamselBusiSDKStub::SimSendCallback(const std::string& json) {
    CallbackReceivers::Send(kSdkCallbackReceiver, json);
}

// The answer for the sample amount simMoneyNum. Doubled braces are fmt's escape for literal ones,
// and the amount stands unquoted so that it is a JSON number.
std::string TamselBusiSDKStub::SimRedPacketRewardMessage() {
    return fmt::format(
        R"({{"action":"redpacket_got", "jsonData":{{"code":"0", "msg": "领取成功","amount":{}, "realSource":{}, "huanChongStatus":{}}}}})",
        FloatText(simMoneyNum), simSourceId, simHasHuanchong ? "true" : "false");
}

// The same answer for an exact amount in fen. The source is still the simSourceId setting, not the
// source the offer was requested with.
std::string TamselBusiSDKStub::SimRedPacketRewardMessage(money::Fen fen) {
    return fmt::format(
        R"({{"action":"redpacket_got", "jsonData":{{"code":"0", "msg": "领取成功","amount":{}, "realSource":{}, "huanChongStatus":{}}}}})",
        money::FormatFen(fen), simSourceId, simHasHuanchong ? "true" : "false");
}

// Collects what has to survive a restart: changed settings, open offers and the offer serial.
// Comparison is by text, so a setting put back to its start value drops out. With a start value of
// "5", setting "6" is stored and setting "5" again removes the entry.
StubWallet TamselBusiSDKStub::CurrentWallet() {
    StubWallet wallet;
    for (const auto& [name, start] : Wallet().startValues) {
        std::optional<std::string> now = GetSetting(name);
        if (now && *now != start)
            wallet.settings.emplace_back(name, *now);
    }
    wallet.offers = OpenOffers();
    wallet.offerSerial = OfferSerial();
    return wallet;
}

// Loads the wallet over the current values and makes `file` the target of later saves. Call it
// after Install, which would otherwise overwrite loaded settings with the start values.
void TamselBusiSDKStub::OpenWallet(const std::filesystem::path& file) {
    WalletFile& w = Wallet();
    // The start values must be taken before the file is applied; otherwise loaded values would
    // count as unchanged and vanish from the next save.
    w.startValues.clear();
    for (const std::string& name : SettingNames())
        w.startValues.emplace_back(name, *GetSetting(name));
    storage::RemoveStaleTemporaries(file);
    const storage::ReadResult read = storage::ReadFileChecked(file);
    if (read.text) {
        std::string why;
        if (std::optional<StubWallet> wallet = ParseStubWallet(*read.text, &why)) {
            for (const auto& [name, value] : wallet->settings) {
                if (!SetSetting(name, value))
                    log::Warning("{} wallet setting {} = \"{}\" not taken", TAG, name.substr(0, 40),
                                 value.substr(0, 40));
            }
            OpenOffers() = wallet->offers;
            // The larger of the two keeps new ids clear of the loaded ones: a serial of 3 beside
            // an open "stub-offer-7" gives 7, so the next offer is number 8.
            OfferSerial() = std::max(wallet->offerSerial, LastOfferNumber(wallet->offers));
            // Remembering the text as read lets the SaveWallet at the end skip the write when
            // nothing differs. If a setting was refused, the new text differs and the file is
            // rewritten without it.
            w.written = *read.text;
        } else {
            // Kept aside rather than overwritten: a tester can still look at what was there.
            std::error_code ec;
            std::filesystem::path aside = file;
            aside += ".damaged";
            std::filesystem::rename(file, aside, ec);
            log::Warning("{} wallet {} unreadable ({}): the sample values, the file moved to {}",
                         TAG, file.string(), why, aside.string());
        }
    } else if (!read.missing) {
        // A missing file gets no warning, as that is the normal first run.
        log::Warning("{} wallet {} cannot be read ({}): the sample values", TAG, file.string(),
                     read.error);
    }
    // Set last, because SetSetting calls SaveWallet for each loaded entry. With no wallet open
    // before, those calls find an empty path and return, so a half-loaded state is not written
    // over the file.
    w.path = file;
    SaveWallet();
}

// Writes the wallet if its text has changed since the last write; without an open wallet it does
// nothing. Methods here that change saved state call it themselves.
void TamselBusiSDKStub::SaveWallet() {
    WalletFile& w = Wallet();
    if (w.path.empty())
        return;
    std::string text = SerializeStubWallet(CurrentWallet());
    if (text == w.written)
        return;
    // `written` changes only after a successful write, so a failed one is tried again at the next
    // call even if nothing else has changed.
    if (storage::WriteFileAtomic(w.path, text))
        w.written = std::move(text);
}

// Forgets the path, the start values and the last text, which turns SaveWallet off. Settings,
// offers and the serial stay in memory as they are.
void TamselBusiSDKStub::CloseWallet() {
    Wallet() = WalletFile{};
}

// Starts the daily count again when the local date differs from the stored one. It compares for
// inequality, so a clock set back also counts as a new day. It does not save; the change reaches
// the file with the next SaveWallet.
void TamselBusiSDKStub::RollDailyCount() {
    const DateTime now = sdk_time::LocalNow();
    std::string today = fmt::format("{:04d}-{:02d}-{:02d}", now.year, now.month, now.day);
    if (today == DebugDailySUCCDate)
        return;
    // Without a date the count is a tester's (or a first run's): it belongs to today.
    if (!DebugDailySUCCDate.empty()) {
        log::Info("{} a new day ({}): the day's completed levels start again from 0 ({} on {})",
                  TAG, today, DebugDailySUCCount, DebugDailySUCCDate);
        DebugDailySUCCount = 0;
    }
    DebugDailySUCCDate = std::move(today);
}

void TamselBusiSDKStub::CountWonLevel() {
    // Comes first so that the first win after midnight counts as 1 for the new day and is not
    // added to yesterday's total and then cleared.
    RollDailyCount();
    ++DebugSUCCCount;
    ++DebugDailySUCCount;
    // At the limit the first (0.3 yuan) withdrawal opens.
    if (DebugWithdraw3Limit > 0 && DebugSUCCCount >= DebugWithdraw3Limit && !DebugHasWithdraw)
        DebugHasWithdraw3 = true;
    // No value and an empty text both mean that no draw is waiting.
    const bool pending = DebugLuckyData.has_value() && !DebugLuckyData->empty();
    // The bar stands still while a draw waits. From Install's values, score 1 of 4, the third win
    // reaches 4 and opens a draw; after LuckDraw has reset the score to 0 it takes four wins.
    if (DebugLuckyDrawSwitch && !pending && DebugNextLuckyScore > 0) {
        DebugLuckyScore = std::min(DebugLuckyScore + 1, DebugNextLuckyScore);
        if (DebugLuckyScore >= DebugNextLuckyScore) {
            // The end of the draw period as Unix milliseconds in text. The 64-bit factor keeps the
            // multiplication out of int range limits.
            DebugLuckyData = std::to_string(sdk_time::NowUnixMilliseconds() +
                                            std::int64_t{kLuckyDrawSeconds} * 1000);
            log::Info("{} lucky draw pending until {}", TAG, *DebugLuckyData);
        }
    }
    SaveWallet();
}

// Makes a new offer, remembers it and returns its message. It does not save, so the caller has to
// do that before the id is sent out.
std::string TamselBusiSDKStub::SimRedPacketConfigMessage(int sourceId) {
    const int cents = random::Range(50, 301);
    // Remembered, so that its claim pays what it offers.
    std::vector<std::pair<std::string, money::Fen>>& offers = OpenOffers();
    // Stored under serial + 1, while the message below raises the serial and uses the result. Both
    // must give the same number, or the claim would not find its offer: with a serial of 4, both
    // say "stub-offer-5".
    offers.emplace_back(fmt::format("stub-offer-{}", OfferSerial() + 1), cents);
    // The oldest offer is dropped when the list is full. A late claim of it finds no offer and is
    // answered with the sample amount.
    if (offers.size() > StubWallet::kMaxOffers)
        offers.erase(offers.begin());
    // The amount is put together from whole numbers, so no float rounding enters: 105 cents give 1
    // and 05, written as 1.05. Without the two-digit padding it would read 1.5.
    return fmt::format(
        R"({{"action":"redpacket_config","jsonData":{{"code":"0","msg":"","config":{{"configId":"stub-offer-{}","value":{}.{:02d},"antiMode":false,"level":0,"huanChongStatus":false,"source":{},"realSource":{},"showRedUI":true,"hasExtraRewardv2":true}}}}}})",
        ++OfferSerial(), cents / 100, cents % 100, sourceId, sourceId);
}

std::size_t TamselBusiSDKStub::HeldAnswerCount() {
    return HeldAnswers().size();
}

std::string TamselBusiSDKStub::SimLuckyResultMessage(const std::string& rewardValue) {
    // Built as a JSON tree and not by formatting, because rewardValue is free text from a setting
    // and its quotes or backslashes need escaping.
    nlohmann::json message = {{"action", "lucky_result"},
                              {"jsonData",
                               {{"code", "0"},
                                {"msg", "恭喜中奖"},
                                {"rewardId", 8},
                                {"rewardType", 1},
                                {"rewardValue", rewardValue}}}};
    return message.dump();
}

// Does not touch the balance, the offers or the daily count, and does not save.
void TamselBusiSDKStub::Install() {
    _installed = true;
    // The values the game starts with under the stub; every call sets them again.
    DebugBusiSwitch = true;
    DebugSUCCCount = 0;
    DebugLuckyScore = 1;
    DebugNextLuckyScore = 4;
    DebugLuckyData = "";
    DebugSwitchOWTip = true;
    DebugWithdraw3Limit = 5;
    DebugHasWithdraw3 = false;
    DebugLuckyDrawSwitch = true;
    DebugFlowerSwitch = true;
}

int TamselBusiSDKStub::GetStaticInt(const std::string& key) {
    // Without a combine source id the game would never ask for an offer.
    return key == "REWARD_ID_COMBINE" ? simCombineSourceId : 0;
}
OptText TamselBusiSDKStub::GetStaticString(const std::string&) {
    return std::string();
}
OptText TamselBusiSDKStub::GetUserMoney() {
    return DebugUserMoney;
}
bool TamselBusiSDKStub::IsBusinessOpen() {
    return DebugBusiSwitch;
}
int TamselBusiSDKStub::GetSUCCCount() {
    return DebugSUCCCount;
}
int TamselBusiSDKStub::GetDailySUCCount() {
    // Without this, a day that began with no win yet would still report yesterday's count.
    RollDailyCount();
    return DebugDailySUCCount;
}

// A request from the combine source also stands for a won level, which is counted even when
// DebugSimOffer is off and no offer is sent.
void TamselBusiSDKStub::GetRedPacketConfig(int sourceId) {
    Log::D("请求红包配置: {}", sourceId);
    if (sourceId == simCombineSourceId)
        CountWonLevel();
    if (DebugSimOffer) {
        std::string message = SimRedPacketConfigMessage(sourceId);
        // The offer and its serial go to disk before the game learns the id, so the id can still
        // be claimed after a restart and is not given out twice.
        SaveWallet();
        SimSendCallback(message);
    }
}

// Answers a claim in one of three ways: an open offer pays its value, one already claimed gets
// code "1" and nothing, and an unknown id gets the sample amount. The answer is then delivered at
// once or held back.
void TamselBusiSDKStub::GetRedPacketReward(const std::string& configId, bool playVideo) {
    ClaimAnswer answer;
    std::vector<std::pair<std::string, money::Fen>>& offers = OpenOffers();
    const auto offer = std::find_if(offers.begin(), offers.end(),
                                    [&](const auto& o) { return o.first == configId; });
    std::vector<std::string>& paid = PaidOffers();
    if (offer != offers.end()) {
        // The offer's value, doubled by the video.
        answer.amount = offer->second * (playVideo ? 2 : 1);
        answer.message = SimRedPacketRewardMessage(answer.amount);
        // Closed here for a second claim, but written only with its credit: a kill before
        // the answer leaves the offer open and unpaid on disk, never closed and unpaid.
        offers.erase(offer);
        paid.push_back(configId);
    } else if (std::find(paid.begin(), paid.end(), configId) != paid.end()) {
        log::Warning("{} offer {} was paid before", TAG, configId.substr(0, 80));
        answer.message =
            R"({"action":"redpacket_got","jsonData":{"code":"1","msg":"红包已领取","amount":0}})";
    } else {
        // An offer the stub never made (one sent with `sdk`): the sample amount.
        const money::Read sample = money::FromYuanNumber(simMoneyNum);
        // The video does not double this amount. A simMoneyNum that cannot be expressed as fen
        // credits nothing.
        answer.amount = sample.fen.value_or(0);
        answer.message = SimRedPacketRewardMessage();
    }
    if (DebugHoldRedPacketAnswer) {
        log::Info("{} holding the red packet answer back", TAG);
        // The amount travels with the answer, so the balance is credited on release and not now.
        HeldAnswers().push_back(std::move(answer));
        return;
    }
    DeliverClaimAnswer(answer);
}

// Makes the first withdrawal when it is open, not yet used and covered by the balance; otherwise
// it shows just the page toast. The balance check also keeps the subtraction below from going
// negative.
void TamselBusiSDKStub::OpenWithdraw() {
    log::Info("[BusiStub] SDK打开提现页面");
    if (DebugHasWithdraw3 && !DebugHasWithdraw && BalanceFen() >= kFirstWithdrawFen) {
        // The first withdrawal, as the SDK's page makes it: 0.3 yuan leave the balance, and the
        // bar goes on with the lucky draw.
        DebugHasWithdraw = true;
        DebugHasWithdraw3 = false;
        DebugSwitchOWTip = false;
        DebugUserMoney = money::FormatFen(BalanceFen() - kFirstWithdrawFen);
        SaveWallet();
        SimSendCallback(R"({"action":"sync_amount","jsonData":""})");
        SimToast(kFirstWithdrawToast);
        return;
    }
    SimToast(kWithdrawPageToast);
}
void TamselBusiSDKStub::GetLuckyDrawConfig() {}
OptText TamselBusiSDKStub::GetGuideText() {
    // A text that is set but empty is returned as it is; the sample stands in only when the
    // setting is "none".
    if (DebugGuideText)
        return DebugGuideText;
    return std::string(stub_samples::JSON_GUIDTEXT_WITHDRAW);
}
int TamselBusiSDKStub::GetFirstWithdraw() {
    return 1;
}
OptText TamselBusiSDKStub::GetFirstWithdrawPrice() {
    return std::string("0.3");
}
bool TamselBusiSDKStub::IsWXBind() {
    return DebugWXBind;
}

void TamselBusiSDKStub::WXBind() {
    log::Info("<color=#88ff00>--- 绑定微信 ---</color>");
    DebugWXBind = true;
    SaveWallet();
}

void TamselBusiSDKStub::WXUnbind() {
    log::Info("<color=#88ff00>--- 注销微信 ---</color>");
    DebugWXBind = false;
    SaveWallet();
}

// Without the SDK there are no web pages to open: the game's own pages, written for the offline
// game, come with its assets.
// A page no browser opened says so.
void TamselBusiSDKStub::OpenPrivacy() {
    net::OpenLocalPage(install::AssetRoot() / kPrivacyPage,
                       [] { SimToast(kPrivacyNotOpenedToast); });
}
void TamselBusiSDKStub::OpenUserService() {
    net::OpenLocalPage(install::AssetRoot() / kTermsPage, [] { SimToast(kTermsNotOpenedToast); });
}
void TamselBusiSDKStub::OpenFeedback() {
    log::Info("{} SDK打开意见反馈页面", TAG);
    SimToast(kFeedbackPageToast);
}
int TamselBusiSDKStub::GetScore() {
    return DebugLuckyScore;
}
int TamselBusiSDKStub::GetNextDrawScore() {
    return DebugNextLuckyScore;
}
OptText TamselBusiSDKStub::GetLuckyData() {
    return DebugLuckyData;
}
int TamselBusiSDKStub::GetWithdrawSecondLimit() {
    return 80;
}
bool TamselBusiSDKStub::HasWithdraw() {
    return DebugHasWithdraw;
}
OptText TamselBusiSDKStub::GetUserIcon() {
    return WX_USER_ICON;
}
bool TamselBusiSDKStub::GetOWTip() {
    return DebugSwitchOWTip;
}
int TamselBusiSDKStub::GetWithdraw3Limit() {
    return DebugWithdraw3Limit;
}
bool TamselBusiSDKStub::HasWithdraw3() {
    return DebugHasWithdraw3;
}
bool TamselBusiSDKStub::GetOScore() {
    return DebugOScore;
}

void TamselBusiSDKStub::PlayVoice(int source) {
    log::Info("<color=#88ff00>--- 播放音效：{}</color>", source);
}

bool TamselBusiSDKStub::IsLuckyDrawEnable() {
    return DebugLuckyDrawSwitch;
}
bool TamselBusiSDKStub::GetMoreWd() {
    return DebugFlowerSwitch;
}
int TamselBusiSDKStub::Get2048Count() {
    return DebugFlowerCount;
}

// Raises the counter that Get2048Count reads and saves it; no message is sent.
void TamselBusiSDKStub::Report2048() {
    log::Info("=== Report2048 ===");
    ++DebugFlowerCount;
    SaveWallet();
}

// Plays the pending draw and reports DebugLuckyResult as the prize. With an empty result setting
// the call ends without an answer and the draw stays pending.
void TamselBusiSDKStub::LuckDraw() {
    log::Info("{} 抽奖: luckDraw", Tag);
    if (DebugLuckyResult.empty())
        return;
    if (!DebugLuckyData || DebugLuckyData->empty()) {
        log::Warning("{} no lucky draw pending", TAG);
        SimSendCallback(
            R"({"action":"lucky_result","jsonData":{"code":"1","msg":"没有可用的抽奖"}})");
        return;
    }
    // The draw is used up, as the SDK's would be, and the bar starts again.
    DebugLuckyData = "";
    DebugLuckyScore = 0;
    // The used draw is cleared and saved before the result goes out, so a second LuckDraw made in
    // response finds nothing pending and is not paid.
    SaveWallet();
    SimSendCallback(SimLuckyResultMessage(DebugLuckyResult));
    // A won amount is credited; one that is no money is the game's to refuse.
    Credit(money::ParseYuan(DebugLuckyResult).fen.value_or(0));
}
bool TamselBusiSDKStub::HasDelete3() {
    return DebugHideNewMoneyGuide;
}

// The number goes out as text in its shortest form, so 1.5 is returned as "1.5".
OptText TamselBusiSDKStub::GetYjxPro() {
    std::string text = FloatText(DebugYJXPro);
    log::Info("--- GetYjxPro: {}", text);
    return text;
}

bool TamselBusiSDKStub::IsVidadeOpen() {
    return DebugVidadeSwitch;
}
OptText TamselBusiSDKStub::GetVidadeAmount() {
    return DebugVidadeAmount;
}
void TamselBusiSDKStub::OpenVidade() {
    log::Info("{} 打开福卡页面: openVidade ", Tag);
    SimToast(kVidadePageToast);
}

// Building the message as a JSON tree escapes quotes in `text`, so a toast may hold any UTF-8
// wording.
void TamselBusiSDKStub::SimToast(std::string_view text) {
    // The SDK's own message, so the game shows it the way it shows every SDK toast.
    nlohmann::json message = {{"action", "toast"}, {"jsonData", {{"msg", std::string(text)}}}};
    SimSendCallback(message.dump());
}
void TamselBusiSDKStub::ShowVidadeView() {
    log::Info("{} 调用福卡浮层: showVidadeView ", Tag);
}
bool TamselBusiSDKStub::IsOptimizePopupOpen() {
    return DebugOptimizeOpen;
}

std::string TamselBusiSDKStub::GetLuckyWithdrawList() {
    return std::string(stub_samples::JSON_LUCKWITHDRAW_CONFIG);
}

// This overload just logs the id: it sends no lucky_result, credits nothing and leaves the pending
// draw of the other LuckDraw alone.
void TamselBusiSDKStub::LuckDraw(std::int64_t id) {
    log::Info("LuckDraw->ID: {}", id);
}

// The reported score is logged and does not feed DebugLuckyScore, which moves with won levels.
void TamselBusiSDKStub::OnScore(int score) {
    log::Info("{} SDK上报分数: {}", TAG, score);
}

std::int64_t TamselBusiSDKStub::GetTimeStampMilliSec(int offsetSec) {
    // The offset is widened before the multiplication: 30 days are 2,592,000 seconds, and their
    // 2,592,000,000 milliseconds would overflow a 32-bit int. A negative offset gives a time in
    // the past.
    return sdk_time::NowUnixMilliseconds() + static_cast<std::int64_t>(offsetSec) * 1000;
}

}  // namespace bb
