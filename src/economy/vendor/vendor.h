#pragma once
// The game-side hub between the game and the business SDK. It receives every business
// callback message (all dropped while the reward layer is off) and dispatches them by action to
// single-slot handlers (a new registration replaces the old one), exposes the SDK's switches
// and counters under the game's names, places reward requests, relays ads, sends analytics,
// and keeps the few game-side rules (level limit, the once-only claim popup flag, the avatar
// download). Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "economy/vendor/red_packet_type.h"
#include "economy/vendor/trace_event.h"
#include "framework/core/singleton.h"
#include "platform/money/money.h"
#include "platform/text/format/date_time.h"
#include "sdk/records/records.h"

namespace bb {

class Bitmap;

class Vendor : public GSingleton<Vendor> {
    friend class GSingleton<Vendor>;

  public:
    static constexpr float WITHDRAWAL_LIMIT = 300.0f;  // yuan
    static constexpr money::Fen WITHDRAWAL_LIMIT_FEN = 300 * money::kFenPerYuan;
    static constexpr int USER_LEVEL_LIMIT = 28;
    static constexpr int K_TASKTYPE_TASK = 1;
    static constexpr int K_TASKTYPE_ACHIEVEMENT = 2;
    static constexpr int K_DEFAULT_FLOAT_REWARD_CD = 20;
    static constexpr int K_DEFAULT_CD_REWARD_CD = 300;
    static constexpr int K_DEFAULT_CRAB_REWARD_CD = 20;
    static constexpr const char* K_SHOWN_WITHDRAW_CALIM = "has_shown_withdraw_claim";
    static constexpr const char* K_REWARD_ID_COMBINE = "REWARD_ID_COMBINE";
    static constexpr const char* K_REWARD_ID_LUCKY = "REWARD_ID_LUCKY";
    static constexpr const char* K_REWARD_ID_TARGET = "REWARD_ID_TARGET";
    static constexpr const char* K_REWARD_ID_FLOAT = "REWARD_ID_FLOAT";
    static constexpr const char* K_REWARD_ID_CD = "REWARD_ID_CD";
    static constexpr const char* K_REWARD_ID_CRAB = "REWARD_ID_CRAB";
    static constexpr const char* K_REWARD_ID_NEW = "REWARD_ID_NEW";
    static constexpr const char* K_REWARD_ID_CLICK = "REWARD_ID_CLICK";

    // The balance in fen.
    using MoneyHandler = std::function<void(money::Fen)>;
    // A lucky draw's answer: the amount won, or none for a failed draw (an error code, an amount
    // that is no money).
    using DrawHandler = std::function<void(std::optional<money::Fen>)>;
    // The offer is shared with whoever keeps it; it is never copied.
    using RedPacketConfigHandler = std::function<void(std::shared_ptr<RedPacketConfig>)>;
    using RedPacketRewardHandler = std::function<void(const RedPacketRewardData&)>;
    using WXBindHandler = std::function<void(bool success, const std::string& msg)>;
    using TextHandler = std::function<void(const std::string&)>;
    using BoolHandler = std::function<void(bool)>;
    using VoidHandler = std::function<void()>;
    // The decoded avatar; null only when no account is bound.
    using IconHandler = std::function<void(std::shared_ptr<Bitmap>)>;

    // Wires the business and ad facades to this hub and reads the combine source id.
    void Init();
    // The business message entry.
    void OnGetSDKData(const std::string& json);

    // ---- switches, counters and texts of the SDK
    bool IsBusinessOpen() const;
    bool HasWithdraw() const;
    bool IsWXBind() const;
    int FirstWithdraw() const;
    int GuideWithdrawFirstNum() const { return FirstWithdraw(); }
    std::string FirstWithdrawPrice() const;
    int WithdrawSecondLimit() const;
    int SUCCCount() const;
    bool IsOpenWithdrawTip() const;
    int Withdraw3Limit() const;
    bool HasWithdraw3() const;
    bool HideGuidMoney() const;
    bool IsShowLevelInfo() const;  // the SDK's GetOScore, negated
    bool IsLuckyDrawEnable() const;
    int GetScore() const;
    int GetNextDrawScore() const;
    std::string GetLuckyData() const;
    bool HasLuckyDraw() const;  // a lucky draw is pending (its data text is not empty)
    bool IsFlowerEnabled() const;
    int GetUserFlowerNum() const;
    void ReportFlower();
    bool IsVidadeOpen() const;
    std::string VidadeAmount() const;
    void OpenVidade();
    void ShowVidadeView();
    bool IsOptimizePopupOpen() const;
    void OpenWithdraw();
    void PlayVoice(int source);
    void WXUnbind();
    std::string GetWXUserIcon() const;
    void OpenTermsURL();
    void OpenPrivacyURL();
    void OpenFeedbackURL();
    void GetRedPacketReward(const std::string& id, bool playVideo);
    std::optional<GUIInfoData> GetGuideTextData() const;

