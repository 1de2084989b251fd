/*
 * Sends HTTP requests to a loopback server started by the test and checks what reaches the
 * completion callback. A request finishes on a worker thread, WaitForCompletion blocks until one
 * has finished, and DeliverCompleted then runs its callback on the calling thread. Tests repeat
 * those two calls until the result is set or ActiveRequests drops to 0. The callbacks write to
 * locals by reference, so a request must be drained before its test returns.
 */
#include "platform/net/http.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "loopback_http_server.h"
#include "platform/loop/frame_loop.h"

namespace bb::net {
namespace {

using bb::testing::HttpReply;
using bb::testing::LoopbackHttpServer;
using namespace std::chrono_literals;

// Delivers completions until `result` is set or nothing is in flight any more.
void RunUntil(const std::optional<HttpResult>& result) {
    // The in-flight check ends the loop when a request is gone without a callback, so the caller's
    // has_value assertion fails instead of the test hanging. The 30 s limit applies to one wait,
    // not to the whole loop.
    while (!result && ActiveRequests() > 0) {
        WaitForCompletion(30s);
        DeliverCompleted();
    }
}

std::string Bytes(std::size_t n) {
    return std::string(n, 'x');
}

struct FetchCase {
    const char* name;
    HttpReply reply;
    HttpLimits limits;
    bool ok;
    long status;
    const char* errorFragment;  // "" when ok
};

void PrintTo(const FetchCase& c, std::ostream* os) {
    *os << c.name;
}

class HttpFetch : public ::testing::TestWithParam<FetchCase> {};

TEST_P(HttpFetch, AnswersWithinTheLimits) {
    const FetchCase& c = GetParam();
    LoopbackHttpServer server({{"/file", c.reply}});
    std::optional<HttpResult> result;
    HttpGet(
        server.Url("/file"), [&](const HttpResult& r) { result = r; }, c.limits);
    RunUntil(result);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->ok, c.ok);
    EXPECT_EQ(result->status, c.status);
    if (c.ok) {
        EXPECT_EQ(result->body, c.reply.body);
        EXPECT_EQ(result->error, "");
    } else {
        // A failed fetch hands over no partial body, even if bytes had arrived before the cap was
        // passed.
        EXPECT_EQ(result->body, "");
        EXPECT_NE(result->error.find(c.errorFragment), std::string::npos) << result->error;
    }
}

constexpr std::size_t kCap = 64 * 1024;

// The cap is inclusive: 65536 bytes pass and 65537 fail. Going over it keeps status 200, because
// the status line comes before the body. The stalling server gives no status before the 300 ms
// limit, so that case reports 0. The redirect to a file address is not followed and reports its
// own 302.
INSTANTIATE_TEST_SUITE_P(
    Replies, HttpFetch,
    ::testing::Values(
        FetchCase{"Ok", HttpReply(200, "\x89PNG body"), {}, true, 200, ""},
        FetchCase{"BodyExactlyAtCap", HttpReply(200, Bytes(kCap)), {kCap, 10'000ms}, true, 200, ""},
        FetchCase{"NotFound", HttpReply(404, "gone"), {}, false, 404, "HTTP status 404"},
        FetchCase{"ServerError", HttpReply(500, "oops"), {}, false, 500, "HTTP status 500"},
        FetchCase{"OverCapWithLength",
                  HttpReply(200, Bytes(kCap + 1)),
                  {kCap, 10'000ms},
                  false,
                  200,
                  "larger than"},
        // Without a length only the write callback can notice.
        FetchCase{"OverCapWithoutLength",
                  HttpReply(200, Bytes(kCap * 4)).WithoutLength(),
                  {kCap, 10'000ms},
                  false,
                  200,
                  "larger than"},
        FetchCase{"Stalls", HttpReply().Stalling(), {kCap, 300ms}, false, 0, "timed out"},
        FetchCase{"RedirectToFile",
                  HttpReply(302).WithHeader("Location: file:///etc/passwd"),
                  {},
                  false,
                  302,
                  ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Http, RefusedConnectionFails) {
    std::optional<HttpResult> result;
    HttpGet("http://127.0.0.1:" + std::to_string(LoopbackHttpServer::UnusedPort()) + "/a.png",
            [&](const HttpResult& r) { result = r; });
    RunUntil(result);
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->ok);
    // Status 0 stands for no reply at all, since the connection was never made.
    EXPECT_EQ(result->status, 0);
    EXPECT_FALSE(result->error.empty());
}

TEST(Http, OnlyWebSchemesAreFetched) {
    LoopbackHttpServer server({{"/a", HttpReply(200, "secret")}});
    std::string hostPort = "127.0.0.1:" + std::to_string(server.Port());
    const std::vector<std::string> urls = {"file:///etc/passwd",
                                           "ftp://" + hostPort + "/a",
                                           "gopher://" + hostPort + "/a",
                                           "dict://" + hostPort + "/a",
                                           "not a url",
                                           ""};
    // A refused address still answers through the callback, with one fixed error text. The server
    // is live on the port used here, so a request that got through could show up in Requests.
    for (const std::string& url : urls) {
        std::optional<HttpResult> result;
        HttpGet(url, [&](const HttpResult& r) { result = r; });
        RunUntil(result);
        ASSERT_TRUE(result.has_value()) << url;
        EXPECT_FALSE(result->ok) << url;
        EXPECT_EQ(result->error, "not an http(s) address") << url;
    }
    EXPECT_TRUE(server.Requests().empty());
}

TEST(Http, CompletionRunsOnlyWhenDeliveredOnTheCallingThread) {
    LoopbackHttpServer server({{"/a", HttpReply(200, "body")}});
    int calls = 0;
    std::thread::id ranOn;
    HttpGet(server.Url("/a"), [&](const HttpResult&) {
        ++calls;
        ranOn = std::this_thread::get_id();
    });
    ASSERT_TRUE(WaitForCompletion(30s));
    EXPECT_EQ(calls, 0);  // finished on the worker, not yet delivered
    DeliverCompleted();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    // A second delivery finds nothing, since a completion is used up by its first callback.
    DeliverCompleted();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ActiveRequests(), 0u);
}

TEST(Http, FrameLoopUpdateDeliversCompletions) {
    LoopbackHttpServer server({{"/a", HttpReply(200, "body")}});
    std::optional<HttpResult> result;
    HttpGet(server.Url("/a"), [&](const HttpResult& r) { result = r; });
    ASSERT_TRUE(WaitForCompletion(30s));
    // There is no direct DeliverCompleted here: the step has to run the callback by itself.
    FrameLoop::Instance().Step(1.0 / 60.0);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->ok);
}

TEST(Http, CancelledRequestNeverCallsBack) {
    LoopbackHttpServer server({{"/slow", HttpReply().Stalling()}});
    int calls = 0;
    int id = HttpGet(server.Url("/slow"), [&](const HttpResult&) { ++calls; });
    CancelRequest(id);
    // The active count may stay above 0 after a cancel, so the loop drains it before calls and
    // server go out of scope.
    while (ActiveRequests() > 0) {
        WaitForCompletion(30s);
        DeliverCompleted();
    }
    EXPECT_EQ(calls, 0);
}

TEST(Http, ThrowingCompletionDoesNotStopOthers) {
    LoopbackHttpServer server({{"/a", HttpReply(200, "body")}});
    int calls = 0;
    HttpGet(server.Url("/a"), [&](const HttpResult&) { throw std::runtime_error("boom"); });
    HttpGet(server.Url("/a"), [&](const HttpResult&) { ++calls; });
    while (ActiveRequests() > 0) {
        WaitForCompletion(30s);
        // The two requests may finish in different rounds, so no round may let the exception out,
        // whichever callback comes first.
        EXPECT_NO_THROW(DeliverCompleted());
    }
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace bb::net
