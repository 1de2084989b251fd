/*
 * Forwards business operations to whichever backend Wrapper picks at that moment, so a change made
 * with UseWrapper takes effect on the next call. Queries run through Ask, which supplies a default
 * when there is no backend; commands run through Tell, which then does nothing. Text answers also
 * pass through TextOr, so callers get a plain string even when the backend has no text;
 * GetGuideText is the exception. No backend answer is cached here: the only state is the override
 * pointer and the callback handler.
 */
#include "sdk/busi/tamsel_busi_sdk.h"

#include "platform/log/log.h"
#include "platform/text/format/format.h"
#include "sdk/bridge/backend.h"
#include "sdk/bridge/log.h"
#include "sdk/bridge/sdk_urls.h"
#include "sdk/ios/ios_backends.h"
#include "sdk/stub/busi_stub.h"
#ifdef BB_SDK_ANDROID
#include "sdk/android/android_backends.h"
#endif

namespace bb {
namespace {

// The backend's answer, or `fallback` without a backend.
template <class R, class F>
R Ask(R fallback, F&& call) {
    // R is deduced from the fallback alone, so its type fixes the return type: Ask(3, ...) gives
    // an int. The fallback stands in for a missing backend only; a backend's own 0 or false comes
    // back untouched.
    IBusiSdkWrapper* w = TamselBusiSDK::Wrapper();
    return w != nullptr ? call(*w) : fallback;
}

template <class F>
void Tell(F&& call) {
    // The call runs before Tell returns, which is why callers' lambdas may capture their arguments
    // by reference. Without a backend the command is dropped, not queued for later.
    if (IBusiSdkWrapper* w = TamselBusiSDK::Wrapper())
        call(*w);
}

std::string TextOr(const OptText& text, const char* fallback) {
    // Only an absent text is replaced. A present but empty one stays empty, so GetYjxPro can still
    // return "" instead of "0.02".
    return text.has_value() ? *text : std::string(fallback);
}

}  // namespace

// The bare pointer carries no length and owns nothing, so kFeedback must be zero-terminated and
// live as long as the program.
const char* const TamselBusiSDK::URL_FEEDBACK = sdk_urls::kFeedback.data();

IBusiSdkWrapper* TamselBusiSDK::Wrapper() {
    // Chosen afresh on each call and never stored. The Android class goes through a macro because
    // its header is included only under BB_SDK_ANDROID, so other builds cannot name it here.
    return ChooseWrapper<TamselBusiSDKStub, TamselBusiSDKiOS>(
        _override, BB_ANDROID_BACKEND(TamselBusiSDKAndroid));
}

void TamselBusiSDK::Init() {
    IBusiSdkWrapper* w = Wrapper();
    // A missing backend is logged and start-up goes on, since the other operations fall back to
    // their defaults. A backend set later through UseWrapper is not installed by that call.
    if (w == nullptr) {
        Log::D("<color=red>Install Busi Wrapper failed.</color>");
        return;
    }
    w->Install();
}

void TamselBusiSDK::OnSDKCallback(const std::string& json) {
    // Calling an empty std::function throws, hence the test. A message that arrives before the
    // handler is set is dropped, not kept.
    if (OnBusinessCallback)
        OnBusinessCallback(json);
}

bool TamselBusiSDK::IsBusinessOpen() {
    return Ask(false, [](IBusiSdkWrapper& w) { return w.IsBusinessOpen(); });
}

float TamselBusiSDK::GetUserMoney() {
    // The backend supplies the amount as text, so it is parsed here; "0.00" gives 0.0f. A float
    // keeps about seven digits, so "123456.78" becomes 123456.78125; use GetUserMoneyString where
    // the exact text matters.
    std::optional<double> value = ParseDecimal(GetUserMoneyString());
    return value ? static_cast<float>(*value) : 0.0f;
}

std::string TamselBusiSDK::GetUserMoneyString() {
    return Ask(std::string(), [](IBusiSdkWrapper& w) { return TextOr(w.GetUserMoney(), ""); });
}

void TamselBusiSDK::GetRedPacketConfig(int sourceId) {
    log::Info("<color=orange>--------- GetRedPacketConfig: {}</color>", sourceId);
    Tell([&](IBusiSdkWrapper& w) { w.GetRedPacketConfig(sourceId); });
}

void TamselBusiSDK::GetRedPacketReward(const std::string& id, bool playVideo) {
    Tell([&](IBusiSdkWrapper& w) { w.GetRedPacketReward(id, playVideo); });
}

bool TamselBusiSDK::HasWithdraw() {
    return Ask(false, [](IBusiSdkWrapper& w) { return w.HasWithdraw(); });
}
bool TamselBusiSDK::IsWXBind() {
    return Ask(false, [](IBusiSdkWrapper& w) { return w.IsWXBind(); });
}
void TamselBusiSDK::WXBind() {
    Tell([](IBusiSdkWrapper& w) { w.WXBind(); });
}
void TamselBusiSDK::WXUnbind() {
    Tell([](IBusiSdkWrapper& w) { w.WXUnbind(); });
}
std::string TamselBusiSDK::GetUserIcon() {
    return Ask(std::string(), [](IBusiSdkWrapper& w) { return TextOr(w.GetUserIcon(), ""); });
}
std::optional<std::string> TamselBusiSDK::GetGuideText() {
    // TextOr is left out so that callers can tell no text from an empty one: without a backend the
    // result is nullopt, while the iOS backend answers a present empty string.
    return Ask(OptText(), [](IBusiSdkWrapper& w) { return w.GetGuideText(); });
}
int TamselBusiSDK::GetStaticInt(const std::string& key) {
    return Ask(0, [&](IBusiSdkWrapper& w) { return w.GetStaticInt(key); });
}
std::string TamselBusiSDK::GetStaticString(const std::string& key) {
    return Ask(std::string(),
               [&](IBusiSdkWrapper& w) { return TextOr(w.GetStaticString(key), ""); });
}
int TamselBusiSDK::GetWithdrawSecondLimit() {
    return Ask(0, [](IBusiSdkWrapper& w) { return w.GetWithdrawSecondLimit(); });
}
int TamselBusiSDK::GetSUCCCount() {
    return Ask(0, [](IBusiSdkWrapper& w) { return w.GetSUCCCount(); });
}
void TamselBusiSDK::OpenPrivacy() {
    Tell([](IBusiSdkWrapper& w) { w.OpenPrivacy(); });
}
void TamselBusiSDK::OpenUserService() {
    Tell([](IBusiSdkWrapper& w) { w.OpenUserService(); });
}
void TamselBusiSDK::OpenFeedback() {
    Tell([](IBusiSdkWrapper& w) { w.OpenFeedback(); });
}
int TamselBusiSDK::GetScore() {
    return Ask(0, [](IBusiSdkWrapper& w) { return w.GetScore(); });
}
int TamselBusiSDK::GetNextDrawScore() {
    return Ask(0, [](IBusiSdkWrapper& w) { return w.GetNextDrawScore(); });
}
std::string TamselBusiSDK::GetLuckyData() {
    return Ask(std::string(), [](IBusiSdkWrapper& w) { return TextOr(w.GetLuckyData(), ""); });
}
void TamselBusiSDK::OpenWithdraw() {
    Tell([](IBusiSdkWrapper& w) { w.OpenWithdraw(); });
}
std::string TamselBusiSDK::GetFirstWithdrawPrice() {
    return Ask(std::string(),
               [](IBusiSdkWrapper& w) { return TextOr(w.GetFirstWithdrawPrice(), ""); });
}
int TamselBusiSDK::GetFirstWithdraw() {
    // The 3 covers a missing backend only; the iOS backend answers 0, and that 0 is what callers
    // see.
    return Ask(3, [](IBusiSdkWrapper& w) { return w.GetFirstWithdraw(); });
}
bool TamselBusiSDK::GetOWTip() {
    return Ask(false, [](IBusiSdkWrapper& w) { return w.GetOWTip(); });
}
int TamselBusiSDK::GetWithdraw3Limit() {
    // As with GetFirstWithdraw, the non-zero default applies only when no backend exists; on iOS
    // the result is 0.
    return Ask(5, [](IBusiSdkWrapper& w) { return w.GetWithdraw3Limit(); });
}
bool TamselBusiSDK::HasWithdraw3() {
    return Ask(false, [](IBusiSdkWrapper& w) { return w.HasWithdraw3(); });
}
bool TamselBusiSDK::GetOScore() {
    return Ask(false, [](IBusiSdkWrapper& w) { return w.GetOScore(); });
}
void TamselBusiSDK::PlayVoice(int source) {
    Tell([&](IBusiSdkWrapper& w) { w.PlayVoice(source); });
}
bool TamselBusiSDK::IsLuckyDrawEnable() {
    return Ask(false, [](IBusiSdkWrapper& w) { return w.IsLuckyDrawEnable(); });
}
bool TamselBusiSDK::GetMoreWd() {
    return Ask(false, [](IBusiSdkWrapper& w) { return w.GetMoreWd(); });
}
int TamselBusiSDK::Get2048Count() {
    return Ask(0, [](IBusiSdkWrapper& w) { return w.Get2048Count(); });
}
void TamselBusiSDK::Report2048() {
    Tell([](IBusiSdkWrapper& w) { w.Report2048(); });
}
void TamselBusiSDK::LuckyDraw() {
    // The interface spells this operation LuckDraw, so a backend must override that name.
    Tell([](IBusiSdkWrapper& w) { w.LuckDraw(); });
}
bool TamselBusiSDK::HideGuideMoney() {
    // The answer comes from the backend's HasDelete3; the two names differ, so a search for
    // HideGuideMoney will not find the backend side.
    return Ask(false, [](IBusiSdkWrapper& w) { return w.HasDelete3(); });
}
std::string TamselBusiSDK::GetYjxPro() {
    // The default is written twice, first for no backend and then for a backend without a text.
    // Change both together.
    return Ask(std::string("0.02"),
               [](IBusiSdkWrapper& w) { return TextOr(w.GetYjxPro(), "0.02"); });
}
bool TamselBusiSDK::IsVidadeOpen() {
    return Ask(false, [](IBusiSdkWrapper& w) { return w.IsVidadeOpen(); });
}
std::string TamselBusiSDK::GetVidadeAmount() {
    return Ask(std::string(), [](IBusiSdkWrapper& w) { return TextOr(w.GetVidadeAmount(), ""); });
}
void TamselBusiSDK::OpenVidade() {
    Tell([](IBusiSdkWrapper& w) { w.OpenVidade(); });
}
void TamselBusiSDK::ShowVidadeView() {
    Tell([](IBusiSdkWrapper& w) { w.ShowVidadeView(); });
}
bool TamselBusiSDK::IsOptimizePopupOpen() {
    return Ask(false, [](IBusiSdkWrapper& w) { return w.IsOptimizePopupOpen(); });
}

}  // namespace bb
