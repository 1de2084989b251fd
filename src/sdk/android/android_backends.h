/*
 * Three singleton backends share one shape: a jni::StaticClass bound to a fixed class name, and an
 * _installed flag that Install sets. The business backend consists mostly of one-line wrappers
 * over CallStaticFunc. In each wrapper the template argument fixes the Java result type and the
 * braced list fixes the parameter types, so a single line spells out the whole Java signature.
 * Changing a C++ type there changes which Java method is looked up.
 */
#pragma once
// The Android backends: every operation is one call to a static member of the SDK's Java
// classes, through the JNI layer. Until a class is found its backend stays uninstalled and
// answers the defaults (false, 0, none; "" for a static text field).
#include <cstdint>
#include <string>
#include <type_traits>

#include "framework/core/singleton.h"
#include "platform/log/log.h"
#include "sdk/android/jni_call.h"
#include "sdk/bridge/log.h"
#include "sdk/bridge/wrappers.h"

namespace bb {

// Backend for events, the clock and user info. Install has to succeed before TraceEvent reaches
// Java or the two queries give real answers.
class TamselSDKAndroid final : public ISdkWrapper, public JSingleton<TamselSDKAndroid> {
    friend class JSingleton<TamselSDKAndroid>;

  public:
    static constexpr const char* JAVA_CLASS_QVSDK_NAME = "com.brelloc.android.qvbusi.QvSdk";

    void Install() override;
    bool IsSdkInstalled() override { return _installed; }
    // The same flag as IsSdkInstalled, for callers that hold the concrete type.
    bool IsInstalled() const { return _installed; }
    void TraceEvent(const std::string& eventName, const std::string& jsonData) override;
    void UmengEvent(const std::string& eventName, const std::string& jsonData) override;
    std::int64_t GetCurrentTime() override;
    OptText GetUserInfo() override;

  private:
    TamselSDKAndroid() = default;
    // Construction only stores the name. Java is first touched by Load, so this object may exist
    // before the VM is known.
    jni::StaticClass _javaQvSdk{JAVA_CLASS_QVSDK_NAME};
    // Written only by Install and never set back to false.
    bool _installed = false;
};

// Backend for ads. ShowAd packs its arguments into one JSON text, while the banner calls pass the
// source and an int directly.
class TamselAdSDKAndroid final : public IAdSDKWrapper, public JSingleton<TamselAdSDKAndroid> {
    friend class JSingleton<TamselAdSDKAndroid>;

  public:
    static constexpr const char* JAVA_CLASS_NAME = "com.brelloc.android.qvbusi.QvAdSdk";

    void Install() override;
    void ShowAd(AdType type, const std::string& source) override;
    void ShowBanner(AdType type, const std::string& source) override;
    void HideBanner(AdType type, const std::string& source) override;
    bool IsInstalled() const { return _installed; }

    // The one JSON argument of "showAd": ad_id, ad_source and ad_type, in that order.
    static std::string ShowAdJson(AdType type, const std::string& source);

  private:
    TamselAdSDKAndroid() = default;
    jni::StaticClass _javaQvAdSdk{JAVA_CLASS_NAME};
    bool _installed = false;
};

// Backend for the business calls. CallStaticFunc without a template argument always means the void
// overload, because T cannot be deduced from the parameters; a wrapper that needs a result has to
// name its type.
class TamselBusiSDKAndroid final : public IBusiSdkWrapper, public JSingleton<TamselBusiSDKAndroid> {
    friend class JSingleton<TamselBusiSDKAndroid>;

  public:
    static constexpr const char* JAVA_CLASSS_NAME = "com.brelloc.android.qvbusi.QvBusiSdk";

    // A call without result: logged and made only while installed.
    void CallStaticFunc(const std::string& methodName, const jni::Args& args = {});
    // A call with a result of type T (std::string text as OptText, bool or int): always logged
    // to the engine log; false, 0 or none while not installed.
    template <class T>
    T CallStaticFunc(const std::string& methodName, const jni::Args& args = {});
    // The class's static field `key` (int or text); 0 or none while not installed.
    template <class T>
    T GetStaticField(const std::string& key);

