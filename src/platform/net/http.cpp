/*
 * Runs each GET on its own thread and hands the result back on the frame loop. HttpGet registers a
 * request with the single Client and starts a worker; the worker runs Fetch and queues the
 * outcome; Deliver, hooked to the Update phase, joins the worker and calls the completion. The
 * queue and the request table share one mutex, while cancellation travels through an atomic flag
 * on the request.
 */
#include "platform/net/http.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/log/log.h"
#include "platform/loop/frame_loop.h"
#include "platform/net/curl_library.h"
#include "platform/net/url.h"

namespace bb::net {
namespace {

// Shared by the request table and the worker. The url and limits are set before the thread starts
// and only read afterwards; cancelled is atomic because it is written while the transfer polls it.
struct Request {
    std::string url;
    HttpLimits limits;
    HttpCallback done;
    std::atomic<bool> cancelled{false};
    std::thread worker;
};

struct Finished {
    int id;
    HttpResult result;
};

// Lives on Fetch's stack for the length of one transfer. tooLarge lets Fetch tell its own abort
// from other write errors.
struct Transfer {
    Request* request;
    std::string body;
    bool tooLarge = false;
};

// Returning anything but the chunk's size makes libcurl abort. With a limit of 1000 bytes and 900
// stored, a chunk of 200 gives 1100, so nothing is appended and 0 is returned.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::size_t n = size * count;
    // The size option only works when the server sends a length; this catches the rest.
    if (t->body.size() + n > t->request->limits.maxBodyBytes) {
        t->tooLarge = true;
        return 0;
    }
    t->body.append(data, n);
    return n;
}

// A nonzero return aborts the transfer. libcurl polls this during the transfer, so a cancel takes
// effect at the next poll, not at once.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return t->request->cancelled.load() ? 1 : 0;
}

HttpResult Fetch(Request& request) {
    HttpResult result;
    if (!IsWebUrl(request.url)) {
        result.error = "not an http(s) address";
        return result;
    }
    const CurlApi* api = Curl();
    if (api == nullptr) {
        result.error = "no libcurl to fetch with";
        return result;
    }
    CURL* curl = api->easyInit();
    if (curl == nullptr) {
        result.error = "curl_easy_init failed";
        return result;
    }
    Transfer transfer{&request, {}, false};
    // At least 1, because libcurl reads 0 as "no limit" for the whole transfer; a timeout of 0 or
    // -5 becomes 1 ms.
    auto timeoutMs = static_cast<long>(std::max<std::int64_t>(1, request.limits.timeout.count()));
    char errorText[CURL_ERROR_SIZE] = {};
    api->easySetopt(curl, CURLOPT_URL, request.url.c_str());
    api->easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirect targets have their own protocol list; IsWebUrl saw only the first address.
    api->easySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    api->easySetopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    api->easySetopt(curl, CURLOPT_MAXREDIRS, 5L);
    api->easySetopt(curl, CURLOPT_NOSIGNAL, 1L);  // no SIGALRM from worker threads
    api->easySetopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    api->easySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    api->easySetopt(curl, CURLOPT_MAXFILESIZE_LARGE,
                    static_cast<curl_off_t>(request.limits.maxBodyBytes));
    api->easySetopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
    api->easySetopt(curl, CURLOPT_WRITEDATA, &transfer);
    // Progress calls are off by default; without this line OnProgress would never run and a cancel
    // could not stop a transfer.
    api->easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
    api->easySetopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    api->easySetopt(curl, CURLOPT_XFERINFODATA, &transfer);
    api->easySetopt(curl, CURLOPT_ERRORBUFFER, errorText);
    api->easySetopt(curl, CURLOPT_USERAGENT, "ballbloom");

    CURLcode code = api->easyPerform(curl);
    // Read before the cleanup, which frees the handle that holds it.
    api->easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    api->easyCleanup(curl);

    // The size check comes first because an abort by OnBody would otherwise be reported as a plain
    // write error.
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = "body larger than " + std::to_string(request.limits.maxBodyBytes) + " bytes";
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        result.error = "timed out after " + std::to_string(timeoutMs) + " ms";
    } else if (code != CURLE_OK) {
        result.error = errorText[0] != '\0' ? errorText : api->easyStrerror(code);
    } else if (result.status < 200 || result.status > 299) {
        // The body is dropped here, so a 404 page does not reach the caller.
        result.error = "HTTP status " + std::to_string(result.status);
    } else {
        result.ok = true;
        result.body = std::move(transfer.body);
    }
    return result;
}

