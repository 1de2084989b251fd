#include "sdk/stub/busi_stub.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/install/asset_root.h"
#include "platform/log/log.h"
#include "platform/net/url.h"
#include "platform/random/random.h"
#include "sdk/bridge/log.h"
#include "sdk/bridge/receivers.h"
#include "sdk/bridge/sdk_time.h"
#include "sdk/bridge/sdk_urls.h"
#include "sdk/stub/stub_samples.h"

namespace bb {
namespace {

using S = TamselBusiSDKStub;
using SettingRef = std::variant<bool*, int*, float*, std::string*, std::optional<std::string>*>;

struct Setting {
    std::string_view name;
    SettingRef ref;
};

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
    float amount = 0;
};

std::vector<ClaimAnswer>& HeldAnswers() {
    static std::vector<ClaimAnswer> held;
    return held;
}

// Sends the answer, then credits the balance and reports it as the SDK does after a claim.
void DeliverClaimAnswer(const ClaimAnswer& answer) {
    TamselBusiSDKStub::SimSendCallback(answer.message);
    if (!(answer.amount > 0))
        return;
    double balance = 0;
    const std::string& text = TamselBusiSDKStub::DebugUserMoney;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), balance);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(balance))
        balance = 0;
    // Cents, so that the balance text stays a plain two-decimal amount.
    const long long cents = std::llround(std::clamp(balance + answer.amount, 0.0, 1e12) * 100.0);
    TamselBusiSDKStub::DebugUserMoney = fmt::format("{}.{:02d}", cents / 100, cents % 100);
    TamselBusiSDKStub::SimSendCallback(R"({"action":"sync_amount","jsonData":""})");
}

std::uint64_t& OfferSerial() {
    static std::uint64_t serial = 0;
    return serial;
}

// Delivers the claim answers held back, oldest first.
void ReleaseHeldAnswers() {
    std::vector<ClaimAnswer> held = std::move(HeldAnswers());
    HeldAnswers().clear();
    for (const ClaimAnswer& answer : held)
        DeliverClaimAnswer(answer);
}

const Setting* FindSetting(std::string_view name) {
    for (const Setting& s : Settings()) {
        if (s.name == name)
            return &s;
    }
    return nullptr;
}

std::optional<bool> ParseBool(std::string_view v) {
    if (v == "true" || v == "True" || v == "1")
        return true;
    if (v == "false" || v == "False" || v == "0")
        return false;
    return std::nullopt;
}

template <class T>
std::optional<T> ParseNumber(std::string_view v) {
    T value{};
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    if (ec != std::errc() || end != v.data() + v.size())
        return std::nullopt;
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

bool TamselBusiSDKStub::SetSetting(std::string_view name, std::string_view value) {
    const Setting* setting = FindSetting(name);
    if (setting == nullptr)
        return false;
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
    if (!DebugHoldRedPacketAnswer && !HeldAnswers().empty())
        ReleaseHeldAnswers();
    return true;
}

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

std::string TamselBusiSDKStub::SimRedPacketRewardMessage() {
    return fmt::format(
        R"({{"action":"redpacket_got", "jsonData":{{"code":"0", "msg": "领取成功","amount":{}, "realSource":{}, "huanChongStatus":{}}}}})",
        FloatText(simMoneyNum), simSourceId, simHasHuanchong ? "true" : "false");
}

std::string TamselBusiSDKStub::SimRedPacketConfigMessage(int sourceId) {
    const int cents = random::Range(50, 301);
    return fmt::format(
        R"({{"action":"redpacket_config","jsonData":{{"code":"0","msg":"","config":{{"configId":"stub-offer-{}","value":{}.{:02d},"antiMode":false,"level":0,"huanChongStatus":false,"source":{},"realSource":{},"showRedUI":true,"hasExtraRewardv2":true}}}}}})",
        ++OfferSerial(), cents / 100, cents % 100, sourceId, sourceId);
}

std::size_t TamselBusiSDKStub::HeldAnswerCount() {
    return HeldAnswers().size();
}

std::string TamselBusiSDKStub::SimLuckyResultMessage(const std::string& rewardValue) {
    nlohmann::json message = {{"action", "lucky_result"},
                              {"jsonData",
                               {{"code", "0"},
                                {"msg", "恭喜中奖"},
                                {"rewardId", 8},
                                {"rewardType", 1},
                                {"rewardValue", rewardValue}}}};
    return message.dump();
}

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
    return DebugDailySUCCount;
}

void TamselBusiSDKStub::GetRedPacketConfig(int sourceId) {
    Log::D("请求红包配置: {}", sourceId);
    if (DebugSimOffer)
        SimSendCallback(SimRedPacketConfigMessage(sourceId));
}

void TamselBusiSDKStub::GetRedPacketReward(const std::string&, bool) {
    ClaimAnswer answer{SimRedPacketRewardMessage(), simMoneyNum};
    if (DebugHoldRedPacketAnswer) {
        log::Info("{} holding the red packet answer back", TAG);
        HeldAnswers().push_back(std::move(answer));
        return;
    }
    DeliverClaimAnswer(answer);
}

void TamselBusiSDKStub::OpenWithdraw() {
    log::Info("[BusiStub] SDK打开提现页面");
    SimToast(kWithdrawPageToast);
}
void TamselBusiSDKStub::GetLuckyDrawConfig() {}
OptText TamselBusiSDKStub::GetGuideText() {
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
}

void TamselBusiSDKStub::WXUnbind() {
    log::Info("<color=#88ff00>--- 注销微信 ---</color>");
    DebugWXBind = false;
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

void TamselBusiSDKStub::Report2048() {
    log::Info("=== Report2048 ===");
    ++DebugFlowerCount;
}

void TamselBusiSDKStub::LuckDraw() {
    log::Info("{} 抽奖: luckDraw", Tag);
    if (DebugLuckyResult.empty())
        return;
    // The draw is used up, as the SDK's would be; the answer may open the next one.
    DebugLuckyData = "";
    SimSendCallback(SimLuckyResultMessage(DebugLuckyResult));
}
bool TamselBusiSDKStub::HasDelete3() {
    return DebugHideNewMoneyGuide;
}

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

void TamselBusiSDKStub::LuckDraw(std::int64_t id) {
    log::Info("LuckDraw->ID: {}", id);
}

void TamselBusiSDKStub::OnScore(int score) {
    log::Info("{} SDK上报分数: {}", TAG, score);
}

std::int64_t TamselBusiSDKStub::GetTimeStampMilliSec(int offsetSec) {
    return sdk_time::NowUnixMilliseconds() + static_cast<std::int64_t>(offsetSec) * 1000;
}

}  // namespace bb
