/*
 * Writes log lines where a native call would otherwise be made; event data arrives here already
 * serialised by TamselSDK.
 */
#include "sdk/ios/ios_backends.h"

#include "platform/log/log.h"
#include "sdk/bridge/log.h"

namespace bb {

void TamselSDKiOS::Install() {
    Log::D("[SDK] iOS call::[installed]");
}

void TamselSDKiOS::TraceEvent(const std::string& eventName, const std::string& jsonData) {
    log::Info("[SDK] iOS call::[TraceEvent] [" + eventName + "]:" + jsonData);
}

void TamselSDKiOS::UmengEvent(const std::string& eventName, const std::string& jsonData) {
    log::Info("[iOS]::UmengEvent: [" + eventName + "]: " + jsonData);
}

void TamselAdSDKiOS::Install() {
    // Nothing sets the flag, so each call to Install logs again.
    if (!_installed)
        Log::D("[AD] iOS call::[installed]");
}

void TamselAdSDKiOS::ShowAd(AdType type, const std::string& source) {
    std::string key = AdTypeKey(type);
    // A type for which AdTypeKey gives an empty key is passed over without a log line.
    if (!key.empty())
        Log::D("[AD] iOS call::[ShowAd]: " + key + " source: " + source);
}

void TamselBusiSDKiOS::OpenVidade() {
    log::Info("OpenVidade");
}
void TamselBusiSDKiOS::ShowVidadeView() {
    log::Info("ShowVidadeView");
}

}  // namespace bb
