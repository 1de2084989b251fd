#include "platform/net/url.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/device/environment/own_environment.h"
#include "platform/log/log.h"
#include "platform/loop/frame_loop.h"
#include "platform/net/curl_library.h"
#include "platform/net/main_thread_queue.h"
#include "platform/net/web_address.h"

namespace bb::net {
namespace {

std::mutex& OpenerMutex() {
    static std::mutex m;
    return m;
}

// Callers must hold OpenerMutex while they use the reference.
std::string& OpenerProgram() {
    static std::string program = "xdg-open";
    return program;
}

// Lets curl's own parser confirm the host, so the address we accept is the one curl fetches.
// Without libcurl nothing is fetched, and the page's own host check serves for the browser.
bool HasHost(const std::string& url) {
    const CurlApi* api = Curl();
    if (api == nullptr)
        return HasWebHost(url);
    CURLU* handle = api->url();
    if (handle == nullptr)
        return false;
    bool ok = false;
    if (api->urlSet(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* host = nullptr;
        if (api->urlGet(handle, CURLUPART_HOST, &host, 0) == CURLUE_OK && host != nullptr) {
            ok = host[0] != '\0';
            api->free(host);
        }
    }
    api->urlCleanup(handle);
    return ok;
}

}  // namespace

bool IsWebUrl(std::string_view url) {
    if (url.empty() || HasUnsafeUrlCharacter(url) || !HasWebScheme(url))
        return false;
    return HasHost(std::string(url));
}

namespace {

// Failures the reaper threads find, run on the main thread in the frame loop's update phase.
MainThreadQueue& FailureQueue() {
    static MainThreadQueue queue;
    static const int hook =
        FrameLoop::Instance().AddPhaseHook(Phase::Update, [] { FailureQueue().Drain(); });
    (void)hook;
    return queue;
}

// Whether `program` (a path, or a name looked up in PATH) names something runnable. Asked first
// because where posix_spawn cannot report a failed exec (under qemu-user, for one) a missing
// opener would otherwise count as opened.
bool Runnable(const std::string& program) {
    if (program.find('/') != std::string::npos)
        return access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/usr/bin:/bin";
    while (true) {
        const auto colon = dirs.find(':');
        const std::string_view dir = dirs.substr(0, colon);
        const std::string candidate =
            (dir.empty() ? std::string(".") : std::string(dir)) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0)
            return true;
        if (colon == std::string_view::npos)
            return false;
        dirs.remove_prefix(colon + 1);
    }
}

bool Spawn(std::string address, std::function<void()> failed = {}) {
    std::string program;
    {
        std::lock_guard lock(OpenerMutex());
        program = OpenerProgram();
    }
    if (!Runnable(program)) {
        log::Warning("open url: could not start {} (not found)", program);
        return false;
    }
    char* argv[] = {program.data(), address.data(), nullptr};
    // The browser gets the user's environment, not the variables the game set for itself.
    std::vector<std::string> entries = environment::ForStartedPrograms();
    std::vector<char*> envp;
    for (std::string& entry : entries)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, envp.data());
    if (rc != 0) {
        log::Warning("open url: could not start {} (error {})", program, rc);
        return false;
    }
    // Reap the child when it ends so it never lingers as a zombie; only a failure is told.
    MainThreadQueue& failures = FailureQueue();  // hooked here, on the main thread
    std::thread([pid, program, &failures, failed = std::move(failed)] {
        int status = 0;
        if (waitpid(pid, &status, 0) != pid)
            return;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            log::Warning("open url: {} could not open the page (status {})", program, status);
            if (failed)
                failures.Post(failed);
        }
    }).detach();
    return true;
}

// Percent-encodes what a file address may not hold as it is.
std::string FileAddress(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "file://";
    // The unsigned type keeps isalnum's argument in range and c >> 4 within the 16 digits. A space
    // is 0x20, so "/a b" becomes "/a%20b"; bytes from 0x80 up, as in UTF-8 names, pass unchanged.
    for (unsigned char c : path) {
        if (std::isalnum(c) || c >= 0x80 || std::strchr("/-._~", c) != nullptr) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace

bool OpenUrl(std::string_view url) {
    if (!IsWebUrl(url)) {
        log::Warning("open url refused, not an http(s) address: \"{}\"", url.substr(0, 200));
        return false;
    }
    return Spawn(std::string(url));
}

bool OpenLocalPage(const std::filesystem::path& file, std::function<void()> notOpened) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    const std::string text = absolute.string();
    bool opened = false;
    if (ec || HasUnsafeUrlCharacter(text) || !std::filesystem::is_regular_file(absolute, ec)) {
        log::Warning("open page refused, no such packaged page: \"{}\"", text.substr(0, 200));
    } else {
        opened = Spawn(FileAddress(text), notOpened);
    }
    if (!opened && notOpened)
        notOpened();
    return opened;
}

// An empty name restores the default. The change applies from the next Spawn on.
void SetUrlOpenerProgram(std::string program) {
    std::lock_guard lock(OpenerMutex());
    OpenerProgram() = program.empty() ? std::string("xdg-open") : std::move(program);
}

}  // namespace bb::net
