/*
 * Checks which addresses count as web addresses and how an accepted one is handed to an external
 * opener program. The address table runs through both checks, with and without libcurl. The opener
 * tests put a small shell script in the opener's place; it writes what it received to a file in a
 * folder of the test's own, and the test waits for that file because the script runs on its own.
 * Refused addresses and a missing opener must each return false and log one line.
 */
#include "platform/net/url.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/device/environment/own_environment.h"
#include "platform/log/log.h"
#include "platform/net/web_address.h"

namespace bb::net {
namespace {

namespace fs = std::filesystem;

struct UrlCase {
    const char* url;
    bool web;
};

// GoogleTest finds this by the argument's type, so it must stay in the same namespace as UrlCase;
// failures then name the address.
void PrintTo(const UrlCase& c, std::ostream* os) {
    *os << '"' << c.url << '"';
}

class WebUrl : public ::testing::TestWithParam<UrlCase> {};

// The page checks addresses without libcurl; both checks must let the same addresses through.
TEST_P(WebUrl, OnlyHttpAndHttpsWithAHostPass) {
    EXPECT_EQ(IsWebUrl(GetParam().url), GetParam().web) << GetParam().url;
    EXPECT_EQ(IsPlainWebUrl(GetParam().url), GetParam().web) << GetParam().url;
}

// Several cases sit on either side of a rule. Port 65535 passes and 65536 does not; an empty port
// passes but an empty host does not; a dollar sign is fine in the path but not in the host.
INSTANTIATE_TEST_SUITE_P(
    Addresses, WebUrl,
    ::testing::Values(
        UrlCase{"https://example.com/privacy.html", true},
        UrlCase{"http://127.0.0.1:8080/a.png?x=1", true}, UrlCase{"HTTPS://Example.com/", true},
        UrlCase{"https://example.com/a;b$(c)", true}, UrlCase{"", false},
        UrlCase{"example.com", false}, UrlCase{"file:///etc/passwd", false},
        UrlCase{"javascript:alert(1)", false}, UrlCase{"ftp://example.com/x", false},
        UrlCase{"http://", false}, UrlCase{"http:example.com", false},
        UrlCase{"-e http://example.com", false}, UrlCase{"https://exa mple.com/", false},
        UrlCase{"https://example.com/\nX-Injected: 1", false},
        UrlCase{"https://example.com/\x7f", false}, UrlCase{"http://user:pw@example.com:80/", true},
        UrlCase{"http://[::1]:8080/x", true}, UrlCase{"http://example.com:/", true},
        UrlCase{"http://example.com:65535/", true}, UrlCase{"https://例子.cn/", true},
        UrlCase{"http://ex%41mple.com/", true}, UrlCase{"http://example.com#top", true},
        UrlCase{"http://:80/", false}, UrlCase{"http://user@/", false},
        UrlCase{"http://a@b@example.com/", false}, UrlCase{"http://[::1/", false},
        UrlCase{"http://[zz::1]/", false}, UrlCase{"http://[::1]x/", false},
        UrlCase{"http://example.com:abc/", false}, UrlCase{"http://example.com:65536/", false},
        UrlCase{"http://example.com:80:90/", false}, UrlCase{"http://exa$mple.com/", false}));

class OpenUrlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time out of each other's
        // folders.
        _dir = fs::temp_directory_path() /
               ("bb_open_url_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        // Records its argument count and each argument on its own line, then marks it is done.
        _recorder = _dir / "recorder.sh";
        // The script writes under a temporary name and then renames it, so a reader that sees args
        // finds it complete. It locates the folder from its own path, leaving the arguments purely
        // what the opener was given.
        std::ofstream(_recorder) << "#!/bin/sh\nout=\"$(dirname \"$0\")\"\n"
                                    "printf '%s\\n' \"$#\" \"$@\" > \"$out/args.tmp\"\n"
                                    "mv \"$out/args.tmp\" \"$out/args\"\n";
        fs::permissions(_recorder, fs::perms::owner_all);
        SetUrlOpenerProgram(_recorder.string());
    }
    void TearDown() override {
        SetUrlOpenerProgram("");
        fs::remove_all(_dir);
    }

    // The recorder's output once it has run (it runs detached, so wait for its file).
    std::string RecordedArgs() {
        // Waits at most 3000 times 10 ms, about 30 seconds. If the file never comes, the result is
        // an empty string and the caller's comparison fails.
        for (int i = 0; i < 3000 && !fs::exists(_dir / "args"); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::ifstream in(_dir / "args");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path _dir;
    fs::path _recorder;
};

TEST_F(OpenUrlTest, PassesTheAddressAsOneArgumentWithoutAShell) {
    fs::path marker = _dir / "marker";
    // A shell would run the touch commands in this address and create the marker. ${IFS} stands
    // where a space would be, because an address with a real space is refused before it reaches
    // the opener.
    std::string url = "https://example.com/a;touch${IFS}" + marker.string() + ";$(touch" +
                      "${IFS}" + marker.string() + ")&b=`id`";
    ASSERT_TRUE(IsWebUrl(url));
    ASSERT_TRUE(OpenUrl(url));
    // The leading 1 is the argument count, so the address arrived whole and unsplit.
    EXPECT_EQ(RecordedArgs(), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(marker));
}

// The browser keeps the user's Compose table: the empty one is the game's own.
TEST_F(OpenUrlTest, TheBrowserGetsTheUsersEnvironment) {
    // Starts from a user without the variable, so that the browser's correct view is no variable
    // at all rather than some earlier value.
    unsetenv("XCOMPOSEFILE");
    environment::LeaveOutComposeTable();
    ASSERT_STREQ(std::getenv("XCOMPOSEFILE"), "/dev/null");
    const auto spy = _dir / "spy.sh";
    // Without a colon, ${XCOMPOSEFILE-unset} prints the word only if the variable is absent; one
    // set to an empty text would print an empty line and fail the test.
    std::ofstream(spy) << "#!/bin/sh\nout=\"$(dirname \"$0\")\"\n"
                          "printf '%s\\n' \"${XCOMPOSEFILE-unset}\" \"$HOME\" > \"$out/args.tmp\"\n"
                          "mv \"$out/args.tmp\" \"$out/args\"\n";
    fs::permissions(spy, fs::perms::owner_all);
    SetUrlOpenerProgram(spy.string());
    ASSERT_TRUE(OpenUrl("https://example.com/"));
    // HOME shows that the rest of the environment is passed on. If it is missing, the script
    // prints an empty line, which the empty text here matches.
    const char* home = std::getenv("HOME");
    EXPECT_EQ(RecordedArgs(), std::string("unset\n") + (home ? home : "") + "\n");
}

TEST_F(OpenUrlTest, RefusesOtherSchemesWithOneLine) {
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "--help", ""}) {
        // A fresh capture for each address makes the count one line per refusal, not one for the
        // whole loop.
        log::Capture capture;
        EXPECT_FALSE(OpenUrl(url)) << url;
        EXPECT_EQ(capture.Count(), 1u) << url;
    }
    EXPECT_FALSE(fs::exists(_dir / "args"));
}

TEST_F(OpenUrlTest, MissingOpenerFailsWithOneLine) {
    SetUrlOpenerProgram((_dir / "no-such-opener").string());
    log::Capture capture;
    // The address itself is good, so the false comes from the opener: a failed start must reach
    // the caller even though the program runs detached.
    EXPECT_FALSE(OpenUrl("https://example.com/"));
    EXPECT_EQ(capture.Count(), 1u);
}

}  // namespace
}  // namespace bb::net