class Client {
  public:
    ~Client() {
        std::map<int, std::shared_ptr<Request>> requests;
        {
            // The lock is released before the joins, since a finishing worker needs it to queue
            // its result. All requests are flagged before the first join so that they wind down
            // together. Completions still pending are not called.
            std::lock_guard lock(_mutex);
            requests.swap(_requests);
        }
        for (auto& [id, request] : requests)
            request->cancelled = true;
        for (auto& [id, request] : requests) {
            if (request->worker.joinable())
                request->worker.join();
        }
    }

    int Start(std::string url, HttpCallback done, HttpLimits limits) {
        auto request = std::make_shared<Request>();
        request->url = std::move(url);
        request->limits = limits;
        request->done = std::move(done);
        int id = 0;
        {
            // Registered before the thread starts, because Deliver drops a result whose id is not
            // in the table.
            std::lock_guard lock(_mutex);
            id = _nextId++;
            _requests.emplace(id, request);
        }
        // The thread owns a reference so the request outlives a cancel or a delivery race.
        request->worker = std::thread([this, id, request] {
            HttpResult result = Fetch(*request);
            std::lock_guard lock(_mutex);
            _finished.push_back(Finished{id, std::move(result)});
            _wake.notify_all();
        });
        return id;
    }

    // Only sets the flag; the entry stays, and counts as active, until its worker ends and Deliver
    // removes it. A cancel after the fetch has finished still suppresses the completion, as
    // Deliver checks the flag last.
    void Cancel(int id) {
        std::lock_guard lock(_mutex);
        auto it = _requests.find(id);
        if (it != _requests.end())
            it->second->cancelled = true;
    }

    // Takes the whole queue in one swap and calls completions without the lock, so a completion
    // may itself start or cancel requests. Results queued meanwhile wait for the next call.
    void Deliver() {
        std::vector<Finished> finished;
        {
            std::lock_guard lock(_mutex);
            finished.swap(_finished);
        }
        for (auto& f : finished) {
            std::shared_ptr<Request> request;
            {
                std::lock_guard lock(_mutex);
                auto it = _requests.find(f.id);
                if (it == _requests.end())
                    continue;
                request = it->second;
                _requests.erase(it);
            }
            // The worker's last act was queueing this entry, so the join is immediate.
            if (request->worker.joinable())
                request->worker.join();
            if (request->cancelled || !request->done)
                continue;
            // Caught per result, so one failing completion does not cost the others in the batch
            // theirs.
            try {
                request->done(f.result);
            } catch (const std::exception& e) {
                log::Error("http completion for {} failed: {}", request->url.substr(0, 200),
                           e.what());
            }
        }
    }

    std::size_t Active() {
        std::lock_guard lock(_mutex);
        return _requests.size();
    }

    // The predicate makes a result queued before the call return true at once. Nothing is
    // delivered here; the result stays queued for Deliver.
    bool Wait(std::chrono::milliseconds limit) {
        std::unique_lock lock(_mutex);
        return _wake.wait_for(lock, limit, [this] { return !_finished.empty(); });
    }

  private:
    std::mutex _mutex;
    std::condition_variable _wake;
    std::map<int, std::shared_ptr<Request>> _requests;
    std::vector<Finished> _finished;
    int _nextId = 1;
};

Client& GetClient() {
    static Client client;
    return client;
}

}  // namespace

int HttpGet(std::string url, HttpCallback done, HttpLimits limits) {
    // A static initialiser, so the hook is added once, by the first request.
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

bool WaitForCompletion(std::chrono::milliseconds limit) {
    return GetClient().Wait(limit);
}

}  // namespace bb::net