    void Install() override;
    int GetStaticInt(const std::string& key) override;
    OptText GetStaticString(const std::string& key) override;
    // The quoted text is the Java method's exact name and often differs from the C++ name. A
    // misspelling still compiles and shows up at run time only, as a log line and the default
    // answer.
    OptText GetUserMoney() override { return CallStaticFunc<OptText>("getUserAmount"); }
    bool IsBusinessOpen() override { return CallStaticFunc<bool>("isBusiOpen"); }
    int GetSUCCCount() override { return CallStaticFunc<int>("getSUCCCount"); }
    int GetDailySUCCount() override { return CallStaticFunc<int>("getDailySUCCount"); }
    void GetRedPacketConfig(int sourceId) override {
        // The braces build a list of one int argument, giving the signature (I)V. They do not
        // build a list of sourceId elements, since the initializer-list constructor takes
        // precedence.
        CallStaticFunc("getRedPacketRewardConfig", {sourceId});
    }
    void GetRedPacketReward(const std::string& configId, bool playVideo) override {
        // Text followed by a bool gives (Ljava/lang/String;Z)V, so both the order and the types
        // have to match the Java method.
        CallStaticFunc("getRedPacketReward", {configId, playVideo});
    }
    void OpenWithdraw() override { CallStaticFunc("openWithdraw"); }
    // The Java name has "Luck" where the C++ name has "Lucky"; making the two agree here would
    // break the lookup.
    void GetLuckyDrawConfig() override { CallStaticFunc("getLuckDrawConfig"); }
    OptText GetGuideText() override { return CallStaticFunc<OptText>("getGuideBubblesText"); }
    int GetFirstWithdraw() override { return CallStaticFunc<int>("getFirstWithdraw"); }
    OptText GetFirstWithdrawPrice() override {
        return CallStaticFunc<OptText>("getFirstWithdrawPrice");
    }
    bool IsWXBind() override { return CallStaticFunc<bool>("isWXBind"); }
    void WXBind() override { CallStaticFunc("wxBind"); }
    void WXUnbind() override { CallStaticFunc("unBindWX"); }
    void OpenPrivacy() override { CallStaticFunc("openPrivacy"); }
    void OpenUserService() override { CallStaticFunc("openUserService"); }
    void OpenFeedback() override { CallStaticFunc("openFeedback"); }
    int GetScore() override { return CallStaticFunc<int>("getScore"); }
    int GetNextDrawScore() override { return CallStaticFunc<int>("getNextDrawScore"); }
    OptText GetLuckyData() override { return CallStaticFunc<OptText>("getLuckyData"); }
    int GetWithdrawSecondLimit() override { return CallStaticFunc<int>("getWithdrawSecondLimit"); }
    bool HasWithdraw() override { return CallStaticFunc<bool>("hasWithdraw"); }
    OptText GetUserIcon() override { return CallStaticFunc<OptText>("getUserIcon"); }
    bool GetOWTip() override { return CallStaticFunc<bool>("getOWTip"); }
    int GetWithdraw3Limit() override { return CallStaticFunc<int>("getWithdraw3Limit"); }
    bool HasWithdraw3() override { return CallStaticFunc<bool>("hasWithdraw3"); }
    bool GetOScore() override { return CallStaticFunc<bool>("getOScore"); }
    void PlayVoice(int source) override { CallStaticFunc("playVoice", {source}); }
    bool IsLuckyDrawEnable() override { return CallStaticFunc<bool>("isLuckyDrawEnable"); }
    bool GetMoreWd() override { return CallStaticFunc<bool>("getMoreWd"); }
    int Get2048Count() override { return CallStaticFunc<int>("get2048Count"); }
    void Report2048() override { CallStaticFunc("report2048"); }
    void LuckDraw() override { CallStaticFunc("luckDraw"); }
    // The Java method is "hasDelete", without the 3 of the C++ name.
    bool HasDelete3() override { return CallStaticFunc<bool>("hasDelete"); }
    OptText GetYjxPro() override { return CallStaticFunc<OptText>("getYjxPro"); }
    bool IsVidadeOpen() override { return CallStaticFunc<bool>("isVidadeOpen"); }
    OptText GetVidadeAmount() override { return CallStaticFunc<OptText>("getVidadeAmount"); }
    void OpenVidade() override { CallStaticFunc("openVidade"); }
    void ShowVidadeView() override { CallStaticFunc("showVidadeView"); }
    bool IsOptimizePopupOpen() override { return CallStaticFunc<bool>("getOptimizePop"); }

    // Operations outside the interface; the facade never reaches them.
    void GetNewWithdrawConfig() { CallStaticFunc("getNewWithdrawConfig"); }
    // The id travels as a Java int, so the method looked up is withdraw(I)V.
    void GetWithdraw(int id) { CallStaticFunc("withdraw", {id}); }
    void GetWithdrawRecord(int maxId) { CallStaticFunc("getWithdrawRecord", {maxId}); }
    bool HasWithdrawPrice() { return CallStaticFunc<bool>("hasWithdrawPrice"); }
    void OnScore(int score) { CallStaticFunc("onScore", {score}); }

    bool IsInstalled() const { return _installed; }

  private:
    TamselBusiSDKAndroid() = default;
    // Both CallStaticFunc overloads and GetStaticField go through this one object, so they share
    // its cached method and field IDs.
    jni::StaticClass QvBusiSDK{JAVA_CLASSS_NAME};
    bool _installed = false;
};

// Defined in the header because templates have to be visible wherever they are instantiated.
template <class T>
T TamselBusiSDKAndroid::CallStaticFunc(const std::string& methodName, const jni::Args& args) {
    // Without this check any other T would fall through to the last branch and be read as text.
    static_assert(std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, OptText>,
                  "typed calls answer bool, int or text");
    log::Info("--- Android::[" + methodName + "]");
    // T{} is false, 0 or none, the same values a failed Java call gives, so callers cannot tell
    // the two cases apart.
    if (!_installed)
        return T{};
    // if constexpr drops the branches that do not match T. With a plain if every return would have
    // to compile for every T, and the text result does not convert to int.
    if constexpr (std::is_same_v<T, bool>)
        return QvBusiSDK.CallBool(methodName, args);
    else if constexpr (std::is_same_v<T, int>)
        return QvBusiSDK.CallInt(methodName, args);
    else
        return QvBusiSDK.CallText(methodName, args);
}

template <class T>
T TamselBusiSDKAndroid::GetStaticField(const std::string& key) {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, OptText>,
                  "static fields are read as int or text");
    if (!_installed)
        return T{};
    Log::D("--- Android::[GetStaticField]: " + key);
    // An int field that cannot be read becomes 0, just like a field that really holds 0. The text
    // branch hands none on, so there the caller can see the difference.
    if constexpr (std::is_same_v<T, int>)
        return QvBusiSDK.GetInt(key).value_or(0);
    else
        return QvBusiSDK.GetText(key);
}

}  // namespace bb
