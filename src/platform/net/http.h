#pragma once
// HTTP GET on worker threads. A request runs on its own thread with libcurl; its completion is
// handed back to the main thread and runs from DeliverCompleted(), which the frame loop calls in
// its update phase. Only http and https are fetched (redirects included), the body is capped in
// size and the whole transfer in time.
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace bb::net {

struct HttpLimits {
    std::size_t maxBodyBytes = 2 * 1024 * 1024;
    std::chrono::milliseconds timeout{10'000};  // connect and transfer together
};

struct HttpResult {
    bool ok = false;    // a 2xx answer whose whole body arrived within the limits
    long status = 0;    // HTTP status; 0 when no answer came
    std::string body;   // empty unless ok
    std::string error;  // why it failed, for the caller's log line; empty when ok
};

using HttpCallback = std::function<void(const HttpResult&)>;

// Starts a GET of `url`. `done` runs exactly once on the main thread, unless the request is
// cancelled first; a refused address (not http/https) also completes, as a failure. Returns the
// request id (never 0).
int HttpGet(std::string url, HttpCallback done, HttpLimits limits = {});

// The request's callback will not run; its transfer is aborted soon after. Unknown ids are
// ignored.
void CancelRequest(int id);

// Runs the callbacks of the requests that have finished. Main thread only. The first HttpGet
// registers this on the frame loop's update phase.
void DeliverCompleted();

// Requests started and not yet delivered or cancelled.
std::size_t ActiveRequests();

// Blocks until some finished request waits for delivery, or `limit` passes. True when one waits.
// For tests and tools that have no frame loop running.
bool WaitForCompletion(std::chrono::milliseconds limit);

}  // namespace bb::net
