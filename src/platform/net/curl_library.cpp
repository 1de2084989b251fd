/*
 * Loads libcurl with dlopen and turns its symbols into a table of function pointers. Curl() runs
 * Open once and keeps the outcome in g_api, success or failure, so a failed load is not tried
 * again.
 */
#include "platform/net/curl_library.h"

#include <dlfcn.h>

#include <mutex>
#include <optional>

#include "platform/log/log.h"

namespace bb::net {
namespace {

// A function-local static, so the name is constructed on first use; the setter and Curl() share
// this one string without a lock.
std::string& LibraryFile() {
    static std::string file = "libcurl.so.4";
    return file;
}

std::once_flag g_opened;
std::optional<CurlApi> g_api;

// Keeps only the first missing name, so the caller can bind the whole list and test once at the
// end.
template <typename Fn>
bool Bind(void* library, const char* symbol, Fn& fn, std::string& missing) {
    fn = reinterpret_cast<Fn>(dlsym(library, symbol));
    if (fn == nullptr && missing.empty())
        missing = symbol;
    return fn != nullptr;
}

std::optional<CurlApi> Open(const std::string& file) {
    // RTLD_NOW resolves undefined functions here, so a broken dependency fails the open and not a
    // later call. RTLD_LOCAL keeps libcurl's symbols out of the lookup for libraries loaded
    // afterwards.
    void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* why = dlerror();
        log::Warning("net: {} cannot be opened ({}); web requests fail", file,
                     why ? why : "unknown error");
        return std::nullopt;
    }
    CurlApi api{};
    std::string missing;
    using GlobalInit = CURLcode (*)(long);
    GlobalInit globalInit = nullptr;
    Bind(library, "curl_global_init", globalInit, missing);
    Bind(library, "curl_easy_init", api.easyInit, missing);
    Bind(library, "curl_easy_setopt", api.easySetopt, missing);
    Bind(library, "curl_easy_perform", api.easyPerform, missing);
    Bind(library, "curl_easy_getinfo", api.easyGetinfo, missing);
    Bind(library, "curl_easy_cleanup", api.easyCleanup, missing);
    Bind(library, "curl_easy_strerror", api.easyStrerror, missing);
    Bind(library, "curl_url", api.url, missing);
    Bind(library, "curl_url_set", api.urlSet, missing);
    Bind(library, "curl_url_get", api.urlGet, missing);
    Bind(library, "curl_url_cleanup", api.urlCleanup, missing);
    Bind(library, "curl_free", api.free, missing);
    if (!missing.empty()) {
        log::Warning("net: {} has no {}; web requests fail", file, missing);
        dlclose(library);
        return std::nullopt;
    }
    if (const CURLcode code = globalInit(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
        // Logged before dlclose, because the error text belongs to the library.
        log::Warning("net: {} does not start ({}); web requests fail", file,
                     api.easyStrerror(code));
        dlclose(library);
        return std::nullopt;
    }
    // Kept open for the whole run: its TLS state lives until the process ends.
    return api;
}

}  // namespace

const CurlApi* Curl() {
    std::call_once(g_opened, [] { g_api = Open(LibraryFile()); });
    return g_api ? &*g_api : nullptr;
}

void SetCurlLibraryFile(std::string file) {
    LibraryFile() = std::move(file);
}

}  // namespace bb::net
