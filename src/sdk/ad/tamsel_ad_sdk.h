#pragma once
// The ad facade: requests go to the selected backend; results come back as callback messages
// whose action begins with "ad_" and reach the three result handlers the business rules hub
// sets. Main thread only.
#include <functional>
#include <optional>
#include <string>

#include "framework/core/singleton.h"
#include "sdk/bridge/wrappers.h"

namespace bb {

// How one ad callback message ended.
struct AdPlayResult {
    bool success = false;
    AdResult result = AdResult::Unknown;
    AdType type = AdType::Default;
    std::optional<std::string> source;  // the "ad_id" of the message
};

class TamselAdSDK : public JSingleton<TamselAdSDK> {
    friend class JSingleton<TamselAdSDK>;

  public:
    static inline std::function<void(bool)> OnRewardVideoCallback;  // true after "ad_over"
    static inline std::function<void(bool)> OnFullVideoCallback;
    static inline std::function<void()> OnInterstitialClosed;
    static inline std::function<void(const AdPlayResult&)> OnAdPlayResult;  // never called

    static const std::map<AdType, std::string>& QvSDKAdKeyDict() { return AdKeyDict(); }

    // The backend: the one given to UseWrapper, else the selected platform's; null when none.
    static IAdSDKWrapper* Wrapper();
    static void UseWrapper(IAdSDKWrapper* wrapper) { _override = wrapper; }

    static void Init();
    static void ShowRV(const std::string& source);
    static void ShowFullVideo(const std::string& source);
    static void ShowInterstitial(const std::string& source);
    static void ShowBanner(const std::string& source);
    static void HideBanner(const std::string& source);
    // The SDK's key of the type; "reward_video" for a type without one.
    static std::string ADTypeToKey(AdType type) { return AdTypeKey(type); }

    // The result message entry; calls the handler of the ad type for "ad_over"/"ad_error".
    static void OnSDKCallback(const std::string& json);
    // What a result message says; none when it is not JSON (one log line) or has no action.
    static std::optional<AdPlayResult> ParseResult(const std::string& json);

  private:
    TamselAdSDK() = default;
    static inline IAdSDKWrapper* _override = nullptr;
};

}  // namespace bb
