#pragma once
// JSON text <-> typed records. No operation throws: a failure is one log line and an empty
// result (none, or "" for ToJson).
//
// A record lists its members once, inside the class (names are the JSON keys, exact case):
//
//   struct GUIInfoData {
//       int phase = 0;
//       std::string firstValue;
//       BB_JSON_FIELDS(GUIInfoData, phase, firstValue)
//   };
//   struct RedPacketData : JsonDataBase {
//       RedPacketConfig config;
//       BB_JSON_FIELDS_DERIVED(RedPacketData, JsonDataBase, config)
//   };
//
// or, for a type you cannot edit, BB_JSON_RECORD(Type, members...) in Type's namespace. A key
// that is not a valid identifier can be given by hand with a hidden friend
//   friend constexpr auto BbJsonFields(std::type_identity<T>) {
//       return std::make_tuple(bb::json::Field("wx-name", &T::wxName));
//   }
//
// Mapping when reading: unknown keys are skipped; an absent key or a null value keeps the
// member's default; numbers convert to the member's numeric type (range checked; a fraction is
// truncated towards zero for integer members), a text holding a number converts too, a bool
// member also takes 0/1 and "true"/"false", and a number read into a text member becomes its
// shortest decimal form; a document that is null maps onto nothing; arrays replace the
// member's elements; nested objects map to nested records. Supported members: bool, integers,
// enums (as their integer), float, double, std::string, std::vector, std::optional,
// std::map<std::string, V>, nlohmann::json (kept as is) and records.
// Writing puts every member under its own name. Floats and doubles are written with the
// fewest digits that read back to the same value.
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace bb::json {

// One member of a record: its JSON key and where it lives. `Owner` may be a base of the record.
template <class Owner, class Member>
struct Field {
    std::string_view key;
    Member Owner::*member;
};
template <class Owner, class Member>
constexpr Field<Owner, Member> MakeField(std::string_view key, Member Owner::*member) {
    return {key, member};
}

// Found by ADL through std::type_identity<T>; declared here so unqualified lookup has a target.
void BbJsonFields() = delete;

template <class T>
concept Record = requires {
    BbJsonFields(std::type_identity<T>{});
};

template <class T>
constexpr auto FieldsOf() {
    return BbJsonFields(std::type_identity<T>{});
}

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class V, class C, class A>
struct IsStringMap<std::map<std::string, V, C, A>> : std::true_type {};

template <class>
inline constexpr bool kUnsupported = false;

// Where a read failed ("configs[3].colors") and why.
struct ReadError {
    std::string path;
    std::string message;
    std::string Text() const;
};

std::string KindName(const nlohmann::json& j);
bool ReadInteger(const nlohmann::json& j, long long min, unsigned long long max, long long& out,
                 unsigned long long& outUnsigned, bool& isUnsigned, ReadError& error);
bool ReadFloating(const nlohmann::json& j, double& out, ReadError& error);
bool ReadBool(const nlohmann::json& j, bool& out, ReadError& error);
bool ReadString(const nlohmann::json& j, std::string& out, ReadError& error);
// Clamps a value that rounds to the largest float onto it; fails for one beyond.
bool NarrowToFloat(double& value, ReadError& error);
nlohmann::json WriteFloat(float value);
nlohmann::json WriteDouble(double value);
// Prefixes a failure message with where it happened: "key" or "[i]" joined into a path.
void PrependPath(ReadError& error, std::string_view segment, bool isIndex);

template <class T>
bool Read(const nlohmann::json& j, T& out, ReadError& error);

template <class Int>
bool ReadInt(const nlohmann::json& j, Int& out, ReadError& error) {
    long long s = 0;
    unsigned long long u = 0;
    bool isUnsigned = false;
    const long long min = static_cast<long long>(std::numeric_limits<Int>::min());
    const unsigned long long max = static_cast<unsigned long long>(std::numeric_limits<Int>::max());
    if (!ReadInteger(j, min, max, s, u, isUnsigned, error)) {
        return false;
    }
    out = isUnsigned ? static_cast<Int>(u) : static_cast<Int>(s);
    return true;
}

template <class T>
bool ReadRecord(const nlohmann::json& j, T& out, ReadError& error) {
    if (!j.is_object()) {
        error.message = "expected an object, got " + KindName(j);
        return false;
    }
    bool ok = true;
    std::apply(
        [&](const auto&... field) {
            // Stops at the first failing member; the fold short-circuits.
            ((ok = ok &&
                   [&] {
                       auto it = j.find(field.key);
                       if (it == j.end()) {
                           return true;
                       }
                       if (!Read(*it, out.*(field.member), error)) {
                           PrependPath(error, field.key, false);
                           return false;
                       }
                       return true;
                   }()),
             ...);
        },
        FieldsOf<T>());
    return ok;
}

template <class T>
bool Read(const nlohmann::json& j, T& out, ReadError& error) {
    if constexpr (std::is_same_v<T, nlohmann::json>) {
        out = j;
        return true;
    } else if constexpr (IsOptional<T>::value) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        typename T::value_type value{};
        if (!Read(j, value, error)) {
            return false;
        }
        out = std::move(value);
        return true;
    } else {
        if (j.is_null()) {
            return true;  // null reads as absent: the default stays
        }
        if constexpr (std::is_same_v<T, bool>) {
            return ReadBool(j, out, error);
        } else if constexpr (std::is_enum_v<T>) {
            std::underlying_type_t<T> raw{};
            if (!ReadInt(j, raw, error)) {
                return false;
            }
            out = static_cast<T>(raw);
            return true;
        } else if constexpr (std::is_integral_v<T>) {
            return ReadInt(j, out, error);
        } else if constexpr (std::is_floating_point_v<T>) {
            double value = 0;
            if (!ReadFloating(j, value, error)) {
                return false;
            }
            if constexpr (std::is_same_v<T, float>) {
                if (!NarrowToFloat(value, error)) {
                    return false;
                }
            }
            out = static_cast<T>(value);
            return true;
        } else if constexpr (std::is_same_v<T, std::string>) {
            return ReadString(j, out, error);
        } else if constexpr (IsVector<T>::value) {
            if (!j.is_array()) {
                error.message = "expected an array, got " + KindName(j);
                return false;
            }
            T result;
            result.reserve(j.size());
            for (std::size_t i = 0; i < j.size(); ++i) {
                typename T::value_type element{};
                if (!Read(j[i], element, error)) {
                    PrependPath(error, std::to_string(i), true);
                    return false;
                }
                result.push_back(std::move(element));
            }
            out = std::move(result);
            return true;
        } else if constexpr (IsStringMap<T>::value) {
            if (!j.is_object()) {
                error.message = "expected an object, got " + KindName(j);
                return false;
            }
            T result;
            for (auto it = j.begin(); it != j.end(); ++it) {
                typename T::mapped_type value{};
                if (!Read(it.value(), value, error)) {
                    PrependPath(error, it.key(), false);
                    return false;
                }
                result.emplace(it.key(), std::move(value));
            }
            out = std::move(result);
            return true;
        } else if constexpr (Record<T>) {
            return ReadRecord(j, out, error);
        } else {
            static_assert(kUnsupported<T>, "member type has no JSON mapping");
            return false;
        }
    }
}

