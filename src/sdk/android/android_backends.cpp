/*
 * Carries the backend operations over to static Java methods through jni::StaticClass. Each
 * Install loads its Java class and records success in _installed, and the other operations test
 * that flag before they touch Java. Install therefore has to succeed first; until then requests
 * are dropped and queries give a default.
 */
#include "sdk/android/android_backends.h"

#include <nlohmann/json.hpp>

#include "sdk/bridge/native_contract.h"

namespace bb {

namespace nc = native_contract;

void TamselSDKAndroid::Install() {
    // Once loaded, further calls do nothing. After a failure the flag is still false, so the next
    // Install tries again.
    if (_installed)
        return;
    Log::D("[Android]:: installed.");
    _installed = _javaQvSdk.Load();
    if (!_installed)
        Log::E("---_javaQvSdk is NULL: " + _javaQvSdk.Name() + " ");
}

void TamselSDKAndroid::TraceEvent(const std::string& eventName, const std::string& jsonData) {
    Log::D("[Android]::Trace Event: " + eventName + " Data:" + jsonData);
    if (!_installed)
        return;
    // The Java signature is built from the argument list, so one or two strings select different
    // overloads of the same method.
    if (jsonData.empty())
        _javaQvSdk.CallVoid(nc::kOnEvent, {eventName});
    else
        _javaQvSdk.CallVoid(nc::kOnEvent, {eventName, jsonData});
}

void TamselSDKAndroid::UmengEvent(const std::string& eventName, const std::string& jsonData) {
    // The event is only logged; nothing is sent to Java.
    Log::D("[Android]::UmengEvent: [" + eventName + "]: " + jsonData);
}

std::int64_t TamselSDKAndroid::GetCurrentTime() {
    // A failed Java call gives 0 as well, so 0 means that no time is available, whatever the
    // cause.
    return _installed ? _javaQvSdk.CallLong(nc::kGetCurrentTime, {}) : 0;
}

OptText TamselSDKAndroid::GetUserInfo() {
    if (!_installed)
        return std::nullopt;
    return _javaQvSdk.CallText(nc::kGetUserInfo, {});
}

void TamselAdSDKAndroid::Install() {
    if (_installed)
        return;
    Log::D("--- Android call::[Install]");
    _installed = _javaQvAdSdk.Load();
    if (_installed)
        Log::D("---Found _javaQvAdSdk : " + _javaQvAdSdk.Name() + " ");
    else
        Log::E("---_javaQvAdSdk is NULL: " + _javaQvAdSdk.Name() + " ");
}

std::string TamselAdSDKAndroid::ShowAdJson(AdType type, const std::string& source) {
    // ordered_json writes keys in insertion order, so the order of these assignments is the order
    // in the text. Source "shop" begins {"ad_id":"shop","ad_source":"shop".
    nlohmann::ordered_json json;
    json["ad_id"] = source;
    json["ad_source"] = source;
    json["ad_type"] = AdTypeKey(type);
    // The source is the game's own text, but a bad byte must not throw across the bridge.
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void TamselAdSDKAndroid::ShowAd(AdType type, const std::string& source) {
    Log::D("--- Android call::[ShowAd]: {} source:{}", AdTypeName(type), source);
    if (_installed)
        _javaQvAdSdk.CallVoid(nc::kShowAd, {ShowAdJson(type, source)});
}

void TamselAdSDKAndroid::ShowBanner(AdType type, const std::string& source) {
    if (!_installed)
        return;
    Log::D("--- Android::[ShowBanner]: {} : {}", AdTypeName(type), source);
    _javaQvAdSdk.CallVoid(nc::kOnGameWindowShow, {source, type == AdType::Banner ? 0 : 1});
}

void TamselAdSDKAndroid::HideBanner(AdType type, const std::string& source) {
    if (!_installed)
        return;
    Log::D("--- Android::[HideBanner]: {} : {}", AdTypeName(type), source);
    _javaQvAdSdk.CallVoid(nc::kOnGameWindowClose, {source, type == AdType::Banner ? 0 : 1});
}

void TamselBusiSDKAndroid::CallStaticFunc(const std::string& methodName, const jni::Args& args) {
    if (!_installed)
        return;
    Log::D("--- Android::[" + methodName + "]");
    QvBusiSDK.CallVoid(methodName, args);
}

void TamselBusiSDKAndroid::Install() {
    if (_installed)
        return;
    Log::D("--- TamselBusiSDKAndroid call::[Install]");
    if (!QvBusiSDK.Load()) {
        Log::E("---_javaQvAdSdk is NULL: com.brelloc.android.qvbusi.QvBusiSdk ");
        return;
    }
    Log::D("---Found _javaQvAdSdk : com.brelloc.android.qvbusi.QvBusiSdk ");
    _installed = true;
}

int TamselBusiSDKAndroid::GetStaticInt(const std::string& key) {
    return GetStaticField<int>(key);
}

OptText TamselBusiSDKAndroid::GetStaticString(const std::string& key) {
    // GetStaticField alone would answer none here. Callers get "" before installation, and none
    // when the field cannot be read afterwards.
    if (!_installed)
        return std::string();
    return GetStaticField<OptText>(key);
}

}  // namespace bb
