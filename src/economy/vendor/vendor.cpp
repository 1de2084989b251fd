/*
 * Turns the business SDK's JSON messages into calls on the game's handlers, and passes the game's
 * questions and requests on to the SDK. Init hooks the SDK's static callbacks to the singleton; a
 * business message then enters at OnGetSDKData, which checks the switch, the shape and the syntax
 * before it picks a branch by action. Requests such as GetRedPacketConfig, WXBind and LuckyDraw
 * return nothing themselves: their answers come back as messages and meet the handler registered
 * for them. The bind and draw slots are emptied by their answer, while the others stay until
 * replaced. The balance is held as the last good reading and mirrored into the player record.
 */
#include "economy/vendor/vendor.h"

#include <nlohmann/json.hpp>

#include "framework/core/event_bus.h"
#include "framework/core/events.h"
#include "framework/services/sound_man.h"
#include "framework/ui/ui_man.h"
#include "platform/device/reachability/reachability.h"
#include "platform/log/log.h"
#include "platform/money/money.h"
#include "platform/net/image/image_download.h"
#include "platform/storage/prefs.h"
#include "platform/text/format/format.h"
#include "player/user_man.h"
#include "sdk/ad/tamsel_ad_sdk.h"
#include "sdk/bridge/log.h"
#include "sdk/bridge/message_guard.h"
#include "sdk/busi/tamsel_busi_sdk.h"
#include "sdk/core/tamsel_sdk.h"
#include "sdk/json/json_parser.h"

