/*
 * Writes one debug log line per ad request and does nothing else. Install sets a flag so that
 * repeated calls stay silent; the other methods do not check it and log even before Install.
 */
#include "sdk/stub/ad_stub.h"

#include "sdk/bridge/log.h"

namespace bb {

void TamselAdSDKStub::Install() {
    if (_installed)
        return;
    _installed = true;
    Log::D("--- Editor call::[Install]");
}

void TamselAdSDKStub::ShowAd(AdType type, const std::string& source) {
    Log::D("--- Editor call::[ShowAd]: {} : {}", AdTypeName(type), source);
}

void TamselAdSDKStub::ShowBanner(AdType type, const std::string& source) {
    Log::D("--- Editor call::[ShowBanner]: {} : {}", AdTypeName(type), source);
}

void TamselAdSDKStub::HideBanner(AdType type, const std::string& source) {
    Log::D("--- Editor call::[HideAllBanner]: {} : {}", AdTypeName(type), source);
}

}  // namespace bb
