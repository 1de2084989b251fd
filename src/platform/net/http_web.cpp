// HTTP GET in the page, through the browser's fetch(): the page has no threads, so a request
// runs on the browser's own event loop and its result waits in a JavaScript table until
// DeliverCompleted() takes it on the main thread, as on the desktop. The caps are the desktop's:
// the body is read in chunks and the transfer aborted once it passes maxBodyBytes (also when
// the server sent no length), and a timer aborts the whole transfer at the timeout.
//
// Emscripten's own fetch library is not used: its close does not abort the request in flight,
// whose later events would then write into the freed request.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

#include "platform/log/log.h"
#include "platform/loop/frame_loop.h"
#include "platform/net/http.h"
#include "platform/net/url.h"

namespace bb::net {
namespace {

// clang-format off
EM_JS(void, bb_http_start, (int id, const char* url, double maxBytes, double timeoutMs), {
    var table = Module.bbHttp || (Module.bbHttp = {requests: {}, finished: []});
    var controller = new AbortController();
    var request = {controller: controller, timedOut: false, done: false};
    table.requests[id] = request;
    var finish = function(ok, status, body, error) {
        if (request.done) return;
        request.done = true;
        clearTimeout(request.timer);
        if (!table.requests[id]) return;  // cancelled
        // Any answer from a server shows the network works; a request that got none (status
        // 0, not a timeout of ours) shows it does not. The reachability check reads this.
        if (status > 0) Module.ballbloomLastRequestOk = true;
        else if (!request.timedOut) Module.ballbloomLastRequestOk = false;
        request.result = {ok: ok, status: status, body: body, error: error};
        table.finished.push(id);
    };
    request.timer = setTimeout(function() {
        request.timedOut = true;
        controller.abort();
    }, timeoutMs);
    var tooLarge = function() { return "body larger than " + maxBytes + " bytes"; };
    fetch(UTF8ToString(url), {signal: controller.signal, credentials: "omit", redirect: "follow"})
        .then(function(response) {
            var status = response.status;
            if (status < 200 || status > 299) {
                controller.abort();
                finish(false, status, null, "HTTP status " + status);
                return;
            }
            var length = Number(response.headers.get("Content-Length"));
            if (length > maxBytes) {
                controller.abort();
                finish(false, status, null, tooLarge());
                return;
            }
            if (!response.body) {  // an answer without a body (204)
                finish(true, status, new Uint8Array(0), "");
                return;
            }
            var reader = response.body.getReader();
            var chunks = [];
            var total = 0;
            var pump = function() {
                return reader.read().then(function(part) {
                    if (part.done) {
                        var body = new Uint8Array(total);
                        var at = 0;
                        chunks.forEach(function(c) { body.set(c, at); at += c.length; });
                        finish(true, status, body, "");
                        return;
                    }
                    total += part.value.length;
                    if (total > maxBytes) {
                        controller.abort();
                        finish(false, status, null, tooLarge());
                        return;
                    }
                    chunks.push(part.value);
                    return pump();
                });
            };
            return pump().catch(function(e) {
                finish(false, status, null,
                       request.timedOut ? "timed out after " + timeoutMs + " ms"
                                        : "transfer failed: " + e.message);
            });
        })
        .catch(function(e) {
            // The browser does not say why a fetch failed (refused, no such host, or an answer
            // without the headers that let this page read it).
            finish(false, 0, null,
                   request.timedOut ? "timed out after " + timeoutMs + " ms"
                                    : "no answer (" + e.message + ")");
        });
});

EM_JS(void, bb_http_cancel, (int id), {
    var table = Module.bbHttp;
    var request = table && table.requests[id];
    if (!request) return;
    delete table.requests[id];
    clearTimeout(request.timer);
    request.controller.abort();
});

// The next finished request's id, its result kept until bb_http_forget; 0 when none.
EM_JS(int, bb_http_next_finished, (), {
    var table = Module.bbHttp;
    while (table && table.finished.length > 0) {
        var id = table.finished.shift();
        if (table.requests[id]) return id;
    }
    return 0;
});

EM_JS(int, bb_http_ok, (int id), { return Module.bbHttp.requests[id].result.ok ? 1 : 0; });
EM_JS(int, bb_http_status, (int id), { return Module.bbHttp.requests[id].result.status; });
EM_JS(int, bb_http_body_size, (int id), {
    var body = Module.bbHttp.requests[id].result.body;
    return body ? body.length : 0;
});
EM_JS(void, bb_http_copy_body, (int id, char* out), {
    var body = Module.bbHttp.requests[id].result.body;
    if (body) HEAPU8.set(body, out);
});
// Malloc'd UTF-8 text; the caller frees it.
EM_JS(char*, bb_http_error, (int id), {
    var text = Module.bbHttp.requests[id].result.error || "";
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
EM_JS(void, bb_http_forget, (int id), { delete Module.bbHttp.requests[id]; });
// clang-format on

struct Request {
    std::string url;
    HttpCallback done;
};

class Client {
  public:
    int Start(std::string url, HttpCallback done, HttpLimits limits) {
        const int id = _nextId++;
        Request& request = _requests[id];
        request.url = std::move(url);
        request.done = std::move(done);
        if (!IsWebUrl(request.url)) {
            _refused.push_back(id);
            return id;
        }
        const auto timeoutMs = std::max<std::int64_t>(1, limits.timeout.count());
        bb_http_start(id, request.url.c_str(), static_cast<double>(limits.maxBodyBytes),
                      static_cast<double>(timeoutMs));
        return id;
    }

    void Cancel(int id) {
        if (_requests.erase(id) > 0)
            bb_http_cancel(id);
    }

    void Deliver() {
        std::vector<std::pair<int, HttpResult>> finished;
        for (int id : _refused) {
            HttpResult result;
            result.error = "not an http(s) address";
            finished.emplace_back(id, std::move(result));
        }
        _refused.clear();
        while (const int id = bb_http_next_finished()) {
            HttpResult result;
            result.ok = bb_http_ok(id) != 0;
            result.status = bb_http_status(id);
            if (result.ok) {
                result.body.resize(static_cast<std::size_t>(bb_http_body_size(id)));
                bb_http_copy_body(id, result.body.data());
            } else {
                char* error = bb_http_error(id);
                result.error = error;
                std::free(error);
            }
            bb_http_forget(id);
            finished.emplace_back(id, std::move(result));
        }
        for (auto& [id, result] : finished) {
            auto it = _requests.find(id);
            if (it == _requests.end())
                continue;  // cancelled
            Request request = std::move(it->second);
            _requests.erase(it);
            if (!request.done)
                continue;
            try {
                request.done(result);
            } catch (const std::exception& e) {
                log::Error("http completion for {} failed: {}", request.url.substr(0, 200),
                           e.what());
            }
        }
    }

    std::size_t Active() const { return _requests.size(); }

    bool AnyFinished() const { return !_refused.empty() || HasFinishedInPage(); }

  private:
    static bool HasFinishedInPage() {
        return EM_ASM_INT({ return Module.bbHttp && Module.bbHttp.finished.length > 0 ? 1 : 0; });
    }

    std::map<int, Request> _requests;
    std::vector<int> _refused;
    int _nextId = 1;
};

Client& GetClient() {
    static Client client;
    return client;
}

}  // namespace

int HttpGet(std::string url, HttpCallback done, HttpLimits limits) {
    static const int hook =
        FrameLoop::Instance().AddPhaseHook(Phase::Update, [] { DeliverCompleted(); });
    (void)hook;
    return GetClient().Start(std::move(url), std::move(done), limits);
}

void CancelRequest(int id) {
    GetClient().Cancel(id);
}

void DeliverCompleted() {
    GetClient().Deliver();
}

std::size_t ActiveRequests() {
    return GetClient().Active();
}

// A page cannot block: the browser delivers a transfer's data only between frames. So this
// only says whether a finished request waits now.
bool WaitForCompletion(std::chrono::milliseconds) {
    return GetClient().AnyFinished();
}

}  // namespace bb::net
