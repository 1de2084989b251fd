/*
 * Checks how ParseOptions takes the script and SDK flags, with accepted and refused command lines
 * in one table, told apart by the expected error.
 */
#include <gtest/gtest.h>

#include "app/options.h"

using namespace bb::app;

TEST(ScriptOptions, ScriptAndSdkFlags) {
    struct Case {
        std::vector<std::string> args;
        std::string error;  // empty: understood
        std::filesystem::path script;
        std::string sdk;
    };
    const Case cases[] = {
        {{"--headless", "--script", "-"}, "", "-", ""},  // a script needs no --frames
        {{"--script", "run.txt", "--sdk", "ios"}, "", "run.txt", "ios"},
        {{"--script=a b.txt", "--sdk=stub"}, "", "a b.txt", "stub"},
        {{"--sdk", "android", "--headless", "--frames", "2"}, "", "", "android"},
        {{"--script"}, "--script needs a value", "", ""},
        {{"--script="}, "--script needs a FILE or -", "", ""},
        {{"--sdk", "windows"}, "--sdk needs stub, ios or android", "", ""},
        {{"--headless"}, "--headless needs --frames N", "", ""},
    };
    for (const Case& c : cases) {
        const auto r = ParseOptions(c.args);
        // front() needs a list that is not empty, so a row without arguments cannot join this
        // table.
        EXPECT_EQ(r.error, c.error) << c.args.front();
        // Script and sdk are compared only after a successful parse; in refused rows those columns
        // are not read.
        if (r.ok()) {
            EXPECT_EQ(r.options.script, c.script) << c.args.front();
            EXPECT_EQ(r.options.sdk, c.sdk) << c.args.front();
        }
    }
}
