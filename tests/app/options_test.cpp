/*
 * Feeds argument lists to ParseOptions and checks both outcomes: accepted lists fill the options,
 * refused ones give an exact error text. Each row gets its own ParseOptions call and result.
 */
#include <gtest/gtest.h>

#include "app/options.h"

using namespace bb::app;

TEST(Options, UnderstoodCommandLines) {
    struct Case {
        std::vector<std::string> args;
        std::function<void(const Options&)> check;
    };
    const Case cases[] = {
        {{},
         [](const Options& o) {
             EXPECT_FALSE(o.headless);
             // 0 means that no --frames was given. It cannot be confused with a request, because
             // an explicit 0 is refused.
             EXPECT_EQ(o.frames, 0);
         }},
        {{"--help"}, [](const Options& o) { EXPECT_TRUE(o.help); }},
        {{"--headless", "--frames", "30"},
         [](const Options& o) {
             EXPECT_TRUE(o.headless);
             EXPECT_EQ(o.frames, 30);
         }},
        {{"--frames=5", "--screenshot", "out.png"},
         [](const Options& o) {
             EXPECT_EQ(o.frames, 5);
             EXPECT_EQ(o.screenshot, "out.png");
         }},
        {{"--window", "720x1280"},
         [](const Options& o) {
             EXPECT_EQ(o.window, (std::pair{720, 1280}));
         }},
        {{"--data-dir", "/tmp/x y", "--seed", "18446744073709551615"},
         [](const Options& o) {
             // Arguments arrive already split, so the space belongs to the path and must not end
             // it.
             EXPECT_EQ(o.dataDir, "/tmp/x y");
             // This is 2^64 - 1, the largest unsigned 64-bit number. A signed 64-bit type cannot
             // hold it and a double would round it, so the seed has to be parsed as unsigned.
             EXPECT_EQ(o.seed, 18446744073709551615ull);
         }},
        {{"--time-scale", "0.5"}, [](const Options& o) { EXPECT_FLOAT_EQ(o.timeScale, 0.5f); }},
        {{"--time-scale", "0"}, [](const Options& o) { EXPECT_FLOAT_EQ(o.timeScale, 0); }},
        {{"--time-scale", "0.01"}, [](const Options& o) { EXPECT_FLOAT_EQ(o.timeScale, 0.01f); }},
        {{"--time-scale", "100"}, [](const Options& o) { EXPECT_FLOAT_EQ(o.timeScale, 100); }},
        // --help wins over what else is missing
        {{"--headless", "--help"}, [](const Options& o) { EXPECT_TRUE(o.help); }},
    };
    for (const Case& c : cases) {
        const auto r = ParseOptions(c.args);
        // Stops the test at the first refused row and prints the parser's text, so the check never
        // looks at options from a failed parse.
        ASSERT_TRUE(r.ok()) << r.error;
        c.check(r.options);
    }
}

TEST(Options, RefusedCommandLinesSayWhy) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // The whole message is compared, so rewording one in the parser needs the same change here.
    // Many rows sit just outside a rule: "12abc" begins with a valid number, while 0.009 and 100.5
    // miss the range 0.01 to 100 by little.
    const Case cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"frames"}, "unknown option frames"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "0"}, "--frames needs a whole number above 0"},
        {{"--frames", "-3"}, "--frames needs a whole number above 0"},
        {{"--frames", "12abc"}, "--frames needs a whole number above 0"},
        {{"--headless"}, "--headless needs --frames N"},
        {{"--screenshot", "a.png"}, "--screenshot needs --frames N"},
        {{"--frames", "1", "--screenshot", "a.bmp"}, "--screenshot needs a FILE.png"},
        {{"--window", "720"}, "--window needs WxH, each 64..8192"},
        {{"--window", "10x10"}, "--window needs WxH, each 64..8192"},
        {{"--window", "720x99999"}, "--window needs WxH, each 64..8192"},
        {{"--seed", "-1"}, "--seed needs a whole number"},
        {{"--time-scale", "nan"}, "--time-scale needs 0 or a number from 0.01 to 100"},
        {{"--time-scale", "-1"}, "--time-scale needs 0 or a number from 0.01 to 100"},
        // A tiny positive scale would make every wait for game time endless.
        {{"--time-scale", "1e-6"}, "--time-scale needs 0 or a number from 0.01 to 100"},
        {{"--time-scale", "0.009"}, "--time-scale needs 0 or a number from 0.01 to 100"},
        {{"--time-scale", "100.5"}, "--time-scale needs 0 or a number from 0.01 to 100"},
        // An empty directory would silently mean the home data directory.
        {{"--data-dir", ""}, "--data-dir needs a directory"},
        {{"--data-dir="}, "--data-dir needs a directory"},
        {{"--headless=yes"}, "--headless takes no value"},
    };
    for (const Case& c : cases) {
        // A mismatch is recorded and the loop goes on, so one run reports each row that differs.
        EXPECT_EQ(ParseOptions(c.args).error, c.error);
    }
}
