#pragma once
// Number, duration and date texts in the invariant culture (a point as decimal separator,
// whatever the C locale says), and the parsing rules for texts that come from outside.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/format/date_time.h"

namespace bb {

// Two decimals ("{0:F2}", pattern "0.00"): the value is first rounded to 7 significant digits
// (float) or 15 (double), then that decimal string is rounded to two places, half away from
// zero. A zero result never carries a minus sign.
std::string FormatF2(float value);
std::string FormatF2(double value);

// General format ("{0}"): 7 (float) or 15 (double) significant digits, half away from zero,
// trailing zeros dropped; fixed notation when the decimal exponent e is in -5 < e < 7 (float)
// or -5 < e < 15 (double), else d.ddddddE+XX.
std::string FormatGeneral(float value);
std::string FormatGeneral(double value);

// Plain decimal, no separators.
std::string FormatInt(std::int64_t value);

// Span components "mm:ss" and "hh:mm:ss": hours of the day part (00-23, days dropped), minutes,
// whole seconds (truncated). The span is first rounded to the nearest millisecond; a negative
// span prints its magnitude.
std::string FormatSpanMmSs(double seconds);
std::string FormatSpanHhMmSs(double seconds);

// "yyyy-MM-dd hh:mm:ss" with hh the 12-hour clock 01-12 and no AM/PM mark.
std::string FormatDate12(const DateTime& time);

// Optional surrounding white space, optional sign, ASCII digits only. Overflow fails.
std::optional<int> ParseInt(std::string_view text);
std::optional<std::int64_t> ParseInt64(std::string_view text);

// Optional surrounding white space, optional sign, digits with at most one point, optional
// exponent (e/E, optional sign, digits). Group separators (commas) are rejected. Non-finite
// results fail.
std::optional<double> ParseDecimal(std::string_view text);

// ceil(a * b) with the product rounded to single precision first; clamped to the int range
// (NaN gives 0).
int CeilToInt(float a, float b);

}  // namespace bb
