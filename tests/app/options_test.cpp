/*
 * Feeds ParseOptions tables of argument lists and compares either the filled options or the exact
 * error text, so the wording of the refusals is pinned as well as the values. The lists hold only
 * what follows the program name. The first two tables call the parser without an edition, and the
 * third passes one in each row. The last test checks that the help text agrees with what each
 * edition accepts.
 */
#include <gtest/gtest.h>

#include "app/options.h"

using namespace bb::app;

// Each row's lambda checks just the fields that its arguments are about; what happens to the other
// fields is not tested by that row.
TEST(Options, UnderstoodCommandLines) {
    struct Case {
        std::vector<std::string> args;
        std::function<void(const Options&)> check;
    };
    const Case cases[] = {
        {{},
         [](const Options& o) {
             EXPECT_FALSE(o.headless);
             // 0 means that no frame count was given. A user cannot type that value, because
             // "--frames 0" is refused below.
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
             // Both spellings of a value are mixed in one command line: joined with '=' and as the
             // next argument.
             EXPECT_EQ(o.frames, 5);
             EXPECT_EQ(o.screenshot, "out.png");
         }},
        {{"--window", "720x1280"},
         [](const Options& o) {
             // The extra parentheses are needed because the preprocessor does not treat braces as
             // grouping; without them the comma in the pair would split the macro's arguments.
             EXPECT_EQ(o.window, (std::pair{720, 1280}));
         }},
        {{"--data-dir", "/tmp/x y", "--seed", "18446744073709551615"},
         [](const Options& o) {
             EXPECT_EQ(o.dataDir, "/tmp/x y");
             // This is 2^64 - 1, the largest 64-bit unsigned value, so a parser going through a
             // signed integer or a double would lose it.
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
        // ASSERT ends the test at the first refused row, before its check reads options that were
        // not understood, and prints the parser's reason.
        ASSERT_TRUE(r.ok()) << r.error;
        c.check(r.options);
    }
}

TEST(Options, RefusedCommandLinesSayWhy) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // Many rows sit just outside a limit or catch a lenient parse. "12abc" fails if reading stops
    // at the first non-digit, and seed "-1" fails if it wraps to a huge unsigned number. "nan"
    // compares false with both bounds, so a test for "too small or too large" alone would let it
    // in. 0.009 and 100.5 complement the accepted 0.01 and 100, which makes both bounds inclusive.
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
        EXPECT_EQ(ParseOptions(c.args).error, c.error);
    }
}

// The players' game takes no debug panel and no Android backend (its classes and VM come only
// with a phone); the developers' game takes both. Both tell their version.
TEST(Options, EachEditionTakesItsOwnCommandLine) {
    struct Case {
        Edition edition;
        std::vector<std::string> args;
        const char* error;  // "" when understood
    };
    // For the player's edition "android" gets the same answer as "bogus", so the message does not
    // reveal a backend that this edition lacks.
    const Case cases[] = {
        {Edition::Player,
         {"--debug-panel"},
         "--debug-panel: the debug panel is not in the player's game"},
        {Edition::Player, {"--sdk", "android"}, "--sdk needs stub or ios"},
        {Edition::Player, {"--sdk=android"}, "--sdk needs stub or ios"},
        {Edition::Player, {"--sdk", "bogus"}, "--sdk needs stub or ios"},
        {Edition::Player, {"--sdk", "stub"}, ""},
        {Edition::Player, {"--sdk", "ios"}, ""},
        {Edition::Player, {"--version"}, ""},
        {Edition::Player, {"--headless", "--frames", "3"}, ""},
        {Edition::Development, {"--debug-panel"}, ""},
        {Edition::Development, {"--sdk", "android"}, ""},
        {Edition::Development, {"--version"}, ""},
        {Edition::Development, {"--version=1"}, "--version takes no value"},
    };
    for (const Case& c : cases) {
        // The first argument labels a failing row, so a row here must have at least one argument.
        EXPECT_EQ(ParseOptions(c.args, c.edition).error, c.error) << c.args[0];
    }
    // --version needs nothing else, as --help.
    EXPECT_TRUE(ParseOptions({"--headless", "--version"}, Edition::Player).options.version);
    // The macro must expand to a string literal, since it is joined to its neighbours at compile
    // time.
    EXPECT_EQ(VersionText(), "ballbloom " BB_TEST_VERSION "\n");
}

TEST(Options, EachEditionsHelpNamesOnlyWhatItTakes) {
    const std::string player = Usage(Edition::Player), development = Usage(Edition::Development);
    // The search covers the whole text and is case-sensitive, so even a passing mention of the
    // option in the player's help fails.
    EXPECT_EQ(player.find("--debug-panel"), std::string::npos);
    EXPECT_EQ(player.find("android"), std::string::npos);
    EXPECT_NE(development.find("--debug-panel"), std::string::npos);
    EXPECT_NE(development.find("stub|ios|android"), std::string::npos);
    for (const std::string& text : {player, development})
        EXPECT_NE(text.find("--version"), std::string::npos);
}
