// Cost of one typed SDK query through JNI into the embedded VM, against the same query on the
// offline stub. The backend's query includes its engine log line (console muted here).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/log/log.h"
#include "sdk/android/android_backends.h"
#include "sdk/android/jvm/embedded_jvm.h"
#include "sdk/stub/busi_stub.h"

namespace {

void SetUp() {
    static bool done = [] {
        bb::log::SetConsoleEnabled(false);
        if (!bb::jni::StartEmbeddedJvm({bb::jni::StandInJar(), false, {}}))
            std::abort();
        bb::TamselBusiSDKAndroid::Instance().Install();
        bb::jni::StaticClass standIn("com.ballbloom.standin.StandIn");
        if (standIn.Load())
            standIn.CallVoid("setRecording", {false});
        bb::TamselBusiSDKStub::Instance().Install();
        return true;
    }();
    benchmark::DoNotOptimize(done);
}

// IsBusinessOpen on the Android backend: log line, cached method ID, one static call.
void BM_AndroidIsBusinessOpen(benchmark::State& state) {
    SetUp();
    for (auto _ : state)
        benchmark::DoNotOptimize(bb::TamselBusiSDKAndroid::Instance().IsBusinessOpen());
}
BENCHMARK(BM_AndroidIsBusinessOpen);

// The JNI call alone, without the backend's log line.
void BM_JniCallBool(benchmark::State& state) {
    SetUp();
    static bb::jni::StaticClass busi(bb::TamselBusiSDKAndroid::JAVA_CLASSS_NAME);
    busi.Load();
    for (auto _ : state)
        benchmark::DoNotOptimize(busi.CallBool("isBusiOpen", {}));
}
BENCHMARK(BM_JniCallBool);

// A text answer: the Java string converted to the game's UTF-8.
void BM_AndroidGetUserMoney(benchmark::State& state) {
    SetUp();
    for (auto _ : state)
        benchmark::DoNotOptimize(bb::TamselBusiSDKAndroid::Instance().GetUserMoney());
}
BENCHMARK(BM_AndroidGetUserMoney);

void BM_StubIsBusinessOpen(benchmark::State& state) {
    SetUp();
    for (auto _ : state)
        benchmark::DoNotOptimize(bb::TamselBusiSDKStub::Instance().IsBusinessOpen());
}
BENCHMARK(BM_StubIsBusinessOpen);

void BM_StubGetUserMoney(benchmark::State& state) {
    SetUp();
    for (auto _ : state)
        benchmark::DoNotOptimize(bb::TamselBusiSDKStub::Instance().GetUserMoney());
}
BENCHMARK(BM_StubGetUserMoney);

}  // namespace
