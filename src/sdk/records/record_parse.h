#pragma once
// Reading SDK documents into records by the JSON helper's lenient mapping, as the SDK may send a
// number where a text is expected ({"code": 0} reads as "0") or a text holding a number where a
// number is expected ({"value": "1.87"} reads as 1.87). What cannot be converted ({"value":
// "abc"}, an object for a number, a number out of range) is refused. Oversized or deeply nested
// texts are refused before parsing. Every refusal is one log line naming the record.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "sdk/bridge/message_guard.h"
#include "sdk/json/json_parser.h"

namespace bb::sdk_records {

namespace detail {

void LogRefusal(std::string_view record, std::string_view why);

}  // namespace detail

// The record in `text`, or none: none silently for an empty text, none and one log line for a
// text that is refused, is not JSON or does not map onto T.
template <class T>
std::optional<T> Parse(std::string_view text, std::string_view recordName) {
    if (text.empty())
        return std::nullopt;
    if (auto why = CheckMessageShape(text)) {
        detail::LogRefusal(recordName, *why);
        return std::nullopt;
    }
    std::optional<nlohmann::json> tree = JsonParser::ToObject(text);
    if (!tree)
        return std::nullopt;
    std::string why;
    std::optional<T> record = json::TryFromTree<T>(*tree, why);
    if (!record)
        detail::LogRefusal(recordName, why);
    return record;
}

}  // namespace bb::sdk_records
