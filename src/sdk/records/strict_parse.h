#pragma once
// Reading SDK documents into records, strictly: before mapping, every declared member that is
// present must hold the JSON kind of its type (a text for a text, a number for a number, true or
// false for a switch), so {"code": 0} or {"value": "abc"} is refused instead of being coerced.
// Oversized or deeply nested texts are refused before parsing. Every refusal is one log line.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "sdk/bridge/message_guard.h"
#include "sdk/json/json_parser.h"

namespace bb::sdk_records {

namespace detail {

using bb::json::detail::IsOptional;
using bb::json::detail::IsVector;

// Empty when `j` may be read into a T; else where and why not.
template <class T>
std::string KindMismatch(const nlohmann::json& j) {
    if (j.is_null())
        return {};  // null keeps the default
    if constexpr (std::is_same_v<T, nlohmann::json>) {
        return {};
    } else if constexpr (IsOptional<T>::value) {
        return KindMismatch<typename T::value_type>(j);
    } else if constexpr (std::is_same_v<T, bool>) {
        return j.is_boolean() ? std::string() : "expected true or false";
    } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
        return j.is_number() ? std::string() : "expected a number";
    } else if constexpr (std::is_same_v<T, std::string>) {
        return j.is_string() ? std::string() : "expected a text";
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array())
            return "expected an array";
        for (std::size_t i = 0; i < j.size(); ++i) {
            std::string why = KindMismatch<typename T::value_type>(j[i]);
            if (!why.empty())
                return "[" + std::to_string(i) + "]: " + why;
        }
        return {};
    } else {
        static_assert(json::Record<T>, "record members must be records, texts, numbers or lists");
        if (!j.is_object())
            return "expected an object";
        std::string why;
        std::apply(
            [&](const auto&... field) {
                ((why.empty() ? [&] {
                     auto it = j.find(field.key);
                     if (it == j.end()) return;
                     using Member = std::remove_cvref_t<decltype(std::declval<const T&>().*(field.member))>;
                     std::string inner = KindMismatch<Member>(*it);
                     if (!inner.empty()) why = std::string(field.key) + ": " + inner;
                 }()
                              : void()),
                 ...);
            },
            json::FieldsOf<T>());
        return why;
    }
}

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
    std::string why = detail::KindMismatch<T>(*tree);
    if (!why.empty()) {
        detail::LogRefusal(recordName, why);
        return std::nullopt;
    }
    return json::FromTree<T>(*tree);
}

}  // namespace bb::sdk_records
