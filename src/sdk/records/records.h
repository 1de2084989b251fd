#pragma once
// The SDK's business documents as typed records: callback payloads ("jsonData") and the JSON
// answers of queries. Member names are the JSON keys, matched exactly; unknown keys are skipped
// and absent keys keep the defaults below. Parse gives none for a payload that cannot be read
// (one log line, see record_parse.h); callers treat none as nothing to do.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/json/json_parser.h"

namespace bb {

// Answer base: code "0" means success (a text comparison; no code is no success).
struct JsonDataBase {
    std::string code;
    std::string msg;
    bool Success() const { return code == "0"; }
    BB_JSON_FIELDS(JsonDataBase, code, msg)
};

// One red packet offer.
struct RedPacketConfig {
    std::string configId;  // names the offer when it is claimed
    double value = 0;      // offered amount, yuan
    bool antiMode = false;
    int level = 0;
    bool huanChongStatus = false;
    int source = 0;      // source id of the request
    int realSource = 0;  // the real source id behind `source`
    bool showRedUI = false;
    bool hasExtraRewardv2 = false;
    // "CONFIGID:..===VALUE:..===ANTIMODE:..==LEVEL:..===HUANCHONGSTATUS:..==SOURCE:.."
    std::string ToString() const;
    BB_JSON_FIELDS(RedPacketConfig, configId, value, antiMode, level, huanChongStatus, source,
                   realSource, showRedUI, hasExtraRewardv2)
};

// Payload of "redpacket_config".
struct RedPacketData : JsonDataBase {
    RedPacketConfig config;
    static std::optional<RedPacketData> Parse(std::string_view json);
    BB_JSON_FIELDS_DERIVED(RedPacketData, JsonDataBase, config)
};

// Payload of "redpacket_got".
struct RedPacketRewardData : JsonDataBase {
    double amount = 0;
    int realSource = 0;
    bool huanChongStatus = false;
    static std::optional<RedPacketRewardData> Parse(std::string_view json);
    BB_JSON_FIELDS_DERIVED(RedPacketRewardData, JsonDataBase, amount, realSource, huanChongStatus)
};

// Payload of "withdraw_redot".
struct RedotData {
    bool isShow = false;
    static std::optional<RedotData> Parse(std::string_view json);
    BB_JSON_FIELDS(RedotData, isShow)
};

// Payload of "play_sound": the new state of both music and sound effects.
struct PlaySoundData : JsonDataBase {
    bool enabled = false;
    static std::optional<PlaySoundData> Parse(std::string_view json);
    BB_JSON_FIELDS_DERIVED(PlaySoundData, JsonDataBase, enabled)
};

// Payload of "lucky_result".
struct LuckydrawResult : JsonDataBase {
    int rewardId = 0;
    int rewardType = 0;
    std::string rewardValue;
    static std::optional<LuckydrawResult> Parse(std::string_view json);
    BB_JSON_FIELDS_DERIVED(LuckydrawResult, JsonDataBase, rewardId, rewardType, rewardValue)
};

// The game's own lucky draw record; never filled. Its Parse reads the full LuckydrawResult,
// which is what the game uses.
struct GameLuckdrawResult : JsonDataBase {
    std::string rewardValue;
    static std::optional<LuckydrawResult> Parse(std::string_view json);
    BB_JSON_FIELDS_DERIVED(GameLuckdrawResult, JsonDataBase, rewardValue)
};

// Answer of the core query for the WeChat user.
struct WXUserInfo {
    std::string userId;
    std::string wx_uname;    // nickname
    std::string wx_uavatar;  // avatar URL
    static std::optional<WXUserInfo> Parse(std::string_view json);
    BB_JSON_FIELDS(WXUserInfo, userId, wx_uname, wx_uavatar)
};

// The main window's guide bubble (answer of GetGuideText).
struct GUIInfoData {
    int phase = 0;
    std::string firstValue;
    std::string secondValue;
    int showTime = 0;      // seconds
    int intervalTime = 0;  // seconds
    // "PHASE:..===FIRSTVALUE:..===SECONDVALUE:..===SHOWTIME:..===INTERVALTIME:.."
    std::string ToString() const;
    static std::optional<GUIInfoData> Parse(std::string_view json);
    BB_JSON_FIELDS(GUIInfoData, phase, firstValue, secondValue, showTime, intervalTime)
};

}  // namespace bb