namespace bb {
namespace {

using Busi = TamselBusiSDK;

// Hands out a reference to one function-local static, so what SetToastPresenter assigns is what
// OnRedPacketConfigMessage later calls. It starts empty, which leaves the toast to the UI manager.
Vendor::TextHandler& ToastPresenter() {
    static Vendor::TextHandler presenter;
    return presenter;
}

// The text of a JSON value as the SDK's keys are read: a string as it is, other values in
// their JSON form.
std::string TextOf(const nlohmann::json& j) {
    // A number and its string form come out alike: 0 and "0" both give "0", which lets callers
    // compare a code with "0" whichever way it was sent.
    if (j.is_string())
        return j.get<std::string>();
    // Without this case a null would be dumped as the four letters "null" and could end up in a
    // toast.
    if (j.is_null())
        return "";
    // The replace mode swaps invalid UTF-8 for a replacement character; the default mode would
    // throw.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

const char* RedPacketTypeName(RedPacketType type) {
    switch (type) {
        case RedPacketType::Unknown:
            return "Unknown";
        case RedPacketType::Combine:
            return "Combine";
        case RedPacketType::Float:
            return "Float";
        case RedPacketType::Crab:
            return "Crab";
        case RedPacketType::New:
            return "New";
        case RedPacketType::HuanChong:
            return "HuanChong";
    }
    // Reached by values outside the enum, for example 5, which gives "5". The buffer is per thread
    // and reused, so the returned pointer holds only until the next such call on the same thread;
    // copy the text to keep it. The named cases return literals, which have no such limit.
    static thread_local std::string digits;
    digits = std::to_string(static_cast<std::int32_t>(type));
    return digits.c_str();
}

const char* TraceEventName(TraceEvent event) {
    switch (event) {
        case TraceEvent::Redpacket_combine:
            return "redpacket_combine";
        case TraceEvent::Redpacket_target:
            return "redpacket_target";
        case TraceEvent::Redpacket_lucky:
            return "redpacket_lucky";
        case TraceEvent::Props_pop:
            return "props_pop";
        case TraceEvent::Click_icon:
            return "click_icon";
        case TraceEvent::Withdraw_page:
            return "withdraw_page";
        case TraceEvent::Redpacket_get_noads:
            return "redpacket_get_noads";
        case TraceEvent::Redpacket_get_ads:
            return "redpacket_get_ads";
        case TraceEvent::Target_finish:
            return "target_finish";
        case TraceEvent::red_float_show:
            return "red_float_show";
    }
    return "unknown";
}

Vendor::Vendor() = default;

void Vendor::SetToastPresenter(TextHandler presenter) {
    ToastPresenter() = std::move(presenter);
}

void Vendor::Init() {
    // Each lambda looks the instance up when it fires and captures nothing. Calling Init again
    // just assigns the same callbacks once more.
    Busi::OnBusinessCallback = [](const std::string& json) {
        Vendor::Instance().OnGetSDKData(json);
    };
    TamselAdSDK::OnInterstitialClosed = [] { Vendor::Instance().OnInterstitialClosed(); };
    TamselAdSDK::OnFullVideoCallback = [](bool ok) { Vendor::Instance().OnFullVideoResult(ok); };
    TamselAdSDK::OnRewardVideoCallback = [](bool ok) {
        Vendor::Instance().OnRewardVideoResult(ok);
    };
    // Until this has run the id is 0, and GetRedPacketConfig sends nothing because it wants an id
    // above 0.
    _sourceIdCombine = Busi::GetStaticInt(K_REWARD_ID_COMBINE);
    // The popups' balance texts read the player record's balance: it follows the SDK's.
    UpdateUserMoney();
}

// ---- messages

void Vendor::OnGetSDKData(const std::string& json) {
    // Asked for each message, not once at start, so messages stop or resume as soon as the SDK's
    // answer changes.
    if (!Busi::IsBusinessOpen()) {
        log::Info("[Vendor] <color=orange>商业化开关关闭, 停止业务逻辑. </color>");
        return;
    }
    // The message is echoed, but never more than a screenful of it.
    log::Info("[Vendor] GetJSON: " + ShortForLog(json) + " </color>");
    // A returned text is the reason for refusal. This runs ahead of the parser, so a refused
    // message is never built into a tree.
    if (auto why = CheckMessageShape(json)) {
        log::Error("[Vendor] <color=red>JSON 解析失败!! </color> ({})", *why);
        return;
    }
    // Parsed here rather than through JsonParser so that a failure is this one line, with the
    // reader's reason appended.
    std::optional<nlohmann::json> tree;
    // The library throws on malformed text; caught here, the exception does not travel up into the
    // SDK's callback.
    try {
        tree = nlohmann::json::parse(json);
    } catch (const std::exception& e) {
        log::Error("[Vendor] <color=red>JSON 解析失败!! </color> ({})", e.what());
        return;
    }
    // Valid JSON need not be an object: [] or 5 parses well but has no keys to dispatch on.
    if (!tree->is_object()) {
        log::Error("[Vendor] <color=red>JSON 解析失败!! </color> (not an object)");
        return;
    }
    std::string action;
    // Without the key the action stays empty, matches no branch below and the message ends after
    // its log line.
    if (auto it = tree->find("action"); it != tree->end())
        action = TextOf(*it);
    std::optional<std::string> payload;
    if (auto it = tree->find("jsonData"); it != tree->end()) {
        // The value is turned back into compact JSON text for the record parsers. An object gives
        // {"code":0}, a string keeps its quotes and escapes, and a null gives the text null; only
        // a missing key leaves the payload unset.
        payload = it->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    log::Info("[Vendor] 读取ACTION: " + action + " </color>");
    const std::string text = payload.value_or("");

    if (action == "redpacket_config") {
        OnRedPacketConfigMessage(payload);
    } else if (action == "redpacket_got") {
        // The handler runs only for a payload that parsed; otherwise the answer goes no further
        // from here.
        if (auto data = RedPacketRewardData::Parse(text); data && onGetRedPacketReward) {
            onGetRedPacketReward(*data);
        }
    } else if (action == "wxbind") {
        // One-shot: the slot is emptied by every "wxbind", before the handler runs, so a
        // handler that registers again keeps its new registration.
        WXBindHandler handler = std::move(onWXBindHandle);
        // A moved-from std::function has an unspecified state, so the slot is cleared explicitly.
        onWXBindHandle = nullptr;
        std::optional<nlohmann::json> result = JsonParser::ToObject(text);
        // An answer without a code is not passed on, though it has used up the registration. With
        // one, only code 0 counts as success, and a missing msg becomes an empty text.
        if (result && result->is_object() && result->contains("code") && handler) {
            std::string msg = result->contains("msg") ? TextOf((*result)["msg"]) : "";
            handler(TextOf((*result)["code"]) == "0", msg);
        }
    } else if (action == "toast") {
        log::Info("[Vendor] toast: " + ShortForLog(text));
        std::optional<nlohmann::json> toast = JsonParser::ToObject(text);
        if (toast && toast->is_object() && toast->contains("msg") && onToastHandle) {
            onToastHandle(TextOf((*toast)["msg"]));
        }
    } else if (action == "withdraw_redot") {
        if (auto data = RedotData::Parse(text); data && onWithdrawReddotHandle) {
            onWithdrawReddotHandle(data->isShow);
        }
    } else if (action == "play_sound") {
        if (auto data = PlaySoundData::Parse(text)) {
            // One flag drives both music and sound effects, so the SDK cannot set them apart
            // through this message.
            SoundMan::Instance().SetMusicEnabled(data->enabled);
            SoundMan::Instance().SetSoundEnabled(data->enabled);
        }
    } else if (action == "sync_amount") {
        UpdateUserMoney();
    } else if (action == "synthetic_count") {
        UpdateUserFlower();
    } else if (action == "lucky_result") {
        OnLuckyResultMessage(text);
    }
}

// Sends a good offer to the registered handler and shows the SDK's text for a failed one. A good
// offer with no handler is dropped, and a failure with an empty msg shows nothing.
void Vendor::OnRedPacketConfigMessage(const std::optional<std::string>& payload) {
    const std::string text = payload.value_or("");
    log::Info("[Vendor] OnGetRedPacketConfigData: " + ShortForLog(text));
    std::optional<RedPacketData> data = RedPacketData::Parse(text);
    if (!data)
        return;
    if (data->Success()) {
        if (onGetRedPacketConfig) {
            // The offer is moved out of the parsed record into shared ownership, so data->config
            // must not be read after this.
            onGetRedPacketConfig(std::make_shared<RedPacketConfig>(std::move(data->config)));
        }
    } else if (!data->msg.empty()) {
        // The first one available takes the text: the presenter, then a UI manager that already
        // exists, then the log.
        if (ToastPresenter()) {
            ToastPresenter()(data->msg);
        } else if (UIMan* ui = UIMan::Existing()) {
            ui->Toast(data->msg);
        } else {
            log::Info("[Vendor] toast (no UI): " + data->msg);
        }
    }
}

// ---- forwarded switches, counters and texts

bool Vendor::IsBusinessOpen() const {
    // Here and in the forwarding getters below the SDK is asked on every call and nothing is
    // cached, so two calls in a row may differ.
    return Busi::IsBusinessOpen();
}
bool Vendor::HasWithdraw() const {
    return Busi::HasWithdraw();
}
bool Vendor::IsWXBind() const {
    return Busi::IsWXBind();
}
int Vendor::FirstWithdraw() const {
    return Busi::GetFirstWithdraw();
}
std::string Vendor::FirstWithdrawPrice() const {
    return Busi::GetFirstWithdrawPrice();
}
int Vendor::WithdrawSecondLimit() const {
    return Busi::GetWithdrawSecondLimit();
}
int Vendor::SUCCCount() const {
    return Busi::GetSUCCCount();
}
bool Vendor::IsOpenWithdrawTip() const {
    return Busi::GetOWTip();
}
int Vendor::Withdraw3Limit() const {
    return Busi::GetWithdraw3Limit();
}
bool Vendor::HasWithdraw3() const {
    return Busi::HasWithdraw3();
}
bool Vendor::HideGuidMoney() const {
    return Busi::HideGuideMoney();
}
bool Vendor::IsShowLevelInfo() const {
    return !Busi::GetOScore();
}
bool Vendor::IsLuckyDrawEnable() const {
    return Busi::IsLuckyDrawEnable();
}
int Vendor::GetScore() const {
    return Busi::GetScore();
}
int Vendor::GetNextDrawScore() const {
    return Busi::GetNextDrawScore();
}
std::string Vendor::GetLuckyData() const {
    return Busi::GetLuckyData();
}
bool Vendor::HasLuckyDraw() const {
    return !Busi::GetLuckyData().empty();
}
bool Vendor::IsFlowerEnabled() const {
    return Busi::GetMoreWd();
}
int Vendor::GetUserFlowerNum() const {
    return Busi::Get2048Count();
}
void Vendor::ReportFlower() {
    Busi::Report2048();
}
bool Vendor::IsVidadeOpen() const {
    return Busi::IsVidadeOpen();
}
std::string Vendor::VidadeAmount() const {
    return Busi::GetVidadeAmount();
}
void Vendor::OpenVidade() {
    Busi::OpenVidade();
}
void Vendor::ShowVidadeView() {
    Busi::ShowVidadeView();
}
bool Vendor::IsOptimizePopupOpen() const {
    return Busi::IsOptimizePopupOpen();
}
void Vendor::OpenWithdraw() {
    Busi::OpenWithdraw();
}
void Vendor::PlayVoice(int source) {
    Busi::PlayVoice(source);
}
void Vendor::WXUnbind() {
    Busi::WXUnbind();
}
std::string Vendor::GetWXUserIcon() const {
    return Busi::GetUserIcon();
}
void Vendor::OpenTermsURL() {
    Busi::OpenUserService();
}
void Vendor::OpenPrivacyURL() {
    Busi::OpenPrivacy();
}
void Vendor::OpenFeedbackURL() {
    Busi::OpenFeedback();
}
void Vendor::GetRedPacketReward(const std::string& id, bool playVideo) {
    // What the claim asks for, so that the log tells a plain claim from a video one.
    log::Info("[Vendor] GetRedPacketReward: {} playVideo={}", id, playVideo);
    // Only places the claim. The answer comes as a "redpacket_got" message through OnGetSDKData,
    // and nothing here ties it to this id.
    Busi::GetRedPacketReward(id, playVideo);
}

std::optional<GUIInfoData> Vendor::GetGuideTextData() const {
    std::optional<std::string> text = Busi::GetGuideText();
    if (!text)
        return std::nullopt;
    // None can mean that the SDK had no text or that the text did not parse; the caller cannot
    // tell which.
    return GUIInfoData::Parse(*text);
}

// ---- game-side rules

bool Vendor::NetworkEnabled() const {
    return reachability::IsInternetReachable();
}

bool Vendor::IsUserReachLevelLimit() const {
    // With the limit at 28 this is true from level 28 on: 28 > 27 holds, 27 > 27 does not.
    return UserMan::Instance().GetUserData().userLevel > USER_LEVEL_LIMIT - 1;
}

bool Vendor::HasShownWithdrawClaimPop() const {
    // A flag that was never stored reads as 0, so the popup counts as not shown.
    return storage::Prefs::Instance().GetInt(K_SHOWN_WITHDRAW_CALIM, 0) == 1;
}

void Vendor::SetHasShownWithdrawClaimPop(bool shown) {
    storage::Prefs& prefs = storage::Prefs::Instance();
    prefs.SetInt(K_SHOWN_WITHDRAW_CALIM, shown ? 1 : 0);
    prefs.Flush();
}

std::int64_t Vendor::ServerTimeStamp() const {
    return TamselSDK::GetServerTimeStamp();
}

DateTime Vendor::ServerTimeDate() const {
    // A backend without server time (iOS answers 0) reads as the local clock, not as 1970.
    return TamselSDK::GetServerTime();
}

std::optional<WXUserInfo> Vendor::GetWxUserInfo() const {
    if (!IsWXBind())
        return std::nullopt;
    return TamselSDK::GetWXUserInfo();
}

void Vendor::GetUserMoney(MoneyHandler handler) {
    // The handler stays registered after this call and runs again on each later good reading, such
    // as after "sync_amount". What it captures must live until it is replaced.
    onUserMoneyChanged = std::move(handler);
    // With a readable balance the new handler runs before this returns; with a refused one it
    // first hears of the next good reading.
    UpdateUserMoney();
}

void Vendor::UpdateUserMoney() {
    const std::string text = Busi::GetUserMoneyString();
    const money::Read read = money::ParseYuan(text);
    if (!read.fen) {
        log::Warning("[Vendor] balance \"{}\" refused ({}): {} kept", ShortForLog(text, 80),
                     read.why, money::FormatFen(_userMoney));
        // Leaving before any store keeps this hub, the player record and the handler on the same
        // old balance.
        return;
    }
    // Both copies are updated before the handler runs, so a handler that reads either one sees the
    // amount it was given.
    _userMoney = *read.fen;
    UserMan::Instance().SetUserMoney(_userMoney);
    if (onUserMoneyChanged)
        onUserMoneyChanged(_userMoney);
}

void Vendor::UpdateUserFlower() {
    GEvent::Send(Events::UpdateFlower, Busi::Get2048Count());
}

float Vendor::GetFlowerPro() const {
    std::string text = Busi::GetYjxPro();
    // The two fallbacks differ: an empty text counts as 0.02, while a text that is no decimal
    // number gives 0.
    if (text.empty())
        text = "0.02";
    std::optional<double> value = ParseDecimal(text);
    return value ? static_cast<float>(*value) : 0.0f;
}

void Vendor::GetRedPacketConfig(RedPacketType type) {
    log::Info("----GetRedPacketConfig-----");
    // The set starts with Combine alone, so with it a Crab request ends here even though
    // GetSourceId has a case for Crab.
    if (_enabledRedPackets.count(type) == 0)
        return;
    int sourceId = GetSourceId(type);
    log::Info("--- 可请求的红包类型: {}    sourceId: {}", RedPacketTypeName(type), sourceId);
    // Stops both the -1 of a type without a source and an id still at 0.
    if (sourceId > 0)
        Busi::GetRedPacketConfig(sourceId);
}

int Vendor::GetSourceId(RedPacketType type) const {
    switch (type) {
        case RedPacketType::Crab:
            return _sourceIdCrab;
        case RedPacketType::Combine:
            return _sourceIdCombine;
        default:
            return -1;
    }
}

RedPacketType Vendor::GetSourceType(int realSourceId) const {
    // The ids are compared in a fixed order, so if two were equal the earlier type would win. An
    // id that matches none gives Unknown.
    if (realSourceId == _sourceIdCombine)
        return RedPacketType::Combine;
    if (realSourceId == _sourceIdFloat)
        return RedPacketType::Float;
    if (realSourceId == _sourceIdCrab)
        return RedPacketType::Crab;
    if (realSourceId == _sourceIdNew)
        return RedPacketType::New;
    return RedPacketType::Unknown;
}

void Vendor::SetGetRedpacketConfigHandle(RedPacketConfigHandler handler) {
    // For this and the next three setters an empty handler unregisters: the dispatch tests the
    // slot before calling it.
    onGetRedPacketConfig = std::move(handler);
}
void Vendor::SetGetRedPacketRewardHandle(RedPacketRewardHandler handler) {
    onGetRedPacketReward = std::move(handler);
}
void Vendor::SetToastCallback(TextHandler handler) {
    onToastHandle = std::move(handler);
}
void Vendor::SetWithdrawRedotHandle(BoolHandler handler) {
    onWithdrawReddotHandle = std::move(handler);
}

void Vendor::WXBind(WXBindHandler handler) {
    // Stored before the request goes out, so an answer that arrives during the call already finds
    // it. A second bind before the answer replaces the first handler, which then never runs.
    onWXBindHandle = std::move(handler);
    Busi::WXBind();
}

// Ends the draw that LuckyDraw started. Once a handler is waiting it is called whatever the answer
// holds: the amount when the record parses, reports success and carries a readable value, and none
// in the other cases.
void Vendor::OnLuckyResultMessage(const std::string& payload) {
    if (!onLuckydrawHandler) {
        log::Warning("[Vendor] lucky_result without a draw request, dropped");
        return;
    }
    std::optional<LuckydrawResult> data = GameLuckdrawResult::Parse(payload);
    std::optional<money::Fen> won;
    // An unreadable answer was logged by its parse; it fails the draw too.
    if (!data) {
    } else if (!data->Success()) {
        log::Warning("[Vendor] lucky_result code \"{}\": the draw failed",
                     ShortForLog(data->code, 40));
    } else {
        const money::Read read = money::ParseYuan(data->rewardValue);
        if (!read.fen)
            log::Warning("[Vendor] lucky_result value \"{}\" refused ({}): the draw failed",
                         ShortForLog(data->rewardValue, 80), read.why);
        won = read.fen;
    }
    // One answer per request: a second one finds no handler.
    DrawHandler handler = std::move(onLuckydrawHandler);
    // Emptied before the call, so a handler that starts another draw from inside keeps its new
    // registration.
    onLuckydrawHandler = nullptr;
    handler(won);
}

void Vendor::LuckyDraw(DrawHandler handler) {
    // Registered ahead of the request, since OnLuckyResultMessage drops an answer that finds no
    // handler.
    onLuckydrawHandler = std::move(handler);
    Busi::LuckyDraw();
}

// The handler does not run in every case. With no account bound it gets null at once; with an
// account but no address, or after a failed download, it is not called; only a decoded picture
// reaches it otherwise. Callers should not wait on it to finish their own work.
void Vendor::LoadUserIcon(IconHandler handler) {
    if (!IsWXBind()) {
        if (handler)
            handler(nullptr);
        return;
    }
    std::string url = Busi::GetUserIcon();
    if (url.empty())
        return;
    net::HttpLimits limits;
    // By default 2 * 1024 * 1024 = 2097152 bytes and 10 seconds, unless SetIconLimits changed
    // them.
    limits.maxBodyBytes = _iconLimits.maxBytes;
    limits.timeout = std::chrono::milliseconds(_iconLimits.timeoutMs);
    // A failed download calls no handler: the view keeps its default picture.
    net::DownloadImage(
        url,
        [handler = std::move(handler), url](std::shared_ptr<Bitmap> image,
                                            const std::string& error) {
            // The callback owns its copies of the handler and the address and does not capture the
            // hub, so it relies on no hub state when the download ends.
            if (!image) {
                log::Warning("[Vendor] avatar download failed ({}): {}", ShortForLog(url, 200),
                             error);
                return;
            }
            if (handler)
                handler(std::move(image));
        },
        limits);
}

}  // namespace bb