template <class T>
nlohmann::json Write(const T& value) {
    if constexpr (std::is_same_v<T, nlohmann::json>) {
        return value;
    } else if constexpr (IsOptional<T>::value) {
        return value ? Write(*value) : nlohmann::json(nullptr);
    } else if constexpr (std::is_same_v<T, bool>) {
        return nlohmann::json(value);
    } else if constexpr (std::is_enum_v<T>) {
        return nlohmann::json(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_same_v<T, float>) {
        return WriteFloat(value);
    } else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, long double>) {
        return WriteDouble(static_cast<double>(value));
    } else if constexpr (std::is_integral_v<T> || std::is_same_v<T, std::string>) {
        return nlohmann::json(value);
    } else if constexpr (IsVector<T>::value) {
        nlohmann::json array = nlohmann::json::array();
        for (const auto& element : value) {
            array.push_back(Write(static_cast<const typename T::value_type&>(element)));
        }
        return array;
    } else if constexpr (IsStringMap<T>::value) {
        nlohmann::json object = nlohmann::json::object();
        for (const auto& [key, element] : value) {
            object[key] = Write(element);
        }
        return object;
    } else if constexpr (Record<T>) {
        nlohmann::json object = nlohmann::json::object();
        std::apply(
            [&](const auto&... field) {
                ((object[std::string(field.key)] = Write(value.*(field.member))), ...);
            },
            FieldsOf<T>());
        return object;
    } else {
        static_assert(kUnsupported<T>, "member type has no JSON mapping");
        return {};
    }
}

// Deeper nesting than this is refused as unreadable text.
inline constexpr int kMaxDepth = 256;

