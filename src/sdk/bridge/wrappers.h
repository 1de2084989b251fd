#pragma once
// The three backend interfaces of the SDK bridge. A backend is one per platform (Android, iOS,
// the offline stub); the facades forward to the backend selected for this run.
// Text answers are optional: a backend may answer "no text at all", which differs from "".
// Amounts are decimal texts in yuan with a point as separator.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace bb {

using OptText = std::optional<std::string>;

// Core services: analytics, server time, the WeChat user.
class ISdkWrapper {
  public:
    virtual ~ISdkWrapper() = default;
    virtual void Install() = 0;
    virtual bool IsSdkInstalled() = 0;
    virtual void TraceEvent(const std::string& eventName, const std::string& jsonData) = 0;
    virtual void UmengEvent(const std::string& eventName, const std::string& jsonData) = 0;
    // Server time in Unix milliseconds; 0 when unknown.
    virtual std::int64_t GetCurrentTime() = 0;
    // JSON text of the WeChat user record.
    virtual OptText GetUserInfo() = 0;
};

// The business SDK: rewards, balances, switches and the SDK's own pages. Requests whose answer
// comes later are answered by a callback message (named in the comment).
class IBusiSdkWrapper {
  public:
    virtual ~IBusiSdkWrapper() = default;
    virtual void Install() = 0;
    virtual int GetStaticInt(const std::string& key) = 0;
    virtual OptText GetStaticString(const std::string& key) = 0;
    virtual OptText GetUserMoney() = 0;
    virtual bool IsBusinessOpen() = 0;  // master switch of the reward layer
    virtual int GetSUCCCount() = 0;
    virtual int GetDailySUCCount() = 0;
    virtual void GetRedPacketConfig(int sourceId) = 0;  // redpacket_config
    virtual void GetRedPacketReward(const std::string& configId,
                                    bool playVideo) = 0;  // redpacket_got
    virtual void OpenWithdraw() = 0;
    virtual void GetLuckyDrawConfig() = 0;  // luckydraw_config
    virtual OptText GetGuideText() = 0;     // guide bubble record as JSON
    virtual int GetFirstWithdraw() = 0;
    virtual OptText GetFirstWithdrawPrice() = 0;
    virtual bool IsWXBind() = 0;
    virtual void WXBind() = 0;  // wxbind
    virtual void WXUnbind() = 0;
    virtual void OpenPrivacy() = 0;
    virtual void OpenUserService() = 0;
    virtual void OpenFeedback() = 0;
    virtual int GetScore() = 0;
    virtual int GetNextDrawScore() = 0;
    // Empty when no lucky draw is pending, else its deadline in decimal Unix milliseconds.
    virtual OptText GetLuckyData() = 0;
    virtual int GetWithdrawSecondLimit() = 0;
    virtual bool HasWithdraw() = 0;
    virtual OptText GetUserIcon() = 0;  // avatar URL
    virtual bool GetOWTip() = 0;
    virtual int GetWithdraw3Limit() = 0;
    virtual bool HasWithdraw3() = 0;
    virtual bool GetOScore() = 0;  // true hides the level-start info panel
    virtual void PlayVoice(int source) = 0;
    virtual bool IsLuckyDrawEnable() = 0;
    virtual bool GetMoreWd() = 0;  // flower mode
    virtual int Get2048Count() = 0;
    virtual void Report2048() = 0;
    virtual void LuckDraw() = 0;  // lucky_result
    virtual bool HasDelete3() = 0;
    virtual OptText GetYjxPro() = 0;  // flower progress per level
    virtual bool IsVidadeOpen() = 0;
    virtual OptText GetVidadeAmount() = 0;
    virtual void OpenVidade() = 0;
    virtual void ShowVidadeView() = 0;
    virtual bool IsOptimizePopupOpen() = 0;
};

enum class AdType { Default = 0, Banner = 1, Interstitial = 2, FullVideo = 3, RewardVideo = 4 };
enum class AdResult { Unknown = 0, Play = 1, Error = 2, Over = 3, Cooldown = 4, Others = 999 };

// Member name of the type, as the ad log lines write it.
const char* AdTypeName(AdType type);
// The SDK's key of each ad type that has one.
const std::map<AdType, std::string>& AdKeyDict();
// The SDK's key of the type; "reward_video" for a type without one.
std::string AdTypeKey(AdType type);

// Ads: results arrive as callback messages whose action begins with "ad_".
class IAdSDKWrapper {
  public:
    virtual ~IAdSDKWrapper() = default;
    virtual void Install() = 0;
    virtual void ShowAd(AdType type, const std::string& source) = 0;
    virtual void ShowBanner(AdType type, const std::string& source) = 0;
    virtual void HideBanner(AdType type, const std::string& source) = 0;
};

}  // namespace bb