    // ---- game-side rules and queries
    bool NetworkEnabled() const;
    bool IsUserReachLevelLimit() const;
    bool HasShownWithdrawClaimPop() const;
    void SetHasShownWithdrawClaimPop(bool shown);
    std::int64_t ServerTimeStamp() const;  // Unix ms
    DateTime ServerTimeDate() const;
    std::optional<WXUserInfo> GetWxUserInfo() const;  // none unless an account is bound

    void GetUserMoney(MoneyHandler handler);
    // Reads the SDK's balance text; one that is no amount (one log line) keeps the last good
    // balance.
    void UpdateUserMoney();
    // The last balance read, in fen.
    money::Fen UserMoney() const { return _userMoney; }
    void UpdateUserFlower();  // sends UpdateFlower with the SDK's flower count
    float GetFlowerPro() const;

    void GetRedPacketConfig(RedPacketType type);
    int GetSourceId(RedPacketType type) const;
    RedPacketType GetSourceType(int realSourceId) const;

    void SetGetRedpacketConfigHandle(RedPacketConfigHandler handler);
    void SetGetRedPacketRewardHandle(RedPacketRewardHandler handler);
    void SetToastCallback(TextHandler handler);
    void SetWithdrawRedotHandle(BoolHandler handler);
    void WXBind(WXBindHandler handler);
    // Asks the SDK for the pending draw; every call sends the request again (a lost answer can
    // be retried) and the latest handler receives the answer.
    void LuckyDraw(DrawHandler handler);
    // Downloads the bound account's avatar; see the .cpp for when the handler runs.
    void LoadUserIcon(IconHandler handler);

    // ---- ads
    void ShowRewardVideo(const std::string& source, BoolHandler handler);
    void ShowFullVideo(const std::string& source, BoolHandler handler);
    void ShowInterstitial(const std::string& source, VoidHandler handler);
    void ShowBanner(const std::string& source);
    void HideBanner();
    void OnRewardVideoResult(bool success);
    void OnFullVideoResult(bool success);
    void OnInterstitialClosed();

    // ---- analytics
    void OnRedpacketCombineTraceEvent(int value);
    void OnRedpacketTargetTraceEvent();
    void OnRedpacketLuckyTraceEvent();
    void OnPropsPopTraceEvent(int value);
    void OnClickIconTraceEvent(int value);
    void OnWithdrawPageEvent(int value);
    void OnRedpacketGetNoadsEvent();
    void OnRedpacketGetAdsEvent();
    void OnTargetFinishEvent(int value);
    void OnRedFloatShowEvent();

    // Replaces the UI manager's toast for a failed red packet answer (tests); empty restores
    // it. Without either the text only goes to the log.
    static void SetToastPresenter(TextHandler presenter);

    // The avatar download's limits and whether the WeChat account check applies; for tests.
    struct IconLimits {
        std::size_t maxBytes = 2 * 1024 * 1024;
        int timeoutMs = 10'000;
    };
    void SetIconLimits(IconLimits limits) { _iconLimits = limits; }

  private:
    Vendor();
    void OnRedPacketConfigMessage(const std::optional<std::string>& payload);
    void OnLuckyResultMessage(const std::string& payload);
    void SendTrace(TraceEvent event, int value, bool onlyWhileBusinessOpen);

    int _sourceIdCombine = 0;
    int _sourceIdLucky = 0;
    int _sourceIdTarget = 0;
    int _sourceIdFloat = 0;
    int _sourceIdCD = 0;
    int _sourceIdCrab = 0;
    int _sourceIdNew = 0;
    int _sourceIdClick = 0;
    std::set<RedPacketType> _enabledRedPackets{RedPacketType::Combine};

    MoneyHandler onUserMoneyChanged;
    RedPacketConfigHandler onGetRedPacketConfig;
    static inline RedPacketRewardHandler onGetRedPacketReward;  // shared by all instances
    WXBindHandler onWXBindHandle;
    TextHandler onToastHandle;
    BoolHandler onWithdrawReddotHandle;
    BoolHandler onRewardVideoCallBack;
    BoolHandler onFullVideoCallBack;
    VoidHandler onInterstitialCallBack;
    DrawHandler onLuckydrawHandler;
    IconLimits _iconLimits;
    money::Fen _userMoney = 0;
};

}  // namespace bb
