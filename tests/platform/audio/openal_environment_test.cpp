#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/audio/openal/openal_device.h"
#include "platform/device/environment/own_environment.h"

using namespace bb;

namespace {

// The device opens on a worker while other threads read the environment: opening it must not
// write there (a variable set then can free the table another thread is reading).
TEST(OpenAlEnvironment, OpeningTheDeviceLeavesTheEnvironmentAsItIs) {
    unsetenv("ALSOFT_LOGLEVEL");
    char** before = environ;
    const auto device = OpenAlDevice::Open();
    EXPECT_EQ(std::getenv("ALSOFT_LOGLEVEL"), nullptr);
    EXPECT_EQ(environ, before);
}

TEST(OpenAlEnvironment, TheLibraryLogIsQuietForTheGameOnlyAndAUsersLevelStays) {
    unsetenv("ALSOFT_LOGLEVEL");
    OpenAlDevice::QuietLibraryLog();
    ASSERT_NE(std::getenv("ALSOFT_LOGLEVEL"), nullptr);
    EXPECT_STREQ(std::getenv("ALSOFT_LOGLEVEL"), "0");
    const auto started = environment::ForStartedPrograms();
    EXPECT_FALSE(std::any_of(started.begin(), started.end(), [](const std::string& e) {
        return e.starts_with("ALSOFT_LOGLEVEL=");
    }));
    setenv("ALSOFT_LOGLEVEL", "3", 1);
    OpenAlDevice::QuietLibraryLog();
    EXPECT_STREQ(std::getenv("ALSOFT_LOGLEVEL"), "3");
}

}  // namespace