// Parses text; on failure logs one line and gives none. Empty text gives none silently.
std::optional<nlohmann::json> ParseTree(std::string_view text);
std::optional<nlohmann::json> ParseTreeQuiet(std::string_view text, std::string& error);
void LogFailure(std::string_view what);
std::string Dump(const nlohmann::json& tree);  // "" and one log line on failure

}  // namespace detail

// Tree -> typed value by the mapping rule, without logging: the failure's message goes to
// `error`. A null tree maps onto nothing (unless T itself takes null).
template <class T>
std::optional<T> TryFromTree(const nlohmann::json& tree, std::string& error) {
    if constexpr (!std::is_same_v<T, nlohmann::json> && !detail::IsOptional<T>::value) {
        if (tree.is_null()) {
            error = "no value (null)";
            return std::nullopt;
        }
    }
    T value{};
    detail::ReadError failure;
    if (!detail::Read(tree, value, failure)) {
        error = failure.Text();
        return std::nullopt;
    }
    return value;
}

// Text -> typed value without logging; none with `error` set on failure, none with `error`
// empty for an empty text.
template <class T>
std::optional<T> TryParse(std::string_view text, std::string& error) {
    error.clear();
    if (text.empty()) {
        return std::nullopt;
    }
    std::optional<nlohmann::json> tree = detail::ParseTreeQuiet(text, error);
    if (!tree) {
        return std::nullopt;
    }
    return TryFromTree<T>(*tree, error);
}

// Tree -> typed value; one log line and none on failure.
template <class T>
std::optional<T> FromTree(const nlohmann::json& tree) {
    std::string error;
    std::optional<T> value = TryFromTree<T>(tree, error);
    if (!value) {
        detail::LogFailure(error);
    }
    return value;
}

template <class T>
nlohmann::json ToTree(const T& value) {
    return detail::Write(value);
}

}  // namespace bb::json

namespace bb {

class JsonParser {
  public:
    // None, without a log line, for an empty text; none and one log line when the text is not
    // JSON or does not map onto T.
    template <class T>
    static std::optional<T> ToObject(std::string_view text) {
        std::optional<nlohmann::json> tree = json::detail::ParseTree(text);
        if (!tree) {
            return std::nullopt;
        }
        return json::FromTree<T>(*tree);
    }

    // The generic tree (objects, arrays, strings, integers, doubles, bools, null).
    static std::optional<nlohmann::json> ToObject(std::string_view text) {
        return json::detail::ParseTree(text);
    }

    // Compact JSON text; "" and one log line on failure.
    template <class T>
    static std::string ToJson(const T& value) {
        return json::detail::Dump(json::ToTree(value));
    }
};

}  // namespace bb

// ---- field list macros -------------------------------------------------------------------------

