// The two texts the lucky draw shows: the time left on the wheel and the amount won.
#include <gtest/gtest.h>

#include <cmath>

#include "ui/luckydraw/popup_lucky_draw.h"

namespace bb {
namespace {

struct CountdownCase {
    double seconds;
    const char* text;
};

void PrintTo(const CountdownCase& c, std::ostream* os) {
    *os << c.seconds << " s";
}

class Countdown : public ::testing::TestWithParam<CountdownCase> {};

TEST_P(Countdown, ShowsTheTimeLeft) {
    EXPECT_EQ(PopupLuckyDraw::CountdownText(GetParam().seconds), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Spans, Countdown,
    ::testing::Values(CountdownCase{600, "10:00"}, CountdownCase{599.9, "09:59"},
                      CountdownCase{0.4, "00:00"}, CountdownCase{59.9996, "01:00"},
                      CountdownCase{3599.999, "59:59"},
                      // From an hour on the hours stand in front instead of being dropped.
                      CountdownCase{3600, "1:00:00"}, CountdownCase{3900, "1:05:00"},
                      CountdownCase{36000 + 61.5, "10:01:01"},
                      // Days count as hours: a deadline a day away is not "00:00:00".
                      CountdownCase{90000, "25:00:00"},
                      // Never a minus sign or garbage for a span that is not a time.
                      CountdownCase{-5, "00:05"}, CountdownCase{std::nan(""), "00:00"}));

TEST(LuckyResult, AmountTextCarriesTheSizedYuanSign) {
    EXPECT_EQ(PopupLuckyResult::AmountText(41000), "+410.00<size=100>元</size>");
    EXPECT_EQ(PopupLuckyResult::AmountText(30), "+0.30<size=100>元</size>");
    EXPECT_EQ(PopupLuckyResult::AmountText(std::nullopt), PopupLuckyResult::kFailedText);
}

}  // namespace
}  // namespace bb
