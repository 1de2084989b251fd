/*
 * Turns the typed records into log text and sends their per-type Parse calls to the shared lenient
 * template in record_parse.h. The macro stamps out the single-record parsers, the list parsers
 * pass a vector type instead, and the last helpers derive a display text and a status from fields
 * already read.
 */
#include "sdk/records/records.h"

#include <fmt/format.h>

#include "sdk/records/documents.h"
#include "sdk/records/record_parse.h"

namespace bb {
namespace {

// C#-style boolean text, as the log forms write it.
const char* BoolText(bool b) {
    return b ? "True" : "False";
}

}  // namespace

std::string RedPacketConfig::ToString() const {
    return fmt::format(
        "CONFIGID:{}===VALUE:{}===ANTIMODE:{}==LEVEL:{}===HUANCHONGSTATUS:{}==SOURCE:{}", configId,
        value, BoolText(antiMode), level, BoolText(huanChongStatus), source);
}

std::string GUIInfoData::ToString() const {
    return fmt::format("PHASE:{}===FIRSTVALUE:{}===SECONDVALUE:{}===SHOWTIME:{}===INTERVALTIME:{}",
                       phase, firstValue, secondValue, showTime, intervalTime);
}

// #Type turns the type's name into the record name that a refusal line shows, so renaming a type
// also changes its log text.
#define BB_RECORD_PARSE(Type)                                \
    std::optional<Type> Type::Parse(std::string_view json) { \
        return sdk_records::Parse<Type>(json, #Type);        \
    }

BB_RECORD_PARSE(RedPacketData)
BB_RECORD_PARSE(RedPacketRewardData)
BB_RECORD_PARSE(RedotData)
BB_RECORD_PARSE(PlaySoundData)
BB_RECORD_PARSE(LuckydrawResult)
BB_RECORD_PARSE(WXUserInfo)
BB_RECORD_PARSE(GUIInfoData)
BB_RECORD_PARSE(RotaryRewardData)
BB_RECORD_PARSE(WithdrawData)
BB_RECORD_PARSE(WithdrawResult)
BB_RECORD_PARSE(WithdrawRecodeData)
BB_RECORD_PARSE(TaskData)
BB_RECORD_PARSE(TaskRewardData)
BB_RECORD_PARSE(PopTaskData)
BB_RECORD_PARSE(SigninData)
BB_RECORD_PARSE(SignInRewardData)

#undef BB_RECORD_PARSE

std::optional<LuckydrawResult> GameLuckdrawResult::Parse(std::string_view json) {
    // Delegates, so a refusal here is logged under the name LuckydrawResult.
    return LuckydrawResult::Parse(json);
}

std::optional<std::vector<LuckydrawData>> LuckydrawData::GetLuckydrawList(std::string_view json) {
    return sdk_records::Parse<std::vector<LuckydrawData>>(json, "LuckydrawData list");
}

std::optional<std::vector<LuckyWithdrawConfig>> LuckyWithdrawConfig::ParseList(
    std::string_view json) {
    return sdk_records::Parse<std::vector<LuckyWithdrawConfig>>(json, "LuckyWithdrawConfig list");
}

// Each line gets its own line end, the last one too: {"a", "b"} gives "a\r\nb\r\n", and an empty
// list gives an empty text.
std::string WithdrawConfig::GetTipBar() const {
    std::string text;
    for (const std::string& line : tipBarList)
        text += line + "\r\n";
    return text;
}

PopTaskStatus PopTaskData::Status() const {
    // Numbers other than 1 and 2, including 0 and negative ones, count as Normal.
    switch (status) {
        case 1:
            return PopTaskStatus::Claimed;
        case 2:
            return PopTaskStatus::CanClaim;
        default:
            return PopTaskStatus::Normal;
    }
}

}  // namespace bb
