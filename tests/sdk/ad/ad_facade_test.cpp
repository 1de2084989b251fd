/*
 * Checks how the ad facade reads the SDK's JSON messages, passes requests on to its wrapper and
 * hands results to handlers. The parsing cases are a table run through ParseResult alone. The
 * facade cases install a fake wrapper, a backend choice or handlers first, then call the static
 * methods and compare the recorded calls, the log lines or a count of handler calls.
 */
#include <gtest/gtest.h>

#include "fake_wrappers.h"
#include "platform/log/log.h"
#include "sdk/ad/tamsel_ad_sdk.h"
#include "sdk/bridge/backend.h"
#include "sdk/bridge/log.h"

namespace bb {
namespace {

// When parsed is false the fields after it are mere fillers: the test returns before it compares
// them.
struct ParseCase {
    const char* json;
    bool parsed;
    AdResult result;
    AdType type;
    bool success;
    const char* source;  // null: none
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ParseCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.json;
}

class AdResultParsing : public ::testing::TestWithParam<ParseCase> {};

TEST_P(AdResultParsing, ReadsActionTypeAndSource) {
    const ParseCase& c = GetParam();
    std::optional<AdPlayResult> r = TamselAdSDK::ParseResult(c.json);
    // Checked fatally and first, so the reads below never touch an empty optional.
    ASSERT_EQ(r.has_value(), c.parsed);
    if (!r)
        return;
    EXPECT_EQ(r->result, c.result);
    EXPECT_EQ(r->type, c.type);
    EXPECT_EQ(r->success, c.success);
    if (c.source == nullptr) {
        EXPECT_FALSE(r->source.has_value());
    } else {
        // Compares the optional itself: a missing source counts as unequal and is not
        // dereferenced.
        EXPECT_EQ(r->source, std::string(c.source));
    }
}

// Only ad_over counts as success. An unknown ad_type gives Banner, while a missing one gives
// Default. The number 7 is read as the text "7", and jsonData that is no object counts as empty.
// An unknown action still parses, as Others; a message without an action, or broken JSON, does
// not.
INSTANTIATE_TEST_SUITE_P(
    Messages, AdResultParsing,
    ::testing::Values(
        ParseCase{R"({"action":"ad_over","jsonData":{"ad_id":"x","ad_type":"reward_video"}})", true,
                  AdResult::Over, AdType::RewardVideo, true, "x"},
        ParseCase{R"({"action":"ad_error","jsonData":{"ad_id":"y","ad_type":"full_video"}})", true,
                  AdResult::Error, AdType::FullVideo, false, "y"},
        ParseCase{R"({"action":"ad_play","jsonData":{"ad_type":"interstitial"}})", true,
                  AdResult::Play, AdType::Interstitial, false, nullptr},
        ParseCase{R"({"action":"ad_cd","jsonData":{"ad_type":"anything"}})", true,
                  AdResult::Cooldown, AdType::Banner, false, nullptr},
        ParseCase{R"({"action":"ad_over","jsonData":{"ad_id":7}})", true, AdResult::Over,
                  AdType::Default, true, "7"},
        ParseCase{R"({"action":"ad_over","jsonData":"text"})", true, AdResult::Over,
                  AdType::Default, true, nullptr},
        ParseCase{R"({"action":"ad_new"})", true, AdResult::Others, AdType::Default, false,
                  nullptr},
        ParseCase{R"({"jsonData":{"ad_type":"reward_video"}})", false, AdResult::Unknown,
                  AdType::Default, false, nullptr},
        ParseCase{"{", false, AdResult::Unknown, AdType::Default, false, nullptr}));

// The facade's handlers and backend are process-wide: every test puts back what it set (handlers
// capture the test's own frame), so the tests also pass run together in one process.
class AdFacade : public ::testing::Test {
  protected:
    void TearDown() override {
        TamselAdSDK::UseWrapper(nullptr);
        TamselAdSDK::OnRewardVideoCallback = nullptr;
        TamselAdSDK::OnFullVideoCallback = nullptr;
        TamselAdSDK::OnInterstitialClosed = nullptr;
        TamselAdSDK::OnAdPlayResult = nullptr;
        SelectSdkBackend(SdkBackend::Stub);
        Log::Enabled = false;
    }
};

TEST_F(AdFacade, KeysOfTheTypes) {
    EXPECT_EQ(TamselAdSDK::ADTypeToKey(AdType::Default), "reward_video");
    EXPECT_EQ(TamselAdSDK::ADTypeToKey(AdType::RewardVideo), "reward_video");
    EXPECT_EQ(TamselAdSDK::ADTypeToKey(AdType::FullVideo), "full_video");
    EXPECT_EQ(TamselAdSDK::ADTypeToKey(AdType::Interstitial), "interstitial");
    EXPECT_EQ(TamselAdSDK::ADTypeToKey(AdType::Banner), "banner");
    // Default has no key of its own but shares the reward video's, so the five types checked here
    // go with four entries.
    EXPECT_EQ(TamselAdSDK::QvSDKAdKeyDict().size(), 4u);
}

TEST_F(AdFacade, RequestsGoToTheBackendWithTheirType) {
    testing::FakeAdWrapper fake;
    // Set before Init, so that the Install call lands on the fake as well.
    TamselAdSDK::UseWrapper(&fake);
    TamselAdSDK::Init();
    TamselAdSDK::ShowRV("a");
    TamselAdSDK::ShowFullVideo("b");
    TamselAdSDK::ShowInterstitial("c");
    TamselAdSDK::ShowBanner("d");
    // The empty source still leaves the blank before it in the recorded text, hence "HideBanner
    // Banner " below.
    TamselAdSDK::HideBanner("");
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"Install", "ShowAd RewardVideo a",
                                                    "ShowAd FullVideo b", "ShowAd Interstitial c",
                                                    "ShowBanner Banner d", "HideBanner Banner "}));
    // The fake lives in this frame, so the facade must let go of it before the frame ends;
    // TearDown comes only after that.
    TamselAdSDK::UseWrapper(nullptr);
}

