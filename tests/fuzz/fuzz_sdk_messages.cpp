// libFuzzer target: arbitrary bytes as native callback messages (router, ad facade, rules hub)
// and as the payload of every record parser and every business action.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "economy/vendor/vendor.h"
#include "platform/log/log.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "sdk/ad/tamsel_ad_sdk.h"
#include "sdk/core/tamsel_sdk.h"
#include "sdk/records/documents.h"
#include "sdk/records/records.h"

namespace {

// Runs once per process, before the first message is delivered. The data directory is set ahead of
// the preference reload so that stored state comes from the scratch folder, and the do-nothing
// handlers give messages that reach a callback something to call.
void SetUpOnce() {
    bb::log::SetConsoleEnabled(false);
    auto dir = std::filesystem::temp_directory_path() / "bb_fuzz_sdk_messages";
    std::filesystem::create_directories(dir);
    bb::storage::SetDataDir(dir);
    bb::storage::Prefs::Reload();
    bb::TamselSDK::Init();  // the stub: the reward layer is on after its install
    bb::Vendor& v = bb::Vendor::Instance();
    v.Init();
    v.SetGetRedpacketConfigHandle([](auto) {});
    v.SetGetRedPacketRewardHandle([](const auto&) {});
    v.SetToastCallback([](const std::string&) {});
    v.SetWithdrawRedotHandle([](bool) {});
    v.LuckyDraw([](std::optional<bb::money::Fen>) {});
    v.WXBind([](bool, const std::string&) {});
    bb::TamselAdSDK::OnRewardVideoCallback = [](bool) {};
    bb::TamselAdSDK::OnFullVideoCallback = [](bool) {};
    bb::TamselAdSDK::OnInterstitialClosed = [] {};
}

// The results are discarded, so a parser is free to reject the text; what counts is that it
// returns without a crash.
void ParseEveryRecord(const std::string& text) {
    using namespace bb;
    (void)RedPacketData::Parse(text);
    (void)RedPacketRewardData::Parse(text);
    (void)RedotData::Parse(text);
    (void)PlaySoundData::Parse(text);
    (void)LuckydrawResult::Parse(text);
    (void)GameLuckdrawResult::Parse(text);
    (void)WXUserInfo::Parse(text);
    (void)GUIInfoData::Parse(text);
    (void)RotaryRewardData::Parse(text);
    (void)WithdrawData::Parse(text);
    (void)WithdrawResult::Parse(text);
    (void)WithdrawRecodeData::Parse(text);
    (void)TaskData::Parse(text);
    (void)TaskRewardData::Parse(text);
    (void)PopTaskData::Parse(text);
    (void)SigninData::Parse(text);
    (void)SignInRewardData::Parse(text);
    (void)LuckydrawData::GetLuckydrawList(text);
    (void)LuckyWithdrawConfig::ParseList(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The comma expression runs the set-up when the static is first initialised, on the first
    // input. Later inputs reuse the same singletons, so what one message leaves behind is still
    // there for the next.
    static const bool ready = (SetUpOnce(), true);
    (void)ready;
    // Built from pointer and length, so zero bytes inside the input stay part of the message.
    const std::string text(reinterpret_cast<const char*>(data), size);
    bb::TamselSDK::OnSDKCallback(text);
    (void)bb::TamselAdSDK::ParseResult(text);
    ParseEveryRecord(text);
    // The same bytes as the payload of each business action.
    static const char* const kActions[] = {
        "redpacket_config", "redpacket_got", "wxbind",      "toast",          "withdraw_redot",
        "play_sound",       "lucky_result",  "sync_amount", "synthetic_count"};
    for (const char* action : kActions) {
        // The input is spliced in unquoted: {"a":1} under "toast" becomes
        // {"action":"toast","jsonData":{"a":1}}. Bytes that are not a JSON value break the
        // envelope, or close it early and add keys of their own.
        bb::Vendor::Instance().OnGetSDKData(std::string(R"({"action":")") + action +
                                            R"(","jsonData":)" + text + "}");
    }
    return 0;
}
