#pragma once
// The bridge is process-wide: each test undoes Init (receiver, host object, hooks) and puts
// back the backend selection, the test doubles, the handlers, the clock, the logger switch and
// the time zone, so that nothing it set outlives it and the tests pass run together in one
// process, in any order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "sdk/ad/tamsel_ad_sdk.h"
#include "sdk/bridge/backend.h"
#include "sdk/bridge/log.h"
#include "sdk/bridge/sdk_time.h"
#include "sdk/busi/tamsel_busi_sdk.h"
#include "sdk/core/tamsel_sdk.h"

namespace bb::testing {

class BridgeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ"))
            _zone = tz;
    }
    void TearDown() override {
        TamselSDK::Release();
        TamselSDK::UseWrapper(nullptr);
        TamselAdSDK::UseWrapper(nullptr);
        TamselBusiSDK::UseWrapper(nullptr);
        TamselAdSDK::OnRewardVideoCallback = nullptr;
        TamselAdSDK::OnFullVideoCallback = nullptr;
        TamselAdSDK::OnInterstitialClosed = nullptr;
        TamselAdSDK::OnAdPlayResult = nullptr;
        TamselBusiSDK::OnBusinessCallback = nullptr;
        SelectSdkBackend(SdkBackend::Stub);
        sdk_time::SetClockForTests(nullptr);
        Log::Enabled = false;
        if (_zone) {
            setenv("TZ", _zone->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

  private:
    std::optional<std::string> _zone;
};

}  // namespace bb::testing
