/*
 * Exercises the lookup of libcurl with the system's library and then with files that cannot serve
 * as one. Curl() gives a table of functions or null, and on null the address check and the request
 * path must still answer. Captured log lines show how often the lookup complained.
 */
#include "platform/net/curl_library.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "platform/log/log.h"
#include "platform/net/http.h"
#include "platform/net/url.h"
#include "platform/net/web_address.h"

namespace bb::net {
namespace {

using namespace std::chrono_literals;

TEST(CurlLibrary, OpensTheSystemsLibcurl) {
    log::Capture capture;
    const CurlApi* api = Curl();
    ASSERT_NE(api, nullptr);
    // A repeated call gives the same table, so callers may compare or keep the pointer.
    EXPECT_EQ(Curl(), api);
    EXPECT_EQ(capture.CountContaining("net:"), 0u);
}

struct Unusable {
    const char* file;
    const char* logged;
};

void PrintTo(const Unusable& c, std::ostream* os) {
    *os << c.file;
}

class UnusableCurl : public ::testing::TestWithParam<Unusable> {};

// A machine without a usable libcurl still plays: requests fail with a reason, addresses are
// checked as the page checks them, and the log says why once.
TEST_P(UnusableCurl, RequestsFailAndAddressesAreStillChecked) {
    // The file is named before Curl() is called, so that the lookup meets the unusable one.
    SetCurlLibraryFile(GetParam().file);
    log::Capture capture;
    EXPECT_EQ(Curl(), nullptr);
    for (const char* url : {"https://example.com/a.png", "http://[::1]:8080/x", "http://:80/",
                            "file:///etc/passwd", "https://exa mple.com/"})
        EXPECT_EQ(IsWebUrl(url), IsPlainWebUrl(url)) << url;

    std::optional<HttpResult> result;
    HttpGet("http://127.0.0.1:9/a.png", [&](const HttpResult& r) { result = r; });
    // Ends once the callback has filled the result or no request is left, so a lost callback fails
    // the assertion below instead of looping forever.
    while (!result && ActiveRequests() > 0) {
        WaitForCompletion(30s);
        DeliverCompleted();
    }
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->ok);
    EXPECT_EQ(result->status, 0);
    EXPECT_EQ(result->error, "no libcurl to fetch with");
    // One line covers the lookup, the five address checks and the request together.
    EXPECT_EQ(capture.CountContaining("net:"), 1u);
    EXPECT_EQ(capture.CountContaining(GetParam().logged), 1u);
}

// The two files fail at different stages: the first does not open, the second is a real library
// that opens but lacks curl's functions.
INSTANTIATE_TEST_SUITE_P(Files, UnusableCurl,
                         ::testing::Values(Unusable{"libcurl-absent.so.4", "cannot be opened"},
                                           Unusable{"libz.so.1",
                                                    "has no curl_global_init; web requests fail"}));

}  // namespace
}  // namespace bb::net
