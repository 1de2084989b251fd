#pragma once
// The root of the native SDK bridge: installs the core backend and the ad and business
// facades, owns the callback receiver and routes each message ("ad_" actions to the ad facade,
// the rest to the business facade), forwards analytics and the core queries, keeps the host
// object with its one-second loop, and converts time stamps in the local time zone.
// Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "framework/core/singleton.h"
#include "platform/loop/routine.h"
#include "platform/text/format/date_time.h"
#include "sdk/bridge/wrappers.h"
#include "sdk/records/records.h"

namespace bb {

class Node;
class Behaviour;

// An analytics event's data: a dictionary of string keys to values, kept in insertion order.
using TraceData = nlohmann::ordered_json;

class SDKObject;
class QvSDKObject;

class TamselSDK : public JSingleton<TamselSDK> {
    friend class JSingleton<TamselSDK>;

  public:
    static constexpr const char* VERSION = "0.9.2.0";
    static const std::string_view TAMSEL_PRIVACY_URL;
    static const std::string_view TAMSEL_TERMS_URL;
    static const std::string_view QV_PRIVACT_URL;
    static const std::string_view QV_TERMS_URL;
    static constexpr const char* K_SDK_OBJECT_NAME = "TamselSDK";
    static constexpr float SECOND_INTERVAL = 1.0f;  // seconds of game time between OnSecond

    // Offered hooks; nothing in the game subscribes.
    static inline std::function<void(bool)> OnPause;
    static inline std::function<void()> OnQuit;
    static inline std::function<void()> OnUpdate;
    static inline std::function<void()> OnSecond;

    // Creates the receiver, the facade instance (host object, one-second loop) and installs the
    // backends. Called once at start-up before any other bridge call.
    static void Init();
    // Undoes Init: destroys the receiver and the host object (the one-second loop stops with
    // it), forgets the four hooks and the start stamp, so that the next Init starts as the
    // first did. The game never calls it (the bridge lives for the run); tests do, so that
    // nothing they made outlives them.
    static void Release();
    // The message router, set as the receiver's handler by Init.
    static void OnSDKCallback(const std::string& jsonData);

    // The core backend: the one given to UseWrapper, else the selected platform's; null if none.
    static ISdkWrapper* Wrapper();
    static void UseWrapper(ISdkWrapper* wrapper) { _override = wrapper; }

    // The callback receiver Init made; null before Init and once its object is destroyed.
    static QvSDKObject* qvsdkObject();
    // The persistent host object, null before the facade instance exists.
    Node* HostObject() const;
    SDKObject* Object() const { return HostObject() != nullptr ? _object : nullptr; }
    // Attaches a new behaviour of type T to the host object; null before the host exists.
    template <class T>
    T* Attach();

    // Analytics: the data's values as they are go to the backend's UmengEvent, then as texts
    // to its TraceEvent. No data (null) is sent as "{}". Without a backend nothing is sent.
    static void TraceEvent(const std::string& eventName, const TraceData* dataDict);
    static void TraceEvent(const std::string& eventName, const TraceData& dataDict) {
        TraceEvent(eventName, &dataDict);
    }
    static void TraceUmengEvent(const std::string& eventName, const TraceData* dataDict);
    // Same keys in the same order, each value replaced by its text form (a text stays as it
    // is; numbers, switches and nested values are written as JSON). Not an object: {}.
    static TraceData CopyStringDict(const TraceData& dataDict);

    static std::int64_t GetServerTimeStamp();  // Unix ms; 0 without a backend
    static DateTime GetServerTime();           // local now when the stamp is 0 or below
    static std::optional<WXUserInfo> GetWXUserInfo();

    static int TimeStampNow();  // Unix seconds
    static int TimeStampSinceAppStart() { return tsSinceAppStart; }
    static int DateToTimeStamp(const DateTime& local);
    static std::int64_t DateToTimeStampMilliseconds(const DateTime& local);
    static DateTime TimeStampToDate(int seconds);
    static DateTime TimeStampToDate(std::int64_t milliseconds);
    static int GetRunningSeconds();
    static int GetRunningSeconds(const DateTime& start);
    static int GetRunningSeconds(int startStamp);

    static std::string AppVersionName();
    static std::string AppBundleID();
    static bool IsDebug();

    static void OpenPrivacyUrl();
    static void OpenTermsUrl();
    static void ShowStoreReview();

    static inline int tsSinceAppStart = 0;

  private:
    TamselSDK();
    // The host object with its loop and relays, and the start stamp; once until Release.
    void CreateHost();
    static Routine SecondLoop();

    static inline bool _initOnce = false;
    static inline std::weak_ptr<QvSDKObject> _qvsdkObject;
    static inline ISdkWrapper* _override = nullptr;
    SDKObject* _object = nullptr;
    std::weak_ptr<Node> _host;
};

}  // namespace bb

#include "platform/scene/node.h"
#include "sdk/core/sdk_objects.h"

namespace bb {

template <class T>
T* TamselSDK::Attach() {
    Node* host = HostObject();
    return host != nullptr ? host->AddComponent<T>() : nullptr;
}

}  // namespace bb
