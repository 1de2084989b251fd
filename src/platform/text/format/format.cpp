#include "platform/text/format/format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace bb {
namespace {

// A finite decimal: value = (negative ? -1 : 1) * 0.d1d2d3... * 10^pointPos, i.e. `pointPos`
// digits stand before the decimal point (it may be <= 0 or larger than digits.size()).
// `digits` has no leading zeros; an empty string means zero.
struct Decimal {
    bool negative = false;
    std::string digits;
    int pointPos = 0;
};

// Adds one in the last place of a string of decimal digits. A carry out of the first digit
// prepends a '1', so the string grows by one digit; returns whether it did.
bool AddOneInLastPlace(std::string& digits) {
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') {
        digits[i - 1] = '0';
        --i;
    }
    if (i == 0) {
        digits.insert(digits.begin(), '1');
        return true;
    }
    ++digits[i - 1];
    return false;
}

// The exact value of `v` rounded to `sig` significant digits, half away from zero.
// to_chars gives correctly rounded digits (ties to even on the exact binary value); asking for
// many more digits than needed and rounding that string again is exact except when the longer
// string ends in an exact "5000..." at our rounding place, where it may itself have been rounded;
// then the full exact expansion (at most 767 significant digits for a double) settles it.
Decimal RoundSignificant(double v, int sig) {
    Decimal out;
    out.negative = std::signbit(v);
    if (v == 0) {
        return out;
    }
    auto digitsAt = [&](int precision, std::string& mantissa, int& exponent) {
        std::array<char, 1200> buf{};
        auto res = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(v),
                                 std::chars_format::scientific, precision);
        std::string_view text(buf.data(), static_cast<std::size_t>(res.ptr - buf.data()));
        std::size_t e = text.find('e');
        mantissa.clear();
        for (char c : text.substr(0, e)) {
            if (c != '.') {
                mantissa.push_back(c);
            }
        }
        exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    };
    std::string mantissa;
    int exponent = 0;
    digitsAt(40, mantissa, exponent);
    auto tailIsExactHalf = [&] {
        if (mantissa[static_cast<std::size_t>(sig)] != '5') {
            return false;
        }
        return std::all_of(mantissa.begin() + sig + 1, mantissa.end(),
                           [](char c) { return c == '0'; });
    };
    if (tailIsExactHalf()) {
        digitsAt(800, mantissa, exponent);
    }
    bool roundUp = mantissa[static_cast<std::size_t>(sig)] >= '5';
    std::string kept = mantissa.substr(0, static_cast<std::size_t>(sig));
    int pointPos = exponent + 1;
    if (roundUp && AddOneInLastPlace(kept)) {
        kept.pop_back();  // "99" became "100": keep `sig` digits
        ++pointPos;
    }
    while (!kept.empty() && kept.back() == '0') {
        kept.pop_back();
    }
    out.digits = std::move(kept);
    out.pointPos = pointPos;
    return out;
}

// Digit at position `pos` of the decimal, digits[0] being position 0 (zero outside).
char DigitAt(const Decimal& d, int pos) {
    if (pos < 0 || pos >= static_cast<int>(d.digits.size())) {
        return '0';
    }
    return d.digits[static_cast<std::size_t>(pos)];
}

// Fixed notation with exactly `decimals` places, rounding the decimal half away from zero.
std::string FixedFromDecimal(const Decimal& d, int decimals) {
    // Digit string covering integer part and `decimals` places; index i of the result stands
    // for digit position (i + firstPos) of d.
    int intDigits = std::max(d.pointPos, 1);
    int firstPos = d.pointPos - intDigits;  // <= 0: leading zeros
    int count = intDigits + decimals;
    std::string body(static_cast<std::size_t>(count), '0');
    for (int i = 0; i < count; ++i) {
        body[static_cast<std::size_t>(i)] = DigitAt(d, i + firstPos);
    }
    bool roundUp = DigitAt(d, count + firstPos) >= '5';
    if (roundUp && AddOneInLastPlace(body)) {
        ++intDigits;
    }
    bool isZero = std::all_of(body.begin(), body.end(), [](char c) { return c == '0'; });
    std::string out;
    if (d.negative && !isZero) {
        out.push_back('-');
    }
    out.append(body, 0, static_cast<std::size_t>(intDigits));
    if (decimals > 0) {
        out.push_back('.');
        out.append(body, static_cast<std::size_t>(intDigits), std::string::npos);
    }
    return out;
}

std::string NonFinite(double v) {
    if (std::isnan(v)) {
        return "NaN";
    }
    return v < 0 ? "-Infinity" : "Infinity";
}

std::string F2(double v, int sig) {
    if (!std::isfinite(v)) {
        return NonFinite(v);
    }
    return FixedFromDecimal(RoundSignificant(v, sig), 2);
}

