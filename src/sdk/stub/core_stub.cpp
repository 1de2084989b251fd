/*
 * Answers the core SDK calls in-process from local values; no answer looks at the installed flag,
 * so they work the same before Install has run.
 */
#include "sdk/stub/core_stub.h"

#include <nlohmann/json.hpp>

#include "sdk/bridge/log.h"
#include "sdk/bridge/sdk_time.h"
#include "sdk/stub/busi_stub.h"

namespace bb {

void TamselSDKStub::Install() {
    // A repeated call returns here, so the message is logged once.
    if (_installed)
        return;
    Log::D("TamselSDK[Stub] installed.");
    _installed = true;
}

void TamselSDKStub::TraceEvent(const std::string& eventName, const std::string& jsonData) {
    Log::D("Trace Event: [" + eventName + "]: " + jsonData);
}

std::int64_t TamselSDKStub::GetCurrentTime() {
    return sdk_time::NowUnixMilliseconds();
}

OptText TamselSDKStub::GetUserInfo() {
    nlohmann::json user = {{"userId", kSampleUserId},
                           {"wx_uname", kSampleUserName},
                           {"wx_uavatar", TamselBusiSDKStub::WX_USER_ICON}};
    // Replace invalid UTF-8 (the avatar address is a debug setting) instead of throwing.
    return user.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace bb
