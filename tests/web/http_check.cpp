// The page's HTTP client against a local server, run under node: the body cap with and without
// a length, the timeout, non-2xx answers, redirects, refused addresses and cancelling, each
// delivered once through DeliverCompleted. Exits 0 when every expectation holds.
#include <emscripten/emscripten.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "platform/net/http.h"

namespace {

using bb::net::HttpLimits;
using bb::net::HttpResult;

struct Expected {
    const char* path;  // under the server, or a whole address when it holds ':'
    HttpLimits limits;
    bool ok;
    long status;
    const char* body;   // when ok
    const char* error;  // the start of the error text when not ok
};

const Expected kCases[] = {
    {"/ok", {}, true, 200, "hello, ball", ""},
    {"/redirect", {}, true, 200, "hello, ball", ""},
    {"/empty", {}, true, 204, "", ""},
    {"/missing", {}, false, 404, "", "HTTP status 404"},
    {"/big-chunked",
     {1 << 20, std::chrono::milliseconds(5000)},
     false,
     200,
     "",
     "body larger than 1048576 bytes"},
    {"/big-length",
     {1 << 20, std::chrono::milliseconds(5000)},
     false,
     200,
     "",
     "body larger than 1048576 bytes"},
    {"/slow", {1 << 20, std::chrono::milliseconds(300)}, false, 0, "", "timed out after 300 ms"},
    {"ftp://127.0.0.1/x", {}, false, 0, "", "not an http(s) address"},
    {"http://127.0.0.1:1/unused", {}, false, 0, "", "no answer"},
};
constexpr int kCaseCount = sizeof(kCases) / sizeof(kCases[0]);

std::map<int, HttpResult> results;
int calls[kCaseCount] = {};
int cancelledCalls = 0;
bool started = false;
double startMs = 0;
int failures = 0;

void Fail(const std::string& what) {
    std::printf("http check: FAILED %s\n", what.c_str());
    ++failures;
}

void Start(int port) {
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    for (int i = 0; i < kCaseCount; ++i) {
        const std::string path = kCases[i].path;
        const std::string url = path.find(':') != std::string::npos ? path : base + path;
        bb::net::HttpGet(
            url,
            [i](const HttpResult& r) {
                results[i] = r;
                ++calls[i];
            },
            kCases[i].limits);
    }
    const int cancelled =
        bb::net::HttpGet(base + "/slow", [](const HttpResult&) { ++cancelledCalls; },
                         {1 << 20, std::chrono::milliseconds(200)});
    bb::net::CancelRequest(cancelled);
    started = true;
    startMs = emscripten_get_now();
}

void Check() {
    for (int i = 0; i < kCaseCount; ++i) {
        const Expected& e = kCases[i];
        const HttpResult& r = results[i];
        const std::string name = e.path;
        if (calls[i] != 1)
            Fail(name + ": callback ran " + std::to_string(calls[i]) + " times");
        if (r.ok != e.ok)
            Fail(name + ": ok is " + std::to_string(r.ok) + " (" + r.error + ")");
        if (r.status != e.status)
            Fail(name + ": status " + std::to_string(r.status));
        if (e.ok && r.body != e.body)
            Fail(name + ": body \"" + r.body.substr(0, 40) + "\"");
        if (!e.ok && (!r.body.empty() || r.error.rfind(e.error, 0) != 0))
            Fail(name + ": error \"" + r.error + "\"");
    }
    if (cancelledCalls != 0)
        Fail("a cancelled request ran its callback");
    if (bb::net::ActiveRequests() != 0)
        Fail(std::to_string(bb::net::ActiveRequests()) + " requests still active");
}

void Tick() {
    if (!started) {
        if (const int port = EM_ASM_INT({ return Module.bbTestPort; }))
            Start(port);
        return;
    }
    bb::net::DeliverCompleted();
    int done = 0;
    for (int c : calls)
        done += c > 0 ? 1 : 0;
    // Waits a little past the last answer so that a second delivery would be seen.
    const double waited = emscripten_get_now() - startMs;
    if ((done == kCaseCount && waited > 1500) || waited > 8000) {
        Check();
        std::printf("http check: %d cases, %s\n", kCaseCount, failures ? "FAILED" : "passed");
        emscripten_cancel_main_loop();
        emscripten_force_exit(failures ? 1 : 0);
    }
}

}  // namespace

int main() {
    emscripten_set_main_loop(Tick, 0, false);
    return 0;
}
