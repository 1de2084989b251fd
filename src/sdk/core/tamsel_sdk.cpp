/*
 * Sets the bridge up, takes it down and carries data both ways across it. Inward, a native message
 * reaches the receiver object, passes a shape check and a JSON parse in OnSDKCallback, and is
 * handed on as raw text according to its action prefix. Outward, events and queries go to the
 * backend that Wrapper returns, with event data serialised to JSON first. The hooks, receiver and
 * start stamp are static while the host node belongs to the instance, so Release has to reset
 * both.
 */
#include "sdk/core/tamsel_sdk.h"

#include "platform/device/app_info/app_info.h"
#include "platform/log/log.h"
#include "platform/net/url.h"
#include "sdk/ad/tamsel_ad_sdk.h"
#include "sdk/bridge/backend.h"
#include "sdk/bridge/log.h"
#include "sdk/bridge/message_guard.h"
#include "sdk/bridge/sdk_time.h"
#include "sdk/bridge/sdk_urls.h"
#include "sdk/busi/tamsel_busi_sdk.h"
#include "sdk/ios/ios_backends.h"
#include "sdk/json/json_parser.h"
#include "sdk/stub/core_stub.h"
#ifdef BB_SDK_ANDROID
#include "sdk/android/android_backends.h"
#endif

