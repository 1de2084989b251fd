/*
 * Runs the SDK facade against a headless frame loop, a fake wrapper and a replaceable clock, and
 * checks what a game sees of it. The host tests follow the path from Init, which sets up a host
 * object and a callback receiver, through frames and scene notices to the facade's static
 * handlers, and on to Release. The other tests cover event tracing, server time and the conversion
 * between timestamps and local dates. Zone, wrapper and clock live outside the fixtures, so a test
 * that depends on one sets it first, and a wrapper or clock is taken off again at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "core_fixture.h"
#include "fake_wrappers.h"
#include "platform/loop/drivers.h"
#include "platform/scene/scene.h"
#include "sdk/bridge/backend.h"
#include "sdk/bridge/receivers.h"
#include "sdk/bridge/sdk_time.h"
#include "sdk/core/sdk_objects.h"
#include "sdk/core/tamsel_sdk.h"

namespace bb {
namespace {

// The zone is process-wide state: the 1 overwrites an existing TZ, and tzset makes the C library
// read it again. It stays in force after the test, so tests that compare local dates choose their
// own zone.
void UseZone(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
}

DateTime At(int y, int mo, int d, int h, int mi, int s) {
    DateTime t;
    t.year = y;
    t.month = mo;
    t.day = d;
    t.hour = h;
    t.minute = mi;
    t.second = s;
    return t;
}

class TamselSDKHost : public testing::BridgeTest {};
class TamselSDKAnalytics : public testing::BridgeTest {};
class TamselSDKQueries : public testing::BridgeTest {};
class TamselSDKTime : public testing::BridgeTest {};

TEST_F(TamselSDKHost, OneSecondLoopTicksPerSecondOfGameTime) {
    int seconds = 0;
    // Set before Init, because Init itself makes the first call.
    TamselSDK::OnSecond = [&] { ++seconds; };
    TamselSDK::Init();
    EXPECT_EQ(seconds, 1);  // the loop calls first, then waits
    HeadlessDriver driver;
    driver.RunSeconds(3.0);
    // One call from Init plus one for each of the three simulated seconds.
    EXPECT_EQ(seconds, 4);
}

TEST_F(TamselSDKHost, RelaysFrameTickPauseFocusAndQuit) {
    std::vector<std::string> seen;
    TamselSDK::OnUpdate = [&] { seen.push_back("update"); };
    TamselSDK::OnPause = [&](bool p) { seen.push_back(p ? "pause true" : "pause false"); };
    TamselSDK::OnQuit = [&] { seen.push_back("quit"); };
    TamselSDK::Init();
    ASSERT_NE(TamselSDK::Instance().HostObject(), nullptr);
    EXPECT_EQ(TamselSDK::Instance().HostObject()->Name(), "TamselSDK");
    HeadlessDriver().RunFrames(3);  // the first frame starts the behaviour, then it updates
    EXPECT_GE(std::count(seen.begin(), seen.end(), "update"), 2);
    // Drops the updates, so the exact comparison below sees the scene notices alone.
    seen.clear();
    Scene::Instance().NotifyFocus(false);
    Scene::Instance().NotifyFocus(true);
    Scene::Instance().NotifyPause(true);
    Scene::Instance().NotifyQuit();
    // Focus and pause share one handler with opposite signs: losing focus arrives as pause true,
    // regaining it as pause false, and the real pause adds the third entry.
    EXPECT_EQ(seen, (std::vector<std::string>{"pause true", "pause false", "pause true", "quit"}));
}

TEST_F(TamselSDKHost, ReleaseUndoesInitAndTheNextInitStartsOver) {
    int seconds = 0;
    TamselSDK::Init();
    ASSERT_NE(TamselSDK::qvsdkObject(), nullptr);
    TamselSDK::Release();
    EXPECT_EQ(TamselSDK::qvsdkObject(), nullptr);
    EXPECT_EQ(TamselSDK::Instance().HostObject(), nullptr);
    EXPECT_EQ(TamselSDK::Instance().Object(), nullptr);
    EXPECT_FALSE(CallbackReceivers::Exists(kSdkCallbackReceiver));
    EXPECT_EQ(TamselSDK::TimeStampSinceAppStart(), 0);

    // Hooked up after the first Init, so the count of 1 below can come only from the second.
    TamselSDK::OnSecond = [&] { ++seconds; };
    TamselSDK::Init();
    EXPECT_EQ(seconds, 1) << "the loop starts again with the new host";
    ASSERT_NE(TamselSDK::Instance().HostObject(), nullptr);
    EXPECT_NE(TamselSDK::Instance().Object(), nullptr);
    EXPECT_TRUE(CallbackReceivers::Exists(kSdkCallbackReceiver));
    HeadlessDriver().RunSeconds(2.0);
    EXPECT_EQ(seconds, 3);
}

TEST_F(TamselSDKHost, ReceiverDestroyedElsewhereIsNoLongerTheFacades) {
    TamselSDK::Init();
    QvSDKObject* receiver = TamselSDK::qvsdkObject();
    ASSERT_NE(receiver, nullptr);
    // Destroys the node without telling the facade, which must then answer null instead of a
    // dangling pointer. Release must cope with a receiver that is already gone.
    Destroy(receiver->GetNode());
    EXPECT_EQ(TamselSDK::qvsdkObject(), nullptr);
    EXPECT_NO_FATAL_FAILURE(TamselSDK::Release());
}

TEST_F(TamselSDKHost, AttachAddsABehaviourToTheHost) {
    class Probe : public Behaviour {
      public:
        const char* TypeName() const override { return "Probe"; }
        std::shared_ptr<Component> Clone() const override { return std::make_shared<Probe>(); }
    };
    TamselSDK::Init();
    Probe* probe = TamselSDK::Instance().Attach<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->GetNode(), TamselSDK::Instance().HostObject());
}

TEST_F(TamselSDKAnalytics, NumbersReachUmengAsNumbersAndTraceAsTexts) {
    testing::FakeCoreWrapper core;
    TamselSDK::UseWrapper(&core);
    TraceData data = TraceData::object();
    data["value"] = 3;
    data["a"] = true;
    data["name"] = "x";
    TamselSDK::TraceEvent("click_icon", data);
    TamselSDK::TraceEvent("no_data", nullptr);
    // Each event goes to Umeng first with its JSON kinds kept, then to the trace call with its
    // values as texts: 3 becomes "3". Null data is sent as an empty object. The keys stay in
    // insertion order, value before a.
    EXPECT_EQ(core.calls, (std::vector<std::string>{
                              R"(UmengEvent click_icon {"value":3,"a":true,"name":"x"})",
                              R"(TraceEvent click_icon {"value":"3","a":"true","name":"x"})",
                              "UmengEvent no_data {}", "TraceEvent no_data {}"}));
    // The facade holds the address of a local, so it has to let go before core leaves scope.
    TamselSDK::UseWrapper(nullptr);
}

TEST_F(TamselSDKAnalytics, NothingIsSentWithoutABackend) {
    SelectSdkBackend(SdkBackend::None);
    TraceData data = {{"value", 1}};
    EXPECT_NO_THROW(TamselSDK::TraceEvent("x", data));
    EXPECT_EQ(TamselSDK::GetServerTimeStamp(), 0);
    EXPECT_FALSE(TamselSDK::GetWXUserInfo().has_value());
}

TEST_F(TamselSDKAnalytics, CopyStringDictKeepsKeysAndOrder) {
    TraceData data = TraceData::object();
    data["z"] = 1.5;
    data["a"] = nullptr;
    data["m"] = TraceData::array({1, 2});
    TraceData copy = TamselSDK::CopyStringDict(data);
    // Values that are not texts are replaced by the text of their JSON form, null included. The
    // keys z, a, m are not alphabetical, so a sorting container would fail here.
    EXPECT_EQ(copy.dump(), R"({"z":"1.5","a":"null","m":"[1,2]"})");
}

TEST_F(TamselSDKQueries, ServerTimeFallsBackToLocalNow) {
    // POSIX zone strings count westward, so CST-8 lies eight hours ahead of UTC.
    UseZone("CST-8");
    sdk_time::SetClockForTests([] { return std::int64_t{1'700'000'000'123}; });
    testing::FakeCoreWrapper core;
    TamselSDK::UseWrapper(&core);
    // A wrapper time of 0 counts as no answer, and the local clock is used instead.
    core.currentTime = 0;
    EXPECT_EQ(TamselSDK::GetServerTime(),
              TamselSDK::TimeStampToDate(std::int64_t{1'700'000'000'123}));
    // One day in milliseconds: midnight UTC on 2 January, which is 08:00 in this zone.
    core.currentTime = 86'400'000;
    EXPECT_EQ(TamselSDK::GetServerTime(), At(1970, 1, 2, 8, 0, 0));
    TamselSDK::UseWrapper(nullptr);
    sdk_time::SetClockForTests(nullptr);
}

TEST_F(TamselSDKQueries, UserInfoOfTheStub) {
    SelectSdkBackend(SdkBackend::Stub);
    std::optional<WXUserInfo> user = TamselSDK::GetWXUserInfo();
    ASSERT_TRUE(user.has_value());
    EXPECT_EQ(user->userId.size(), 13u);
    EXPECT_EQ(user->wx_uname, "不会起名字的微信用户");
    EXPECT_FALSE(user->wx_uavatar.empty());
}

TEST_F(TamselSDKTime, EpochIsLocal) {
    UseZone("CST-8");
    EXPECT_EQ(TamselSDK::TimeStampToDate(0), At(1970, 1, 1, 8, 0, 0));
    UseZone("EST5");
    // EST5 is five hours behind UTC, so the epoch falls on the evening before.
    EXPECT_EQ(TamselSDK::TimeStampToDate(0), At(1969, 12, 31, 19, 0, 0));
}

// The argument type picks the unit: int means seconds, 64-bit means milliseconds. The value is
// widened before the multiplication, because 1,700,000,000 times 1000 does not fit an int. The
// moment is 22:13:20 UTC on 14 November, hence 06:13:20 the next day at UTC+8.
TEST_F(TamselSDKTime, SecondsAndMillisecondsFormsAgreeWithoutOverflow) {
    UseZone("CST-8");
    const int seconds = 1'700'000'000;
    EXPECT_EQ(TamselSDK::TimeStampToDate(seconds),
              TamselSDK::TimeStampToDate(std::int64_t{seconds} * 1000));
    EXPECT_EQ(TamselSDK::TimeStampToDate(seconds), At(2023, 11, 15, 6, 13, 20));
    EXPECT_EQ(TamselSDK::DateToTimeStamp(At(2023, 11, 15, 6, 13, 20)), seconds);
    EXPECT_EQ(TamselSDK::DateToTimeStampMilliseconds(At(2023, 11, 15, 6, 13, 20)),
              std::int64_t{seconds} * 1000);
}

struct ZoneCase {
    const char* tz;
    DateTime local;
    std::int64_t unixSeconds;
};

// googletest finds this by argument-dependent lookup when it prints a parameter; without it the
// raw bytes of the struct would appear.
void PrintTo(const ZoneCase& c, std::ostream* os) {
    *os << c.tz << " " << c.unixSeconds;
}

// BridgeTest already brings the googletest base class, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class ZoneConversions : public testing::BridgeTest,
                        public ::testing::WithParamInterface<ZoneCase> {};

// Daylight saving: the offset of the date itself is used, not the one of 1970.
TEST_P(ZoneConversions, LocalAndUnixConvertBothWays) {
    UseZone(GetParam().tz);
    EXPECT_EQ(TamselSDK::DateToTimeStampMilliseconds(GetParam().local),
              GetParam().unixSeconds * 1000);
    EXPECT_EQ(TamselSDK::TimeStampToDate(GetParam().unixSeconds * 1000), GetParam().local);
}

// A POSIX rule that needs no zone database: UTC+1 in winter, UTC+2 from the last Sunday of March
// at 02:00 to the last Sunday of October at 03:00.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

// Noon in January is 11:00 UTC, noon in July 10:00 UTC. The third case is one past the largest
// 32-bit int, and the last lies 32 hours before the epoch, hence -115200.
INSTANTIATE_TEST_SUITE_P(
    Zones, ZoneConversions,
    ::testing::Values(ZoneCase{kCentralEurope, At(2024, 1, 15, 12, 0, 0), 1705316400},
                      ZoneCase{kCentralEurope, At(2024, 7, 15, 12, 0, 0), 1721037600},
                      ZoneCase{"UTC0", At(2038, 1, 19, 3, 14, 8), 2147483648LL},
                      ZoneCase{"CST-8", At(1969, 12, 31, 0, 0, 0), -115200}));

// The October value is 00:30 UTC; the second 02:30 would be 3600 seconds later. The March value is
// 01:30 UTC, from the winter offset of one hour.
TEST_F(TamselSDKTime, AmbiguousAndMissingWallClockTimes) {
    UseZone(kCentralEurope);
    // 2024-10-27 02:30 happens twice: the earlier (summer time) moment is taken.
    EXPECT_EQ(TamselSDK::DateToTimeStamp(At(2024, 10, 27, 2, 30, 0)), 1729989000);
    // 2024-03-31 02:30 never happens: read with the offset before the change.
    EXPECT_EQ(TamselSDK::DateToTimeStamp(At(2024, 3, 31, 2, 30, 0)), 1711848600);
}

TEST_F(TamselSDKTime, RunningSecondsNeverGoNegative) {
    sdk_time::SetClockForTests([] { return std::int64_t{1'700'000'000'000}; });
    // A start 100 seconds in the future is clamped to 0; the same distance in the past gives 100.
    EXPECT_EQ(TamselSDK::GetRunningSeconds(1'700'000'100), 0);
    EXPECT_EQ(TamselSDK::GetRunningSeconds(1'699'999'900), 100);
    EXPECT_EQ(TamselSDK::TimeStampNow(), 1'700'000'000);
    // Init notes the start time from the clock, so the fixed clock has to be in place before it
    // runs.
    TamselSDK::Init();
    EXPECT_EQ(TamselSDK::TimeStampSinceAppStart(), 1'700'000'000);
    // The new time is 42.5 seconds after Init; the fraction is dropped.
    sdk_time::SetClockForTests([] { return std::int64_t{1'700'000'042'500}; });
    EXPECT_EQ(TamselSDK::GetRunningSeconds(), 42);
    sdk_time::SetClockForTests(nullptr);
}

}  // namespace
}  // namespace bb
