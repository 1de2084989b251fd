#pragma once
// Sample SDK documents of the offline stub, in the formats the business records read. Only the
// guide text and the lucky withdraw list are ever answered; the rest are reference samples
// (the debug panel injects the red packet offer; tests read them all).
#include <string_view>

namespace bb::stub_samples {

// Messages (an action and its payload).
extern const std::string_view JSON_LUCKYDRAW_CONFIG;  // "luckydraw_config"
extern const std::string_view JSON_LICKY_RESULT;      // "lucky_result"
extern const std::string_view JSON_WITHDRAW_CONFIG;   // "withdraw_config"
extern const std::string_view JSON_WITHDRAW_RESULT;   // "withdraw"
extern const std::string_view JSON_WITHDRAW_RECORD;   // "withdraw_record"
extern const std::string_view JSON_REDPACKET_CONFIG;  // "redpacket_config"
extern const std::string_view JSON_REDPACKET_REWARD;  // "redpacket_got"
extern const std::string_view JSON_SYNTHETIC_COUNT;   // "synthetic_count", empty text payload

// Documents.
extern const std::string_view JSON_LUCKWITHDRAW_CONFIG;  // array of LuckyWithdrawConfig
extern const std::string_view JSON_TASK_CONFIG_OLD;      // TaskData
extern const std::string_view JSON_POP_TASK_CONFIG;      // PopTaskData
extern const std::string_view JSON_GUIDTEXT_WITHDRAW;    // GUIInfoData, phase 0
extern const std::string_view JSON_GUIDTEXT_FRUIT;       // GUIInfoData, phase 1
extern const std::string_view JSON_ROTARY_TABLE_CONFIG;  // daily limit and six prizes
extern const std::string_view JSON_SIGNIN_CONFIG;        // SigninData

}  // namespace bb::stub_samples