namespace bb {
namespace {

std::string Dump(const TraceData& data) {
    // Writes one line without indentation and leaves non-ASCII characters as UTF-8. Invalid UTF-8
    // is replaced by U+FFFD, where the default handler would throw.
    return data.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Seconds as the int the bridge's callers use; saturates instead of wrapping.
int ToIntSeconds(std::int64_t seconds) {
    if (seconds > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (seconds < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(seconds);
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    // C++ division truncates toward zero, so a quotient with a remainder and mixed signs is
    // lowered by one: -1500 / 1000 gives -1, corrected to -2, while -2000 / 1000 stays -2. The
    // divisor must not be zero.
    std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

}  // namespace

const std::string_view TamselSDK::TAMSEL_PRIVACY_URL = sdk_urls::kMakerPrivacy;
const std::string_view TamselSDK::TAMSEL_TERMS_URL = sdk_urls::kMakerTerms;
const std::string_view TamselSDK::QV_PRIVACT_URL = sdk_urls::kPrivacy;
const std::string_view TamselSDK::QV_TERMS_URL = sdk_urls::kTerms;

TamselSDK::TamselSDK() {
    CreateHost();
}

void TamselSDK::CreateHost() {
    // Both the constructor and Init come here. Without the flag the second call would make another
    // host with another one-second loop.
    if (_initOnce)
        return;
    _initOnce = true;
    _object = SDKObject::Create();
    // Only a weak reference to the node is kept. The raw _object pointer is valid only while this
    // node lives, which is why Object() asks HostObject() first.
    _host = _object->GetNode()->Weak();
    _object->StartRoutine(SecondLoop());
    // The relays capture nothing and read the static hooks when they fire, so a hook may be set,
    // replaced or cleared after the host exists.
    _object->OnQuit = [] {
        if (OnQuit)
            OnQuit();
    };
    _object->OnUpdate = [] {
        if (OnUpdate)
            OnUpdate();
    };
    _object->OnPause = [](bool paused) {
        if (OnPause)
            OnPause(paused);
    };
    tsSinceAppStart = TimeStampNow();
}

Routine TamselSDK::SecondLoop() {
    while (true) {
        // The hook is called before the wait, so the first call comes on the loop's first pass and
        // not a second later.
        if (OnSecond)
            OnSecond();
        co_await WaitSeconds(SECOND_INTERVAL);
    }
}

ISdkWrapper* TamselSDK::Wrapper() {
    return ChooseWrapper<TamselSDKStub, TamselSDKiOS>(_override,
                                                      BB_ANDROID_BACKEND(TamselSDKAndroid));
}

void TamselSDK::Init() {
    // The receiver is made and given its handler before any backend is installed, so a message
    // sent during installation already has somewhere to go.
    QvSDKObject* receiver = QvSDKObject::Create();
    receiver->OnSDKCallback = [](const std::string& json) { OnSDKCallback(json); };
    _qvsdkObject = WeakOf(receiver);
    Log::D("CallbackObject: " + receiver->GetNode()->Name());
    // The first Instance() call builds the host in the constructor, and CreateHost then returns at
    // once. After Release the instance already exists and no constructor runs, so this explicit
    // call is what builds the new host.
    Instance().CreateHost();
    if (ISdkWrapper* w = Wrapper())
        w->Install();
    TamselAdSDK::Init();
    TamselBusiSDK::Init();
}

void TamselSDK::Release() {
    // The hooks are cleared first, so a relay that fires during the teardown finds nothing to
    // call.
    OnPause = nullptr;
    OnQuit = nullptr;
    OnUpdate = nullptr;
    OnSecond = nullptr;
    if (QvSDKObject* receiver = qvsdkObject())
        Destroy(receiver->GetNode());
    _qvsdkObject.reset();
    // Without this test, a Release with no earlier Init would construct the instance, and with it
    // a host, just to destroy it.
    if (_initOnce) {  // the instance exists: only its creation sets the flag
        TamselSDK& sdk = Instance();
        if (Node* host = sdk.HostObject())
            Destroy(host);
        sdk._object = nullptr;
        sdk._host.reset();
        _initOnce = false;
    }
    tsSinceAppStart = 0;
}

void TamselSDK::OnSDKCallback(const std::string& jsonData) {
    Log::D("--[SDK] get callback: " + jsonData);
    if (auto why = CheckMessageShape(jsonData)) {
        log::Warning("--[SDK] callback dropped: {}", *why);
        return;
    }
    std::optional<nlohmann::json> tree = JsonParser::ToObject(jsonData);
    // An empty text that yields no tree does not stop here; it falls through to the missing-action
    // warning below.
    if (!tree && !jsonData.empty())
        return;  // not JSON: the parser has logged why
    std::string action;
    if (tree && tree->is_object()) {
        // The type is checked because get<std::string>() throws on other types. A message such as
        // {"action":5} leaves the action empty and is dropped like one without the field.
        auto it = tree->find("action");
        if (it != tree->end() && it->is_string())
            action = it->get<std::string>();
    }
    if (action.empty()) {
        // Always shown (not only while the bridge logger is on): a message is being lost.
        log::Warning("无法解析回调中的action字段!!");
        return;
    }
    // rfind with position 0 can match only at the start: "ad_x" goes to the ad facade, "load_ad_x"
    // to the business one. The comparison is case-sensitive.
    if (action.rfind("ad_", 0) == 0) {
        TamselAdSDK::OnSDKCallback(jsonData);
    } else {
        TamselBusiSDK::OnSDKCallback(jsonData);
    }
}

QvSDKObject* TamselSDK::qvsdkObject() {
    // The object can outlive its destruction while something still holds it, so both the lock and
    // the flag are tested. The returned pointer owns nothing and should not be stored.
    auto receiver = _qvsdkObject.lock();
    return receiver && !receiver->IsDestroyed() ? receiver.get() : nullptr;
}

Node* TamselSDK::HostObject() const {
    auto host = _host.lock();
    return host && !host->IsDestroyed() ? host.get() : nullptr;
}

void TamselSDK::TraceEvent(const std::string& eventName, const TraceData* dataDict) {
    // For {"n":5,"s":"a"} UmengEvent receives that same JSON, and TraceEvent below receives
    // {"n":"5","s":"a"}.
    TraceUmengEvent(eventName, dataDict);
    ISdkWrapper* w = Wrapper();
    if (w == nullptr)
        return;
    w->TraceEvent(eventName, dataDict != nullptr ? Dump(CopyStringDict(*dataDict)) : "{}");
}

void TamselSDK::TraceUmengEvent(const std::string& eventName, const TraceData* dataDict) {
    ISdkWrapper* w = Wrapper();
    if (w == nullptr)
        return;
    w->UmengEvent(eventName, dataDict != nullptr ? Dump(*dataDict) : "{}");
}

TraceData TamselSDK::CopyStringDict(const TraceData& dataDict) {
    TraceData texts = TraceData::object();
    if (!dataDict.is_object())
        return texts;
    for (auto it = dataDict.begin(); it != dataDict.end(); ++it) {
        // Strings are copied directly because Dump would add JSON quotes around them; a true value
        // becomes the text "true".
        texts[it.key()] = it.value().is_string() ? it.value().get<std::string>() : Dump(it.value());
    }
    return texts;
}

std::int64_t TamselSDK::GetServerTimeStamp() {
    ISdkWrapper* w = Wrapper();
    return w != nullptr ? w->GetCurrentTime() : 0;
}

DateTime TamselSDK::GetServerTime() {
    std::int64_t stamp = GetServerTimeStamp();
    // The stamp is a 64-bit integer, which selects the millisecond overload of TimeStampToDate; an
    // int would be read as seconds.
    return stamp <= 0 ? sdk_time::LocalNow() : TimeStampToDate(stamp);
}

std::optional<WXUserInfo> TamselSDK::GetWXUserInfo() {
    ISdkWrapper* w = Wrapper();
    if (w == nullptr)
        return std::nullopt;
    OptText text = w->GetUserInfo();
    // An empty text counts as no user, so it never reaches the parser.
    if (!text || text->empty())
        return std::nullopt;
    return WXUserInfo::Parse(*text);
}

int TamselSDK::TimeStampNow() {
    return DateToTimeStamp(sdk_time::LocalNow());
}

int TamselSDK::DateToTimeStamp(const DateTime& local) {
    // Flooring keeps stamps before 1970 in order: 1999 ms gives 1 and -1 ms gives -1, where plain
    // division would give 0.
    return ToIntSeconds(FloorDiv(sdk_time::LocalToUnixMilliseconds(local), 1000));
}

std::int64_t TamselSDK::DateToTimeStampMilliseconds(const DateTime& local) {
    return sdk_time::LocalToUnixMilliseconds(local);
}

DateTime TamselSDK::TimeStampToDate(int seconds) {
    // Widened before the multiplication, since 1700000000 * 1000 does not fit in a 32-bit int.
    return TimeStampToDate(static_cast<std::int64_t>(seconds) * 1000);
}

DateTime TamselSDK::TimeStampToDate(std::int64_t milliseconds) {
    return sdk_time::UnixMillisecondsToLocal(milliseconds);
}

int TamselSDK::GetRunningSeconds() {
    // Counts from the stamp CreateHost took. While that stamp is 0, before the host exists or
    // after Release, the result is the seconds since 1970.
    return GetRunningSeconds(tsSinceAppStart);
}

int TamselSDK::GetRunningSeconds(const DateTime& start) {
    return GetRunningSeconds(DateToTimeStamp(start));
}

int TamselSDK::GetRunningSeconds(int startStamp) {
    int now = TimeStampNow();
    // A clock set back below the start gives 0, never a negative time. The subtraction is done in
    // 64 bits because a negative start can push it past int: 2000000000 - (-1000000000) saturates
    // to 2147483647.
    return now < startStamp ? 0 : ToIntSeconds(static_cast<std::int64_t>(now) - startStamp);
}

std::string TamselSDK::AppVersionName() {
    return app_info::VersionName();
}
std::string TamselSDK::AppBundleID() {
    return app_info::BundleId();
}
bool TamselSDK::IsDebug() {
    return app_info::IsDebugBuild();
}

void TamselSDK::OpenPrivacyUrl() {
    net::OpenUrl(QV_PRIVACT_URL);
}
void TamselSDK::OpenTermsUrl() {
    net::OpenUrl(QV_TERMS_URL);
}
void TamselSDK::ShowStoreReview() {
    Log::D(" 非iOS平台暂时没有实现接口");
}

}  // namespace bb
