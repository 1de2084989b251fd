/*
 * Gives the facades real objects to call on iOS, so the constants below decide the answers there
 * and the facades' no-backend defaults do not apply. Each backend is a singleton with a private
 * constructor and holds no state beyond an install flag. Answers that need no logging are written
 * inline, and the logging operations live in the source file.
 */
#pragma once
// The iOS backends: no native SDK is reached. Business queries answer fixed values with the
// reward layer off; the core and ad backends never install and only log.
#include "framework/core/singleton.h"
#include "sdk/bridge/wrappers.h"

namespace bb {

class TamselSDKiOS final : public ISdkWrapper, public JSingleton<TamselSDKiOS> {
    // The constructor is private, so JSingleton needs friendship to build the one instance.
    friend class JSingleton<TamselSDKiOS>;

  public:
    void Install() override;
    // Stays false even after Install has been called.
    bool IsSdkInstalled() override { return false; }
    void TraceEvent(const std::string& eventName, const std::string& jsonData) override;
    void UmengEvent(const std::string& eventName, const std::string& jsonData) override;
    // Zero means no server time: TamselSDK::GetServerTime then uses the device's local clock.
    std::int64_t GetCurrentTime() override { return 0; }
    // The text is present but empty, which TamselSDK::GetWXUserInfo turns into nullopt.
    OptText GetUserInfo() override { return std::string(); }

  private:
    TamselSDKiOS() = default;
    bool _installed = false;  // never set: there is nothing to install
};

class TamselAdSDKiOS final : public IAdSDKWrapper, public JSingleton<TamselAdSDKiOS> {
    friend class JSingleton<TamselAdSDKiOS>;

  public:
    void Install() override;
    void ShowAd(AdType type, const std::string& source) override;
    void ShowBanner(AdType type, const std::string& source) override {}
    void HideBanner(AdType type, const std::string& source) override {}
    // Static and outside the interface, so a call through an IAdSDKWrapper pointer cannot reach
    // it.
    static void ShowBannerAd() {}
    static void ShowInterstitialAd() {}

  private:
    TamselAdSDKiOS() = default;
    bool _installed = false;  // never set
};

class TamselBusiSDKiOS final : public IBusiSdkWrapper, public JSingleton<TamselBusiSDKiOS> {
    friend class JSingleton<TamselBusiSDKiOS>;

  public:
    // Alone among the three backends, this one records its installation. The flag changes none of
    // the answers below; only IsInstalled reads it.
    void Install() override { _installed = true; }
    int GetStaticInt(const std::string&) override { return 0; }
    OptText GetStaticString(const std::string&) override { return std::string(); }
    // TamselBusiSDK::GetUserMoneyString passes this on with both decimals, and GetUserMoney parses
    // it to 0.
    OptText GetUserMoney() override { return std::string("0.00"); }
    bool IsBusinessOpen() override { return false; }
    int GetSUCCCount() override { return 0; }
    int GetDailySUCCount() override { return 0; }
    void GetRedPacketConfig(int) override {}
    void GetRedPacketReward(const std::string&, bool) override {}
    void OpenWithdraw() override {}
    void GetLuckyDrawConfig() override {}
    OptText GetGuideText() override { return std::string(); }
    // This replaces the facade's default: callers get 0 here but 3 when there is no backend.
    int GetFirstWithdraw() override { return 0; }
    OptText GetFirstWithdrawPrice() override { return std::string("0.3"); }
    bool IsWXBind() override { return false; }
    void WXBind() override {}
    void WXUnbind() override {}
    void OpenPrivacy() override {}
    void OpenUserService() override {}
    void OpenFeedback() override {}
    int GetScore() override { return 0; }
    int GetNextDrawScore() override { return 0; }
    OptText GetLuckyData() override { return std::string(); }
    int GetWithdrawSecondLimit() override { return 0; }
    bool HasWithdraw() override { return false; }
    OptText GetUserIcon() override { return std::string(); }
    bool GetOWTip() override { return false; }
    // Callers get 0 here, not the facade's 5.
    int GetWithdraw3Limit() override { return 0; }
    bool HasWithdraw3() override { return false; }
    bool GetOScore() override { return false; }
    void PlayVoice(int) override {}
    // True although IsBusinessOpen is false, so the two switches must be read separately. Without
    // a backend the facade would answer false.
    bool IsLuckyDrawEnable() override { return true; }
    bool GetMoreWd() override { return true; }
    int Get2048Count() override { return 0; }
    void Report2048() override {}
    void LuckDraw() override {}
    // Reaches callers as TamselBusiSDK::HideGuideMoney, so false means not hidden.
    bool HasDelete3() override { return false; }
    // Equal to the facade's own default, so callers see "0.02" with or without this backend.
    // Changing one alone makes the two cases differ.
    OptText GetYjxPro() override { return std::string("0.02"); }
    bool IsVidadeOpen() override { return false; }
    OptText GetVidadeAmount() override { return std::string(); }
    void OpenVidade() override;
    void ShowVidadeView() override;
    bool IsOptimizePopupOpen() override { return false; }

    // Operations outside the interface.
    int SyntheticCheck() { return 0; }
    bool GetCanLucky() { return false; }
    int GetNextDrawGap() { return 0; }
    int GetDTSUCCCount() { return 0; }
    // Needs the concrete type, since the facade's IBusiSdkWrapper pointer does not offer it.
    bool IsInstalled() const { return _installed; }

  private:
    TamselBusiSDKiOS() = default;
    bool _installed = false;
};

}  // namespace bb