#define BB_JSON_EXPAND(x) x
#define BB_JSON_FIELD_(Type, m) ::bb::json::MakeField(#m, &Type::m)
#define BB_JSON_F1(T, a) BB_JSON_FIELD_(T, a)
#define BB_JSON_F2(T, a, ...) BB_JSON_FIELD_(T, a), BB_JSON_EXPAND(BB_JSON_F1(T, __VA_ARGS__))
#define BB_JSON_F3(T, a, ...) BB_JSON_FIELD_(T, a), BB_JSON_EXPAND(BB_JSON_F2(T, __VA_ARGS__))
#define BB_JSON_F4(T, a, ...) BB_JSON_FIELD_(T, a), BB_JSON_EXPAND(BB_JSON_F3(T, __VA_ARGS__))
#define BB_JSON_F5(T, a, ...) BB_JSON_FIELD_(T, a), BB_JSON_EXPAND(BB_JSON_F4(T, __VA_ARGS__))
#define BB_JSON_F6(T, a, ...) BB_JSON_FIELD_(T, a), BB_JSON_EXPAND(BB_JSON_F5(T, __VA_ARGS__))
#define BB_JSON_F7(T, a, ...) BB_JSON_FIELD_(T, a), BB_JSON_EXPAND(BB_JSON_F6(T, __VA_ARGS__))
#define BB_JSON_F8(T, a, ...) BB_JSON_FIELD_(T, a), BB_JSON_EXPAND(BB_JSON_F7(T, __VA_ARGS__))
#define BB_JSON_F9(T, a, ...) BB_JSON_FIELD_(T, a), BB_JSON_EXPAND(BB_JSON_F8(T, __VA_ARGS__))
#define BB_JSON_F10(T, a, ...) BB_JSON_FIELD_(T, a), BB_JSON_EXPAND(BB_JSON_F9(T, __VA_ARGS__))
#define BB_JSON_F11(T, a, ...) BB_JSON_FIELD_(T, a), BB_JSON_EXPAND(BB_JSON_F10(T, __VA_ARGS__))
#define BB_JSON_F12(T, a, ...) BB_JSON_FIELD_(T, a), BB_JSON_EXPAND(BB_JSON_F11(T, __VA_ARGS__))
#define BB_JSON_F13(T, a, ...) BB_JSON_FIELD_(T, a), BB_JSON_EXPAND(BB_JSON_F12(T, __VA_ARGS__))
#define BB_JSON_F14(T, a, ...) BB_JSON_FIELD_(T, a), BB_JSON_EXPAND(BB_JSON_F13(T, __VA_ARGS__))
#define BB_JSON_F15(T, a, ...) BB_JSON_FIELD_(T, a), BB_JSON_EXPAND(BB_JSON_F14(T, __VA_ARGS__))
#define BB_JSON_F16(T, a, ...) BB_JSON_FIELD_(T, a), BB_JSON_EXPAND(BB_JSON_F15(T, __VA_ARGS__))
#define BB_JSON_F17(T, a, ...) BB_JSON_FIELD_(T, a), BB_JSON_EXPAND(BB_JSON_F16(T, __VA_ARGS__))
#define BB_JSON_F18(T, a, ...) BB_JSON_FIELD_(T, a), BB_JSON_EXPAND(BB_JSON_F17(T, __VA_ARGS__))
#define BB_JSON_F19(T, a, ...) BB_JSON_FIELD_(T, a), BB_JSON_EXPAND(BB_JSON_F18(T, __VA_ARGS__))
#define BB_JSON_F20(T, a, ...) BB_JSON_FIELD_(T, a), BB_JSON_EXPAND(BB_JSON_F19(T, __VA_ARGS__))
#define BB_JSON_F21(T, a, ...) BB_JSON_FIELD_(T, a), BB_JSON_EXPAND(BB_JSON_F20(T, __VA_ARGS__))
#define BB_JSON_F22(T, a, ...) BB_JSON_FIELD_(T, a), BB_JSON_EXPAND(BB_JSON_F21(T, __VA_ARGS__))
#define BB_JSON_F23(T, a, ...) BB_JSON_FIELD_(T, a), BB_JSON_EXPAND(BB_JSON_F22(T, __VA_ARGS__))
#define BB_JSON_F24(T, a, ...) BB_JSON_FIELD_(T, a), BB_JSON_EXPAND(BB_JSON_F23(T, __VA_ARGS__))
#define BB_JSON_PICK(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, \
                     _18, _19, _20, _21, _22, _23, _24, NAME, ...)                               \
    NAME
#define BB_JSON_FIELD_LIST(T, ...)                                                                 \
    BB_JSON_EXPAND(BB_JSON_PICK(                                                                   \
        __VA_ARGS__, BB_JSON_F24, BB_JSON_F23, BB_JSON_F22, BB_JSON_F21, BB_JSON_F20, BB_JSON_F19, \
        BB_JSON_F18, BB_JSON_F17, BB_JSON_F16, BB_JSON_F15, BB_JSON_F14, BB_JSON_F13, BB_JSON_F12, \
        BB_JSON_F11, BB_JSON_F10, BB_JSON_F9, BB_JSON_F8, BB_JSON_F7, BB_JSON_F6, BB_JSON_F5,      \
        BB_JSON_F4, BB_JSON_F3, BB_JSON_F2, BB_JSON_F1)(T, __VA_ARGS__))

// Inside a record's class body: the members (up to 24) that are its JSON keys.
#define BB_JSON_FIELDS(Type, ...)                                      \
    friend constexpr auto BbJsonFields(std::type_identity<Type>) {     \
        return std::make_tuple(BB_JSON_FIELD_LIST(Type, __VA_ARGS__)); \
    }

// As BB_JSON_FIELDS, for a record that also carries the keys of a record base class.
#define BB_JSON_FIELDS_DERIVED(Type, Base, ...)                                        \
    friend constexpr auto BbJsonFields(std::type_identity<Type>) {                     \
        return std::tuple_cat(::bb::json::FieldsOf<Base>(),                            \
                              std::make_tuple(BB_JSON_FIELD_LIST(Type, __VA_ARGS__))); \
    }

// Outside the class, in the type's namespace, for a type whose definition you do not own.
#define BB_JSON_RECORD(Type, ...)                                      \
    inline constexpr auto BbJsonFields(std::type_identity<Type>) {     \
        return std::make_tuple(BB_JSON_FIELD_LIST(Type, __VA_ARGS__)); \
    }
