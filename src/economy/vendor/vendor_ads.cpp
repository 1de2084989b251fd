// The rules hub's ad relays and analytics helpers.
#include "economy/vendor/vendor.h"
#include "sdk/ad/tamsel_ad_sdk.h"
#include "sdk/bridge/log.h"
#include "sdk/core/tamsel_sdk.h"

namespace bb {
namespace {

const char* TrueFalse(bool b) {
    return b ? "True" : "False";
}

}  // namespace

// ---- ads

void Vendor::ShowRewardVideo(const std::string& source, BoolHandler handler) {
    // One slot holds the reward handler, so a second request replaces the first one's handler, and
    // the next result goes to the newest.
    TamselAdSDK::ShowRV(source);
    onRewardVideoCallBack = std::move(handler);
}

void Vendor::ShowFullVideo(const std::string& source, BoolHandler handler) {
    // Stored ahead of the SDK call, so a result delivered during that call already finds this
    // request's handler.
    onFullVideoCallBack = std::move(handler);
    TamselAdSDK::ShowFullVideo(source);
}

void Vendor::ShowInterstitial(const std::string& source, VoidHandler handler) {
    // Same order as the full video: the slot is filled first, so a close reported from inside the
    // SDK call reaches this handler.
    onInterstitialCallBack = std::move(handler);
    TamselAdSDK::ShowInterstitial(source);
}

void Vendor::ShowBanner(const std::string& source) {
    TamselAdSDK::ShowBanner(source);
}
void Vendor::HideBanner() {
    TamselAdSDK::HideBanner("");
}

void Vendor::OnRewardVideoResult(bool success) {
    Log::D("--- 激励视频结果: {} ---", TrueFalse(success));
    // Calling an empty std::function throws, so the check lets callers pass no handler. The slot
    // is not cleared after the call; the handler stays until the next ShowRewardVideo replaces it.
    if (onRewardVideoCallBack)
        onRewardVideoCallBack(success);
}

void Vendor::OnFullVideoResult(bool success) {
    Log::D("--- 全品广告结果: {} ---", TrueFalse(success));
    if (onFullVideoCallBack)
        onFullVideoCallBack(success);
}

void Vendor::OnInterstitialClosed() {
    Log::D("--- 插屏广告已关闭 ---");
    if (onInterstitialCallBack)
        onInterstitialCallBack();
}

// ---- analytics

void Vendor::SendTrace(TraceEvent event, int value, bool onlyWhileBusinessOpen) {
    // A gated event raised while the business is closed is dropped, not queued for later.
    // Click_icon, Withdraw_page and Target_finish are gated; the other events go out regardless of
    // the switch.
    if (onlyWhileBusinessOpen && !IsBusinessOpen())
        return;
    TraceData data = TraceData::object();
    // The payload is an object with this single key, so OnRedpacketTargetTraceEvent sends
    // {"value": 2}.
    data["value"] = value;
    TamselSDK::TraceEvent(TraceEventName(event), data);
}

void Vendor::OnRedpacketCombineTraceEvent(int value) {
    SendTrace(TraceEvent::Redpacket_combine, value, false);
}
void Vendor::OnRedpacketTargetTraceEvent() {
    SendTrace(TraceEvent::Redpacket_target, 2, false);
}
void Vendor::OnRedpacketLuckyTraceEvent() {
    SendTrace(TraceEvent::Redpacket_lucky, 2, false);
}
void Vendor::OnPropsPopTraceEvent(int value) {
    SendTrace(TraceEvent::Props_pop, value, false);
}
void Vendor::OnClickIconTraceEvent(int value) {
    SendTrace(TraceEvent::Click_icon, value, true);
}
void Vendor::OnWithdrawPageEvent(int value) {
    SendTrace(TraceEvent::Withdraw_page, value, true);
}
void Vendor::OnRedpacketGetNoadsEvent() {
    SendTrace(TraceEvent::Redpacket_get_noads, 1, false);
}
void Vendor::OnRedpacketGetAdsEvent() {
    SendTrace(TraceEvent::Redpacket_get_ads, 1, false);
}
void Vendor::OnTargetFinishEvent(int value) {
    SendTrace(TraceEvent::Target_finish, value, true);
}
void Vendor::OnRedFloatShowEvent() {
    SendTrace(TraceEvent::red_float_show, 1, false);
}

}  // namespace bb
