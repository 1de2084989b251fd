/*
 * Checks that variables the process sets for itself stay out of the list ForStartedPrograms
 * returns, while the user's own pass through. The tests change the real process environment and do
 * not restore it, so they set or clear the names they work on first.
 */
#include "platform/device/environment/own_environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace bb::environment {
namespace {

bool Has(const std::vector<std::string>& env, const std::string& entry) {
    return std::find(env.begin(), env.end(), entry) != env.end();
}

TEST(OwnEnvironment, TheProcessSeesItsOwnVariablesAndStartedProgramsDoNot) {
    // SetForThisProcess refuses a name that already has a value, so a leftover one would fail the
    // test.
    unsetenv("BB_TEST_OWN");
    setenv("BB_TEST_USERS", "theirs", 1);
    EXPECT_TRUE(SetForThisProcess("BB_TEST_OWN", "mine"));
    ASSERT_NE(std::getenv("BB_TEST_OWN"), nullptr);
    EXPECT_STREQ(std::getenv("BB_TEST_OWN"), "mine");
    const auto started = ForStartedPrograms();
    // Matching up to the equals sign catches the variable whatever its value is.
    EXPECT_FALSE(std::any_of(started.begin(), started.end(),
                             [](const std::string& e) { return e.starts_with("BB_TEST_OWN="); }));
    EXPECT_TRUE(Has(started, "BB_TEST_USERS=theirs"));
    ASSERT_NE(std::getenv("PATH"), nullptr);
    EXPECT_TRUE(Has(started, std::string("PATH=") + std::getenv("PATH")));
}

// What the user set stays as it is, for the game and for what it starts.
TEST(OwnEnvironment, AVariableTheUserSetIsLeftAlone) {
    setenv("XCOMPOSEFILE", "/home/someone/.XCompose", 1);
    LeaveOutComposeTable();
    EXPECT_STREQ(std::getenv("XCOMPOSEFILE"), "/home/someone/.XCompose");
    EXPECT_TRUE(Has(ForStartedPrograms(), "XCOMPOSEFILE=/home/someone/.XCompose"));
    EXPECT_FALSE(SetForThisProcess("XCOMPOSEFILE", "/dev/null"));
}

TEST(OwnEnvironment, WithoutTheUsersTableTheGameRunsWithAnEmptyOne) {
    // The test above leaves this variable set in the same process, and LeaveOutComposeTable would
    // then keep that value.
    unsetenv("XCOMPOSEFILE");
    LeaveOutComposeTable();
    ASSERT_NE(std::getenv("XCOMPOSEFILE"), nullptr);
    EXPECT_STREQ(std::getenv("XCOMPOSEFILE"), "/dev/null");
    const auto started = ForStartedPrograms();
    EXPECT_FALSE(std::any_of(started.begin(), started.end(),
                             [](const std::string& e) { return e.starts_with("XCOMPOSEFILE="); }));
}

TEST(OwnEnvironment, NamesThatCannotBeVariablesAreRefused) {
    EXPECT_FALSE(SetForThisProcess("", "x"));
    // An entry is split at its first equals sign, so this one would read back as A with the value
    // B=x.
    EXPECT_FALSE(SetForThisProcess("A=B", "x"));
}

}  // namespace
}  // namespace bb::environment
