/*
 * Keeps the process-wide choice of SDK backend in one atomic and translates between backend names
 * and enum values. Selecting by name parses the text, checks that this build carries the backend
 * and only then stores it, so a refused name leaves the earlier choice in force. The enum overload
 * stores its argument without that check.
 */
#include "sdk/bridge/backend.h"

#include <atomic>

#include "platform/log/log.h"

namespace bb {
namespace {

// A function-local static is built on first use, so the default is in place even if another file's
// static initialiser asks first.
std::atomic<SdkBackend>& Selected() {
#ifdef __ANDROID__
    // A device build talks to the real SDK; desktop builds default to the offline stub.
    static std::atomic<SdkBackend> selected{SdkBackend::Android};
#else
    static std::atomic<SdkBackend> selected{SdkBackend::Stub};
#endif
    return selected;
}

}  // namespace

SdkBackend SelectedSdkBackend() {
    return Selected().load();
}

void SelectSdkBackend(SdkBackend backend) {
    Selected() = backend;
}

// The match is exact and case-sensitive: "Android" or an empty text gives nullopt.
std::optional<SdkBackend> ParseSdkBackend(std::string_view name) {
    if (name == "stub")
        return SdkBackend::Stub;
    if (name == "ios")
        return SdkBackend::IOS;
    if (name == "android")
        return SdkBackend::Android;
    if (name == "none")
        return SdkBackend::None;
    return std::nullopt;
}

bool SdkBackendAvailable(SdkBackend backend) {
#ifdef BB_SDK_ANDROID
    return true;
#else
    return backend != SdkBackend::Android;
#endif
}

bool SelectSdkBackend(std::string_view name) {
    auto backend = ParseSdkBackend(name);
    if (!backend) {
        log::Warning("unknown SDK backend \"{}\" (stub, ios, android, none)", name);
        return false;
    }
    if (!SdkBackendAvailable(*backend)) {
        log::Warning("SDK backend \"{}\" is not part of this build", name);
        return false;
    }
    SelectSdkBackend(*backend);
    return true;
}

const char* SdkBackendName(SdkBackend backend) {
    switch (backend) {
        case SdkBackend::Stub:
            return "stub";
        case SdkBackend::IOS:
            return "ios";
        case SdkBackend::Android:
            return "android";
        case SdkBackend::None:
            return "none";
    }
    // Reached only with a value cast from outside the enum.
    return "none";
}

}  // namespace bb