TEST_F(AdFacade, WithoutBackendRequestsOnlyLogAndResultsReachNoHandler) {
    SelectSdkBackend(SdkBackend::None);
    int calls = 0;
    TamselAdSDK::OnRewardVideoCallback = [&](bool) { ++calls; };
    // The switch has to be on before the first request, or there would be no lines to compare.
    Log::Enabled = true;
    log::Capture capture;
    TamselAdSDK::Init();
    TamselAdSDK::ShowRV("a");
    TamselAdSDK::ShowFullVideo("b");
    TamselAdSDK::ShowInterstitial("c");
    TamselAdSDK::ShowBanner("d");
    // A complete reward message that would parse as a success; it is the missing backend that
    // keeps it from the handler.
    TamselAdSDK::OnSDKCallback(R"({"action":"ad_over","jsonData":{"ad_type":"reward_video"}})");
    Log::Enabled = false;
    std::vector<std::string> lines;
    for (const auto& l : capture.Lines())
        lines.push_back(l.text);
    // One line comes from Init and two from the four show calls, so two of those say nothing.
    EXPECT_EQ(lines, (std::vector<std::string>{"[TS] <color=red>Install AD Wrapper failed.</color>",
                                               "[TS] --- AD Wrapper is Null....",
                                               "[TS] --- AD Wrapper is Null...."}));
    EXPECT_EQ(calls, 0);
}

TEST_F(AdFacade, ResultWithoutTypeCallsNoHandler) {
    int calls = 0;
    TamselAdSDK::OnRewardVideoCallback = [&](bool) { ++calls; };
    TamselAdSDK::OnFullVideoCallback = [&](bool) { ++calls; };
    TamselAdSDK::OnInterstitialClosed = [&] { ++calls; };
    // Parses as a success of type Default. Though Default shares the reward video's key, its
    // result must not reach the reward handler.
    TamselAdSDK::OnSDKCallback(R"({"action":"ad_over","jsonData":{"ad_id":"x"}})");
    TamselAdSDK::OnSDKCallback(R"({"action":"ad_over"})");
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace bb
