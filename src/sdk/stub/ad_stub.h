#pragma once
// The offline ad backend: logs each request; it never produces a result message, so under it
// no ad ever ends.
#include "framework/core/singleton.h"
#include "sdk/bridge/wrappers.h"

namespace bb {

class TamselAdSDKStub final : public IAdSDKWrapper, public JSingleton<TamselAdSDKStub> {
    friend class JSingleton<TamselAdSDKStub>;

  public:
    void Install() override;
    void ShowAd(AdType type, const std::string& source) override;
    void ShowBanner(AdType type, const std::string& source) override;
    void HideBanner(AdType type, const std::string& source) override;
    bool IsInstalled() const { return _installed; }

  private:
    TamselAdSDKStub() = default;
    bool _installed = false;
};

}  // namespace bb
