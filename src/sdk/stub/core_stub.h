#pragma once
// The offline core backend: analytics go to the bridge log, server time is the local clock and
// the WeChat user is a fixed sample.
#include "framework/core/singleton.h"
#include "sdk/bridge/wrappers.h"

namespace bb {

class TamselSDKStub final : public ISdkWrapper, public JSingleton<TamselSDKStub> {
    friend class JSingleton<TamselSDKStub>;

  public:
    static constexpr const char* kSampleUserId = "1642513444000";
    static constexpr const char* kSampleUserName = "不会起名字的微信用户";

    void Install() override;
    bool IsSdkInstalled() override { return _installed; }
    bool IsInstalled() const { return _installed; }
    void TraceEvent(const std::string& eventName, const std::string& jsonData) override;
    void UmengEvent(const std::string& eventName, const std::string& jsonData) override {}
    std::int64_t GetCurrentTime() override;
    OptText GetUserInfo() override;

  private:
    TamselSDKStub() = default;
    bool _installed = false;
};

}  // namespace bb
