// Cost of one native callback message on its way through the bridge, and of its parts.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "economy/vendor/vendor.h"
#include "platform/log/log.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "sdk/bridge/message_guard.h"
#include "sdk/bridge/receivers.h"
#include "sdk/core/tamsel_sdk.h"
#include "sdk/records/records.h"
#include "sdk/stub/stub_samples.h"

namespace {

// The inner "jsonData" part of the sample, written back to text. It is computed before main, so a
// sample that does not parse would end the program at start-up.
const std::string kOfferPayload =
    nlohmann::json::parse(bb::stub_samples::JSON_REDPACKET_CONFIG)["jsonData"].dump();

// The data directory is set before the preferences are reloaded, and the SDK is initialised before
// Vendor. The directory is not emptied, so files from an earlier run remain.
void SetUpBridge() {
    static bool done = false;
    if (done)
        return;
    done = true;
    bb::log::SetConsoleEnabled(false);
    auto dir = std::filesystem::temp_directory_path() / "bb_bench_sdk";
    std::filesystem::create_directories(dir);
    bb::storage::SetDataDir(dir);
    bb::storage::Prefs::Reload();
    bb::TamselSDK::Init();
    bb::Vendor::Instance().Init();
}

// A red packet offer from the receiver to the red packet manager's handler.
void BM_OfferMessageEndToEnd(benchmark::State& state) {
    SetUpBridge();
    int offers = 0;
    bb::Vendor::Instance().SetGetRedpacketConfigHandle([&](auto) { ++offers; });
    // The whole sample is sent, wrapper included, while BM_ParseOfferRecord starts from the inner
    // payload alone.
    const std::string message(bb::stub_samples::JSON_REDPACKET_CONFIG);
    for (auto _ : state) {
        bb::CallbackReceivers::Send(bb::kSdkCallbackReceiver, message);
    }
    benchmark::DoNotOptimize(offers);
}
BENCHMARK(BM_OfferMessageEndToEnd);

void BM_ParseOfferRecord(benchmark::State& state) {
    // Muted here as well because this benchmark skips SetUpBridge and may be run by itself through
    // a filter.
    bb::log::SetConsoleEnabled(false);
    for (auto _ : state) {
        auto offer = bb::RedPacketData::Parse(kOfferPayload);
        benchmark::DoNotOptimize(offer);
    }
}
BENCHMARK(BM_ParseOfferRecord);

void BM_CheckMessageShape(benchmark::State& state) {
    // This is a different sample from the offer used above, so its time is not a direct share of
    // the end-to-end figure.
    const std::string message(bb::stub_samples::JSON_WITHDRAW_CONFIG);
    for (auto _ : state) {
        auto why = bb::CheckMessageShape(message);
        benchmark::DoNotOptimize(why);
    }
    // Total bytes are iterations times message length, which adds a throughput figure that can be
    // compared across message sizes.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(message.size()));
}
BENCHMARK(BM_CheckMessageShape);

}  // namespace
