#pragma once
// What the bridge relies on from the native SDK. On Android it is three classes whose static
// members are called by name; every answer that is not immediate comes back as one JSON text
// {"action": ..., "jsonData": ...} delivered to the method "callback" of the receiver
// "QvSdkCallback". Actions beginning with "ad_" are ad results; the others belong to the
// business rules hub.
namespace bb::native_contract {

// Classes.
inline constexpr const char* kCoreClass = "com.brelloc.android.qvbusi.QvSdk";
inline constexpr const char* kBusinessClass = "com.brelloc.android.qvbusi.QvBusiSdk";
inline constexpr const char* kAdClass = "com.brelloc.android.qvbusi.QvAdSdk";

// Core: onEvent(name[, json]); getCurrentTime() -> Unix ms; getUserInfo() -> WXUserInfo JSON.
inline constexpr const char* kOnEvent = "onEvent";
inline constexpr const char* kGetCurrentTime = "getCurrentTime";
inline constexpr const char* kGetUserInfo = "getUserInfo";

// Ads: showAd(json with "ad_id", "ad_source", "ad_type"); banners by (source, int flag).
inline constexpr const char* kShowAd = "showAd";
inline constexpr const char* kOnGameWindowShow = "onGameWindowShow";
inline constexpr const char* kOnGameWindowClose = "onGameWindowClose";

// The receiver side.
inline constexpr const char* kCallbackMethod = "callback";
inline constexpr const char* kActionKey = "action";
inline constexpr const char* kPayloadKey = "jsonData";
inline constexpr const char* kAdActionPrefix = "ad_";

// Requests and the message each must produce.
inline constexpr const char* kRedPacketConfig = "redpacket_config";  // getRedPacketRewardConfig
inline constexpr const char* kRedPacketGot = "redpacket_got";        // getRedPacketReward
inline constexpr const char* kLuckyResult = "lucky_result";          // luckDraw
inline constexpr const char* kWxBind = "wxbind";                     // wxBind
inline constexpr const char* kAdOver = "ad_over";                    // showAd, ended
inline constexpr const char* kAdError = "ad_error";                  // showAd, failed
inline constexpr const char* kAdPlay = "ad_play";
inline constexpr const char* kAdCooldown = "ad_cd";

// Messages the SDK sends unprompted.
inline constexpr const char* kSyncAmount = "sync_amount";
inline constexpr const char* kSyntheticCount = "synthetic_count";
inline constexpr const char* kToast = "toast";
inline constexpr const char* kWithdrawRedot = "withdraw_redot";
inline constexpr const char* kPlaySound = "play_sound";

}  // namespace bb::native_contract
