/*
 * Turns JSON text into a tree, converts single JSON values to C++ values and back, and prints
 * trees again. ParseTreeQuiet builds the tree; the header's Read templates then walk it and call
 * the Read functions here for each scalar they meet. A false return leaves the reason in
 * ReadError, and each enclosing level adds its key or index through PrependPath while the
 * recursion unwinds. Outputs count only after a true return. Nothing is shared between calls: all
 * results travel through the parameters and return values.
 */
#include "sdk/json/json_parser.h"

#include <fmt/format.h>

#include <charconv>
#include <exception>

#include "platform/log/log.h"

namespace bb::json::detail {

namespace {

// Succeeds only if the number spans the whole text: "12" passes, while "12x", " 12" and "+12" do
// not, since from_chars skips neither blanks nor a plus sign. It ignores the locale. After "12x"
// `out` already holds 12, so a caller must not use it on false.
template <class Number>
bool ParseWholeText(std::string_view text, Number& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

// The path is empty when the top value itself did not fit; otherwise the result reads like
// "configs[3].colors: expected an array, got string".
std::string ReadError::Text() const {
    return path.empty() ? message : path + ": " + message;
}

std::string KindName(const nlohmann::json& j) {
    return j.type_name();
}

// Called from the innermost level outwards. For a failure at configs[3].colors the path grows from
// "colors" to "[3].colors" to "configs[3].colors"; a dot goes in only before a key, never before
// "[" or an empty path.
void PrependPath(ReadError& error, std::string_view segment, bool isIndex) {
    const char* separator = error.path.empty() || error.path.front() == '[' ? "" : ".";
    error.path = isIndex ? fmt::format("[{}]{}{}", segment, separator, error.path)
                         : fmt::format("{}{}{}", segment, separator, error.path);
}

// Range-checks for every integer width at once, so ReadInt can stay a thin template. The result
// lands in `outUnsigned` if `isUnsigned` is set, else in `out`; two outputs are needed because no
// single 64-bit type holds both -1 and 18446744073709551615.
bool ReadInteger(const nlohmann::json& j, long long min, unsigned long long max, long long& out,
                 unsigned long long& outUnsigned, bool& isUnsigned, ReadError& error) {
    isUnsigned = false;
    // Must come before the is_number_integer test, which is also true for unsigned values and
    // would push those above the long long maximum through a signed type.
    if (j.is_number_unsigned()) {
        const auto v = j.get<unsigned long long>();
        if (v > max) {
            error.message = fmt::format("{} is out of range", v);
            return false;
        }
        outUnsigned = v;
        isUnsigned = true;
        return true;
    }
    if (j.is_number_integer()) {
        const auto v = j.get<long long>();
        // The sign test guards the cast: a negative value turned unsigned would become huge and
        // fail against `max`.
        if (v < min || (v > 0 && static_cast<unsigned long long>(v) > max)) {
            error.message = fmt::format("{} is out of range", v);
            return false;
        }
        out = v;
        return true;
    }
    if (j.is_number_float()) {
        const double t = std::trunc(j.get<double>());
        // (double)max + 1 is exact for every integer type's max (2^k - 1 or rounds to 2^k).
        if (!std::isfinite(t) || t < static_cast<double>(min) ||
            t >= static_cast<double>(max) + 1.0) {
            error.message = fmt::format("{} is out of range", j.get<double>());
            return false;
        }
        // -0.5 truncates to -0.0, which is not below zero, and so is returned as unsigned 0.
        if (t < 0) {
            out = static_cast<long long>(t);
        } else {
            outUnsigned = static_cast<unsigned long long>(t);
            isUnsigned = true;
        }
        return true;
    }
    if (j.is_string()) {
        const auto& text = j.get_ref<const std::string&>();
        long long s = 0;
        unsigned long long u = 0;
        // Signed is tried first. Text that parses but is out of range drops to the error below;
        // only text that fails here, such as "18446744073709551615", gets the unsigned attempt.
        // "12.5" fails both, unlike the bare number 12.5.
        if (ParseWholeText(text, s)) {
            if (s >= min && (s <= 0 || static_cast<unsigned long long>(s) <= max)) {
                out = s;
                return true;
            }
        } else if (ParseWholeText(text, u) && u <= max) {
            outUnsigned = u;
            isUnsigned = true;
            return true;
        }
        error.message = fmt::format("text \"{}\" is not an integer in range", text);
        return false;
    }
    error.message = "expected a number, got " + KindName(j);
    return false;
}

bool ReadFloating(const nlohmann::json& j, double& out, ReadError& error) {
    if (j.is_number()) {
        out = j.get<double>();
        return true;
    }
    if (j.is_string()) {
        const auto& text = j.get_ref<const std::string&>();
        // from_chars also accepts "inf" and "nan", so text can yield a non-finite value.
        if (ParseWholeText(text, out)) {
            return true;
        }
        error.message = fmt::format("text \"{}\" is not a number", text);
        return false;
    }
    error.message = "expected a number, got " + KindName(j);
    return false;
}

bool ReadBool(const nlohmann::json& j, bool& out, ReadError& error) {
    if (j.is_boolean()) {
        out = j.get<bool>();
        return true;
    }
    // Any nonzero integer counts as true; a fractional number such as 1.0 is refused.
    if (j.is_number_integer()) {
        out = j.get<long long>() != 0;
        return true;
    }
    if (j.is_string()) {
        const auto& text = j.get_ref<const std::string&>();
        if (text == "true" || text == "True") {
            out = true;
            return true;
        }
        if (text == "false" || text == "False") {
            out = false;
            return true;
        }
        error.message = fmt::format("text \"{}\" is not a boolean", text);
        return false;
    }
    error.message = "expected a boolean, got " + KindName(j);
    return false;
}

bool ReadString(const nlohmann::json& j, std::string& out, ReadError& error) {
    if (j.is_string()) {
        out = j.get<std::string>();
    } else if (j.is_number_unsigned()) {
        out = std::to_string(j.get<unsigned long long>());
    } else if (j.is_number_integer()) {
        out = std::to_string(j.get<long long>());
    } else if (j.is_number_float()) {
        out = fmt::format("{}", j.get<double>());
    } else if (j.is_boolean()) {
        out = j.get<bool>() ? "true" : "false";
    } else {
        error.message = "expected a string, got " + KindName(j);
        return false;
    }
    return true;
}

// Non-finite values pass unchanged. The bound is strict because a value exactly half a step above
// the largest float would round to infinity. Thus 3.4028235e38, the shortest text of that float,
// is clamped onto it, while 1e39 fails.
bool NarrowToFloat(double& value, ReadError& error) {
    constexpr double kMax = std::numeric_limits<float>::max();
    constexpr double kHalfUlpAtMax = 0x1p103;  // the float ulp at FLT_MAX is 2^104
    if (!std::isfinite(value) || std::fabs(value) <= kMax) {
        return true;
    }
    if (std::fabs(value) < kMax + kHalfUlpAtMax) {
        value = std::copysign(kMax, value);
        return true;
    }
    error.message = fmt::format("{} is out of range for float", value);
    return false;
}

nlohmann::json WriteFloat(float value) {
    if (!std::isfinite(value)) {
        return nlohmann::json(nullptr);  // JSON has no NaN or infinity
    }
    // Widen through the float's shortest decimal form so the text reads "0.1", not
    // "0.10000000149011612"; fall back to the exact widening if that would not read back.
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    double widened = 0;
    // The buffer has no terminating zero, so its length comes from `end`.
    if (ec == std::errc() && ParseWholeText(std::string_view(buffer, end - buffer), widened) &&
        static_cast<float>(widened) == value) {
        return nlohmann::json(widened);
    }
    return nlohmann::json(static_cast<double>(value));
}

// NaN and infinity become null, which on reading leaves the member at its default.
nlohmann::json WriteDouble(double value) {
    if (!std::isfinite(value)) {
        return nlohmann::json(nullptr);
    }
    return nlohmann::json(value);  // the writer prints the shortest form that reads back
}

// The message is passed as an argument, not as the format string, because it may quote JSON with
// braces.
void LogFailure(std::string_view what) {
    log::Error("JsonParser: {}", what);
}

// Writes `error` only on failure. Empty text would be a parse error, so ParseTree and TryParse
// test for it beforehand.
std::optional<nlohmann::json> ParseTreeQuiet(std::string_view text, std::string& error) {
    // Copying, writing and mapping a tree recurse; a depth cap keeps hostile text from
    // overflowing the stack there. Real documents nest a handful of levels.
    struct TooDeep : std::exception {
        const char* what() const noexcept override { return "text nested too deeply"; }
    };
    const auto limitDepth = [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        if (depth > kMaxDepth) {
            // Throwing abandons the parse at once; returning false would merely drop the value and
            // carry on.
            throw TooDeep();
        }
        return true;
    };
    try {
        return nlohmann::json::parse(text, limitDepth);
    } catch (const std::exception& e) {
        error = e.what();
    }
    return std::nullopt;
}

std::optional<nlohmann::json> ParseTree(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    std::string error;
    std::optional<nlohmann::json> tree = ParseTreeQuiet(text, error);
    if (!tree) {
        LogFailure(error);
    }
    return tree;
}

std::string Dump(const nlohmann::json& tree) {
    try {
        // Invalid UTF-8 in a text is replaced rather than failing the whole write.
        return tree.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (const std::exception& e) {
        LogFailure(e.what());
    }
    return {};
}

}  // namespace bb::json::detail