std::string General(double v, int sig) {
    if (!std::isfinite(v)) {
        return NonFinite(v);
    }
    Decimal d = RoundSignificant(v, sig);
    if (d.digits.empty()) {
        return "0";
    }
    std::string out = d.negative ? "-" : "";
    int e = d.pointPos - 1;  // scientific exponent: d.ddd x 10^e
    const int n = static_cast<int>(d.digits.size());
    if (e > -5 && e < sig) {
        if (d.pointPos <= 0) {
            out += "0.";
            out.append(static_cast<std::size_t>(-d.pointPos), '0');
            out += d.digits;
        } else if (d.pointPos >= n) {
            out += d.digits;
            out.append(static_cast<std::size_t>(d.pointPos - n), '0');
        } else {
            out.append(d.digits, 0, static_cast<std::size_t>(d.pointPos));
            out.push_back('.');
            out.append(d.digits, static_cast<std::size_t>(d.pointPos), std::string::npos);
        }
        return out;
    }
    out.push_back(d.digits[0]);
    if (n > 1) {
        out.push_back('.');
        out.append(d.digits, 1, std::string::npos);
    }
    out.push_back('E');
    out.push_back(e < 0 ? '-' : '+');
    int mag = std::abs(e);
    if (mag < 10) {
        out.push_back('0');
    }
    out += std::to_string(mag);
    return out;
}

void AppendTwo(std::string& out, long long v) {
    out.push_back(static_cast<char>('0' + (v / 10) % 10));
    out.push_back(static_cast<char>('0' + v % 10));
}

// |span| in whole milliseconds, the span first rounded to the nearest millisecond (half away
// from zero). Non-finite spans count as zero; huge ones are clamped.
long long SpanMagnitudeMs(double seconds) {
    if (!std::isfinite(seconds)) {
        return 0;
    }
    double ms = std::round(std::fabs(seconds) * 1000.0);
    constexpr double kMax = 9.0e18;
    return static_cast<long long>(std::min(ms, kMax));
}

bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view TrimWhite(std::string_view text) {
    while (!text.empty() && IsWhite(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsWhite(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

template <class Int>
std::optional<Int> ParseIntegral(std::string_view text) {
    text = TrimWhite(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || !std::all_of(text.begin(), text.end(), IsDigit)) {
        return std::nullopt;
    }
    // Accumulate towards the negative side, which holds the larger magnitude.
    Int value = 0;
    constexpr Int kMin = std::numeric_limits<Int>::min();
    for (char c : text) {
        Int digit = static_cast<Int>(c - '0');
        if (value < (kMin + digit) / 10) {
            return std::nullopt;
        }
        value = static_cast<Int>(value * 10 - digit);
    }
    if (!negative) {
        if (value == kMin) {
            return std::nullopt;
        }
        value = static_cast<Int>(-value);
    }
    return value;
}

}  // namespace

std::string FormatF2(float value) {
    return F2(static_cast<double>(value), 7);
}
std::string FormatF2(double value) {
    return F2(value, 15);
}
std::string FormatGeneral(float value) {
    return General(static_cast<double>(value), 7);
}
std::string FormatGeneral(double value) {
    return General(value, 15);
}

std::string FormatInt(std::int64_t value) {
    std::array<char, 24> buf{};
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    return std::string(buf.data(), res.ptr);
}

std::string FormatSpanMmSs(double seconds) {
    long long ms = SpanMagnitudeMs(seconds);
    std::string out;
    AppendTwo(out, (ms / 60000) % 60);
    out.push_back(':');
    AppendTwo(out, (ms / 1000) % 60);
    return out;
}

std::string FormatSpanHhMmSs(double seconds) {
    long long ms = SpanMagnitudeMs(seconds);
    std::string out;
    AppendTwo(out, (ms / 3600000) % 24);
    out.push_back(':');
    AppendTwo(out, (ms / 60000) % 60);
    out.push_back(':');
    AppendTwo(out, (ms / 1000) % 60);
    return out;
}

std::string FormatDate12(const DateTime& t) {
    std::string out;
    int year = std::clamp(t.year, 0, 9999);
    AppendTwo(out, year / 100);
    AppendTwo(out, year % 100);
    out.push_back('-');
    AppendTwo(out, t.month);
    out.push_back('-');
    AppendTwo(out, t.day);
    out.push_back(' ');
    int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    AppendTwo(out, hour12);
    out.push_back(':');
    AppendTwo(out, t.minute);
    out.push_back(':');
    AppendTwo(out, t.second);
    return out;
}

std::optional<int> ParseInt(std::string_view text) {
    return ParseIntegral<int>(text);
}
std::optional<std::int64_t> ParseInt64(std::string_view text) {
    return ParseIntegral<std::int64_t>(text);
}

std::optional<double> ParseDecimal(std::string_view text) {
    text = TrimWhite(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Grammar check: digits* [ '.' digits* ] (at least one digit) [ (e|E) [sign] digits+ ].
    std::size_t i = 0;
    std::size_t mantissaDigits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
        ++mantissaDigits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0) {
        return std::nullopt;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        std::size_t expDigits = 0;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0) {
            return std::nullopt;
        }
    }
    if (i != text.size()) {
        return std::nullopt;
    }
    // from_chars wants no leading '+' and no bare leading point; both are normalised here.
    std::string normal;
    normal.reserve(text.size() + 1);
    if (text.front() == '.') {
        normal.push_back('0');
    }
    normal.append(text);
    double value = 0;
    auto res = std::from_chars(normal.data(), normal.data() + normal.size(), value,
                               std::chars_format::general);
    if (res.ec != std::errc() || res.ptr != normal.data() + normal.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

int CeilToInt(float a, float b) {
    volatile float product = a * b;  // stored in single precision before the ceiling
    float up = std::ceil(static_cast<float>(product));
    if (std::isnan(up)) {
        return 0;
    }
    if (up >= 2147483648.0f) {
        return INT_MAX;
    }
    if (up <= -2147483648.0f) {
        return INT_MIN;
    }
    return static_cast<int>(up);
}

}  // namespace bb
