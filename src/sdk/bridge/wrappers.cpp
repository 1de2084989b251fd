/*
 * Gives each ad type its two texts, the member name for log lines and the SDK's key, with a
 * fallback in both lookups.
 */
#include "sdk/bridge/wrappers.h"

namespace bb {

const char* AdTypeName(AdType type) {
    switch (type) {
        case AdType::Default:
            return "Default";
        case AdType::Banner:
            return "Banner";
        case AdType::Interstitial:
            return "Interstitial";
        case AdType::FullVideo:
            return "FullVideo";
        case AdType::RewardVideo:
            return "RewardVideo";
    }
    return "Default";
}

const std::map<AdType, std::string>& AdKeyDict() {
    static const std::map<AdType, std::string> keys = {
        {AdType::Banner, "banner"},
        {AdType::RewardVideo, "reward_video"},
        {AdType::FullVideo, "full_video"},
        {AdType::Interstitial, "interstitial"},
    };
    return keys;
}

std::string AdTypeKey(AdType type) {
    // Default has no entry in the table, so it yields "reward_video", the same key as RewardVideo;
    // the key alone cannot tell the two apart.
    auto it = AdKeyDict().find(type);
    return it == AdKeyDict().end() ? "reward_video" : it->second;
}

}  // namespace bb
