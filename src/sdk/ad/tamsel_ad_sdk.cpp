/*
 * Passes ad requests to the backend that Wrapper() picks and turns the backend's JSON callback
 * messages into calls of the static handlers. A request is dropped when there is no backend. On
 * the way back OnSDKCallback lets ParseResult read the message, drops outcomes that do not end an
 * ad, and picks a handler by ad type. The handlers and the override are static, so no object has
 * to be created to use the facade.
 */
#include "sdk/ad/tamsel_ad_sdk.h"

#include "platform/log/log.h"
#include "sdk/bridge/backend.h"
#include "sdk/bridge/log.h"
#include "sdk/bridge/message_guard.h"
#include "sdk/ios/ios_backends.h"
#include "sdk/json/json_parser.h"
#include "sdk/stub/ad_stub.h"
#ifdef BB_SDK_ANDROID
#include "sdk/android/android_backends.h"
#endif

namespace bb {
namespace {

// The text of a JSON value the way the SDK's keys are read: strings as they are, other
// scalars in their JSON form.
std::string TextOf(const nlohmann::json& j) {
    if (j.is_string())
        return j.get<std::string>();
    // A null would otherwise dump as the text "null", and ParseResult would take that for a real
    // action.
    if (j.is_null())
        return "";
    // The replace handler substitutes U+FFFD for invalid UTF-8, where the default handler would
    // throw. The number 7 comes out as "7".
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

AdType TypeFromKey(const std::string& key) {
    if (key == "reward_video")
        return AdType::RewardVideo;
    if (key == "full_video")
        return AdType::FullVideo;
    if (key == "interstitial")
        return AdType::Interstitial;
    // Unknown keys end up here too. OnSDKCallback has no case for Banner, so such a message calls
    // no handler.
    return AdType::Banner;
}

}  // namespace

IAdSDKWrapper* TamselAdSDK::Wrapper() {
    return ChooseWrapper<TamselAdSDKStub, TamselAdSDKiOS>(_override,
                                                          BB_ANDROID_BACKEND(TamselAdSDKAndroid));
}

void TamselAdSDK::Init() {
    IAdSDKWrapper* w = Wrapper();
    if (w == nullptr) {
        Log::D("<color=red>Install AD Wrapper failed.</color>");
        return;
    }
    w->Install();
}

void TamselAdSDK::ShowRV(const std::string& source) {
    // A missing backend is passed over silently here, while ShowFullVideo and ShowInterstitial log
    // it.
    if (IAdSDKWrapper* w = Wrapper())
        w->ShowAd(AdType::RewardVideo, source);
}

void TamselAdSDK::ShowFullVideo(const std::string& source) {
    IAdSDKWrapper* w = Wrapper();
    if (w == nullptr) {
        Log::D("--- AD Wrapper is Null....");
        return;
    }
    w->ShowAd(AdType::FullVideo, source);
}

void TamselAdSDK::ShowInterstitial(const std::string& source) {
    IAdSDKWrapper* w = Wrapper();
    if (w == nullptr) {
        Log::D("--- AD Wrapper is Null....");
        return;
    }
    w->ShowAd(AdType::Interstitial, source);
}

void TamselAdSDK::ShowBanner(const std::string& source) {
    if (IAdSDKWrapper* w = Wrapper())
        w->ShowBanner(AdType::Banner, source);
}

void TamselAdSDK::HideBanner(const std::string& source) {
    if (IAdSDKWrapper* w = Wrapper())
        w->HideBanner(AdType::Banner, source);
}

std::optional<AdPlayResult> TamselAdSDK::ParseResult(const std::string& json) {
    if (auto why = CheckMessageShape(json)) {
        log::Warning("ad callback dropped: {}", *why);
        return std::nullopt;
    }
    std::optional<nlohmann::json> tree = JsonParser::ToObject(json);
    if (!tree || !tree->is_object())
        return std::nullopt;
    auto actionIt = tree->find("action");
    std::string action = actionIt != tree->end() ? TextOf(*actionIt) : "";
    if (action.empty())
        return std::nullopt;

    AdPlayResult r;
    auto payload = tree->find("jsonData");
    // Only a nested object is read. If "jsonData" is a string, even one holding JSON text, source
    // and type keep their defaults.
    if (payload != tree->end() && payload->is_object()) {
        if (auto id = payload->find("ad_id"); id != payload->end())
            r.source = TextOf(*id);
        if (auto type = payload->find("ad_type"); type != payload->end()) {
            r.type = TypeFromKey(TextOf(*type));
        }
    }
    if (action == "ad_play") {
        r.result = AdResult::Play;
    } else if (action == "ad_cd") {
        r.result = AdResult::Cooldown;
    } else if (action == "ad_error") {
        r.result = AdResult::Error;
    } else if (action == "ad_over") {
        r.result = AdResult::Over;
        // The only place success becomes true; every other action leaves it false.
        r.success = true;
    } else {
        r.result = AdResult::Others;
    }
    return r;
}

void TamselAdSDK::OnSDKCallback(const std::string& json) {
    std::optional<AdPlayResult> r = ParseResult(json);
    // Play, Cooldown and Others stop here. For example, "ad_over" with ad_type "full_video" goes
    // on to OnFullVideoCallback(true), and "ad_error" to OnFullVideoCallback(false).
    if (!r || (r->result != AdResult::Error && r->result != AdResult::Over))
        return;
    if (Wrapper() == nullptr)
        return;
    switch (r->type) {
        case AdType::Interstitial:
            // Calling an empty std::function throws, so each handler is tested first. This one
            // takes no argument, so it cannot tell "ad_over" from "ad_error".
            if (OnInterstitialClosed)
                OnInterstitialClosed();
            break;
        case AdType::FullVideo:
            if (OnFullVideoCallback)
                OnFullVideoCallback(r->success);
            break;
        case AdType::RewardVideo:
            if (OnRewardVideoCallback)
                OnRewardVideoCallback(r->success);
            break;
        default:
            break;
    }
}

}  // namespace bb
