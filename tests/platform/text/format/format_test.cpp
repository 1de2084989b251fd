/*
 * Pins down the exact text that numbers, time spans and dates turn into, and which texts parse
 * back into numbers. Most tests walk a table of inputs and expected results, and print the input
 * when one fails. Decimal formatting works in two steps, first to the significant digits of the
 * type and then to the wanted places, so results can differ from printf. Parsing returns an empty
 * optional for whatever it rejects, and none of it may depend on the process locale.
 */
#include "platform/text/format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <stdexcept>
#include <string>

namespace bb {
namespace {

// Kept apart from DoubleCase so that the value stays a float and selects the single-precision
// overload, which rounds to 7 digits instead of 15.
struct FloatCase {
    float value;
    const char* expected;
};
struct DoubleCase {
    double value;
    const char* expected;
};

// The second rounding sees only what the first one left. 2.675f becomes 2.675000 and then 2.68,
// while 1234567.88f has already lost its fraction and becomes 1234568.00. The sign is dropped when
// the rounded result is zero, as with -0.001f.
TEST(FormatF2, SingleRoundsToSevenDigitsThenToTwoPlaces) {
    const FloatCase cases[] = {
        {2.675f, "2.68"},           // exact binary value is 2.67499995...; printf gives 2.67
        {123456.78f, "123456.80"},  // 7 digits first: 123456.8
        {1234567.88f, "1234568.00"},
        {0.125f, "0.13"},  // half away from zero, not to even
        {-0.125f, "-0.13"},
        {-0.001f, "0.00"},  // no minus sign on zero
        {-0.0f, "0.00"},
        {0.0f, "0.00"},
        {1.0f, "1.00"},
        {0.005f, "0.01"},
        {0.1f, "0.10"},
        {9.995f, "10.00"},  // carry through every digit
        {3.25f, "3.25"},
        {16777216.0f, "16777220.00"},  // 8 digits reduced to 7 significant
        {1e-8f, "0.00"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatF2(c.value), c.expected) << "value " << c.value;
    }
}

// The same two steps with 15 digits. 12345678901234.5 uses exactly 15 and keeps its half, and 1e20
// is padded with zeros beyond them. -0.005 reaches -0.01 and keeps its sign, but -0.0049 rounds to
// zero and loses it.
TEST(FormatF2, DoubleRoundsToFifteenDigitsThenToTwoPlaces) {
    const DoubleCase cases[] = {
        {0.125, "0.13"},
        {1.005, "1.01"},  // 1.00499999999999989... -> 1.00500000000000 -> 1.01
        {99.995, "100.00"},
        {2.675, "2.68"},
        {-0.001, "0.00"},
        {-0.005, "-0.01"},
        {-0.0049, "0.00"},
        {0.0, "0.00"},
        {123456.785, "123456.79"},
        {1234567.885, "1234567.89"},
        {12345678901234.5, "12345678901234.50"},
        {1e20, "100000000000000000000.00"},
        {0.3, "0.30"},
        {10.0, "10.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatF2(c.value), c.expected) << "value " << c.value;
    }
}

TEST(FormatGeneral, SingleUsesSevenDigitsAndSwitchesToExponentOutsideRange) {
    const FloatCase cases[] = {
        {298.13f, "298.13"},
        {300.0f, "300"},
        {1.0f / 3.0f, "0.3333333"},
        {65747.125f, "65747.13"},  // an exact tie rounds away from zero
        {1e7f, "1E+07"},
        {1234567.0f, "1234567"},
        {9999999.0f, "9999999"},
        {99999999.0f, "1E+08"},
        {12345678.0f, "1.234568E+07"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {0.000123456f, "0.000123456"},
        {0.0000123f, "1.23E-05"},
        {-2.5f, "-2.5"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {0.1f, "0.1"},
        {3.4028235e38f, "3.402823E+38"},
        {1e-40f, "9.999946E-41"},  // subnormal: nearest float is 9.99994610...e-41
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatGeneral(c.value), c.expected) << "value " << c.value;
    }
}

// The upper switch moves with the precision: 123456789012345 has 15 digits and stays plain, while
// 1e15 needs 16 and gets an exponent. 0.1 + 0.2 is 0.30000000000000004, and rounding to 15 digits
// hides the tail.
TEST(FormatGeneral, DoubleUsesFifteenDigits) {
    const DoubleCase cases[] = {
        {0.1, "0.1"},        {1.0 / 3.0, "0.333333333333333"},
        {298.13, "298.13"},  {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},     {1234567890123456.0, "1.23456789012346E+15"},
        {0.1 + 0.2, "0.3"},  {1e-5, "1E-05"},
        {-1e100, "-1E+100"}, {0.0, "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatGeneral(c.value), c.expected) << "value " << c.value;
    }
}

// Switches the C and C++ locales to one that writes a decimal comma, and back at the end.
class CommaLocale {
  public:
    CommaLocale() {
        // Systems spell the same locale differently, and setlocale returns null for a name that is
        // not installed.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
            if (std::setlocale(LC_ALL, name) == nullptr)
                continue;
            // A name that is accepted is not enough; the locale must really write a comma.
            if (std::string(std::localeconv()->decimal_point) == ",") {
                _name = name;
                break;
            }
            // Undoes a locale that was accepted but has no comma, so that a failed search ends in
            // "C".
            std::setlocale(LC_ALL, "C");
        }
        if (!_name.empty()) {
            try {
                std::locale::global(std::locale(_name));  // also resets the C locale to it
            } catch (const std::runtime_error&) {
                // Only the C library knows the name; its locale is set already.
            }
        }
    }
    ~CommaLocale() {
        // Runs on each way out of the test, a skip or failed assertion included, so later tests
        // start from the plain "C" locale.
        std::setlocale(LC_ALL, "C");
        std::locale::global(std::locale::classic());
    }
    // A copy's destructor would reset the locale while the first object still counts on it.
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;
    // The locale in force; empty when none with a decimal comma is installed.
    const std::string& Name() const { return _name; }

  private:
    std::string _name;
};

TEST(FormatText, IgnoresTheCLocale) {
    // A locale with a decimal comma must not leak into the texts.
    CommaLocale comma;
    // Without such a locale the checks below would pass and prove nothing, so the test reports a
    // skip instead.
    if (comma.Name().empty()) {
        GTEST_SKIP() << "no locale with a decimal comma is installed (scripts/deps.sh generates "
                        "de_DE.UTF-8); the texts were not checked under one";
    }
    ASSERT_STREQ(std::localeconv()->decimal_point, ",") << comma.Name();
    EXPECT_EQ(FormatF2(3.25f), "3.25");
    EXPECT_EQ(FormatGeneral(298.13f), "298.13");
    // A parser that followed the locale would stop at the point here and accept the comma in the
    // next check.
    EXPECT_EQ(ParseDecimal("3.25"), 3.25);
    EXPECT_EQ(ParseDecimal("3,25"), std::nullopt) << "a comma is no decimal point here";
}

TEST(FormatInt, PlainDecimalWithoutSeparators) {
    EXPECT_EQ(FormatInt(0), "0");
    EXPECT_EQ(FormatInt(1234567), "1234567");
    EXPECT_EQ(FormatInt(-42), "-42");
    // The magnitude of this value does not fit in a signed 64-bit integer, so negating it before
    // printing would overflow.
    EXPECT_EQ(FormatInt(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

// Minutes are the part within the hour, not the total: 5400 s is 01:30:00, so the short form shows
// 30:00. Hours are likewise the part within the day. 59.9996 s rounds to 60.000 and shows 01:00,
// while 59.9994 rounds to 59.999 and is cut to 00:59. NaN counts as zero.
TEST(FormatSpan, ShowsComponentsOfTheSpan) {
    struct Case {
        double seconds;
        const char* mmss;
        const char* hhmmss;
    };
    const Case cases[] = {
        {5400, "30:00", "01:30:00"},
        {25 * 3600, "00:00", "01:00:00"},  // whole days dropped
        {59.9996, "01:00", "00:01:00"},    // rounded to the millisecond before truncation
        {59.9994, "00:59", "00:00:59"},
        {59.9, "00:59", "00:00:59"},  // seconds truncate
        {-90, "01:30", "00:01:30"},   // magnitude of a negative span
        {-5400.5, "30:00", "01:30:00"},
        {3599, "59:59", "00:59:59"},
        {3600, "00:00", "01:00:00"},
        {0, "00:00", "00:00:00"},
        {86399.9994, "59:59", "23:59:59"},
        {std::numeric_limits<double>::quiet_NaN(), "00:00", "00:00:00"},
        {1e300, "", ""},  // only checks that a huge span does not crash
    };
    for (const auto& c : cases) {
        std::string mmss = FormatSpanMmSs(c.seconds);
        std::string hhmmss = FormatSpanHhMmSs(c.seconds);
        // An empty expectation marks the huge span. Both functions have run by now, and only the
        // length of "hh:mm:ss" is checked.
        if (*c.mmss == '\0') {
            EXPECT_EQ(hhmmss.size(), 8u);
            continue;
        }
        EXPECT_EQ(mmss, c.mmss) << c.seconds;
        EXPECT_EQ(hhmmss, c.hhmmss) << c.seconds;
    }
}

// Hour 0 and hour 12 both print as 12, and 13 prints as 01. With no morning or afternoon mark,
// half past midnight and half past noon give the same text. Years are padded to four digits.
TEST(FormatDate12, UsesTwelveHourClockWithoutMark) {
    struct Case {
        DateTime time;
        const char* expected;
    };
    const Case cases[] = {
        {{2024, 3, 9, 0, 30, 5}, "2024-03-09 12:30:05"},
        {{2024, 3, 9, 12, 0, 0}, "2024-03-09 12:00:00"},
        {{2024, 12, 31, 13, 5, 59}, "2024-12-31 01:05:59"},
        {{2024, 1, 1, 11, 59, 59}, "2024-01-01 11:59:59"},
        {{2024, 1, 1, 23, 1, 2}, "2024-01-01 11:01:02"},
        {{987, 1, 1, 1, 0, 0}, "0987-01-01 01:00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatDate12(c.time), c.expected);
    }
}

// White space is trimmed at both ends, then one optional sign and at least one ASCII digit must
// make up the whole text. Leading zeros do not mean octal. A value out of range is rejected, not
// clamped, so 2147483648 gives no result.
TEST(ParseInt, AcceptsSignAndWhiteSpaceAndRejectsEverythingElse) {
    struct Case {
        const char* text;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {"42", 42},
        {"  -17 ", -17},
        {"+8", 8},
        {"\t7\n", 7},
        {"0", 0},
        {"-0", 0},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"2147483648", std::nullopt},  // overflow
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {"1 2", std::nullopt},
        {"12a", std::nullopt},
        {"0x10", std::nullopt},
        {"1,000", std::nullopt},
        {"1.0", std::nullopt},
        {"\xd9\xa3", std::nullopt},  // Arabic-Indic digit three
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseInt(c.text), c.expected) << "text '" << c.text << "'";
    }
    // The lowest value is one further from zero than the highest, so these digits are valid only
    // with the minus sign.
    EXPECT_EQ(ParseInt64("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(ParseInt64("9223372036854775808"), std::nullopt);
}

// One side of the point may be empty, but not both, and an exponent needs a digit of its own.
// Names such as NaN and inf and hexadecimal floats are refused, though the C library's strtod
// takes them. 1e400 is well formed but exceeds a double, so it is refused as well.
TEST(ParseDecimal, AcceptsPointSignAndExponentAndRejectsCommas) {
    struct Case {
        const char* text;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {"3.25", 3.25},
        {" -0.5 ", -0.5},
        {"+12", 12.0},
        {".5", 0.5},
        {"5.", 5.0},
        {"1e3", 1000.0},
        {"1.5E-2", 0.015},
        {"2e+2", 200.0},
        {"0", 0.0},
        {"3,25", std::nullopt},
        {"1,000.00", std::nullopt},
        {"1.2.3", std::nullopt},
        {".", std::nullopt},
        {"", std::nullopt},
        {"e5", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"abc", std::nullopt},
        {"NaN", std::nullopt},
        {"inf", std::nullopt},
        {"0x1p3", std::nullopt},
        {"1e400", std::nullopt},  // not finite
        {"12元", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseDecimal(c.text), c.expected) << "text '" << c.text << "'";
    }
}

// The product must be rounded to float before the ceiling. 0.1f is slightly above 0.1, so in
// double precision times 30 it gives about 3.00000004 and a ceiling of 4; as a float it is exactly
// 3. Results beyond int are clamped to its limits, and NaN gives 0, since converting such values
// directly is undefined. 2147483520 is the largest float below 2^31 and must pass unclamped.
TEST(CeilToInt, CeilsTheSinglePrecisionProductAndClamps) {
    struct Case {
        float a, b;
        int expected;
    };
    const Case cases[] = {
        {0.1f, 30.0f, 3},  // 0.1f * 30 rounds to exactly 3.0f in single precision
        {2.5f, 2.0f, 5},
        {2.6f, 2.0f, 6},
        {-2.5f, 1.0f, -2},
        {0.0f, 5.0f, 0},
        {1e20f, 1e10f, std::numeric_limits<int>::max()},
        {-1e20f, 1e10f, std::numeric_limits<int>::min()},
        {2147483520.0f, 1.0f, 2147483520},
        {std::numeric_limits<float>::quiet_NaN(), 1.0f, 0},
        {std::numeric_limits<float>::infinity(), 1.0f, std::numeric_limits<int>::max()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CeilToInt(c.a, c.b), c.expected) << c.a << " * " << c.b;
    }
}

TEST(DateTime, EpochRoundTripAndArithmetic) {
    const DateTime start{2024, 2, 28, 23, 59, 30, 250};
    EXPECT_EQ(DateTime::FromEpochMilliseconds(start.ToEpochMilliseconds()), start);
    // 30 s reach midnight on 29 February, and a further 86400 s reach 1 March; the 250 ms carry
    // through.
    EXPECT_EQ(start.AddSeconds(86400 + 30), (DateTime{2024, 3, 1, 0, 0, 0, 250}));  // leap day
    EXPECT_EQ(DateTime::SecondsBetween(start.AddSeconds(90.5), start), 90.5);
    // Fields left out of the braces count as zero, so this is midnight.
    EXPECT_EQ((DateTime{1970, 1, 1}).ToEpochMilliseconds(), 0);
    // Times before 1970 must round down to the earlier second: -1 ms is second -1 plus 999 ms, not
    // second 0 with a negative remainder.
    EXPECT_EQ(DateTime::FromEpochMilliseconds(-1), (DateTime{1969, 12, 31, 23, 59, 59, 999}));
}

}  // namespace
}  // namespace bb
