/*
 * Checks the SDK's answer records: how their Parse functions treat good, odd and broken payloads,
 * and what their small derived methods return. Parsing needs no SDK setup, so the tests use plain
 * googletest fixtures. A shared table turns each parser into a function from text to bool, which
 * lets the same bad payloads run through all of them. Throughout, a log capture goes with the
 * result: accepted text and empty text log nothing, refused text logs exactly one line.
 */
#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "sdk/records/documents.h"
#include "sdk/records/records.h"

namespace bb {
namespace {

struct SuccessCase {
    const char* json;
    bool success;
};

// Shows the JSON text in test output instead of the raw bytes of the struct.
void PrintTo(const SuccessCase& c, std::ostream* os) {
    *os << c.json;
}

class RecordSuccess : public ::testing::TestWithParam<SuccessCase> {};

// The code is compared as text, so "00" is no success although it is zero as a number. A missing
// or null code keeps its default, which does not count as success either.
TEST_P(RecordSuccess, OnlyTheTextZeroIsSuccess) {
    auto r = RedPacketRewardData::Parse(GetParam().json);
    // An answer that reports failure is still a readable record; only Success tells them apart.
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->Success(), GetParam().success);
}

INSTANTIATE_TEST_SUITE_P(Codes, RecordSuccess,
                         ::testing::Values(SuccessCase{R"({"code":"0"})", true},
                                           SuccessCase{R"({"code":"100"})", false},
                                           SuccessCase{R"({"code":"00"})", false},
                                           SuccessCase{R"({"code":""})", false},
                                           SuccessCase{R"({"msg":"x"})", false},
                                           SuccessCase{R"({"code":null})", false}));

TEST(Records, UnknownKeysAreSkippedAndAbsentKeysKeepDefaults) {
    // The unknown keys hold nested arrays and objects, so they must be skipped as a whole. The
    // integer 2 also fills a floating-point member.
    auto r = RedPacketData::Parse(
        R"({"code":"0","extra":[1,{"x":2}],"config":{"configId":"c1","value":2,"index":3,"times":{"a":1}}})");
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->config.configId, "c1");
    EXPECT_DOUBLE_EQ(r->config.value, 2.0);
    EXPECT_EQ(r->config.source, 0);
    EXPECT_FALSE(r->config.hasExtraRewardv2);
}

TEST(Records, DerivedMembers) {
    PopTaskData pop;
    // Status values other than 1 and 2 read as Normal, so an unknown 5 or -1 offers nothing to
    // claim.
    for (auto [status, expected] : {std::pair{0, PopTaskStatus::Normal},
                                    {1, PopTaskStatus::Claimed},
                                    {2, PopTaskStatus::CanClaim},
                                    {5, PopTaskStatus::Normal},
                                    {-1, PopTaskStatus::Normal}}) {
        pop.status = status;
        EXPECT_EQ(pop.Status(), expected) << status;
    }
    pop.rewardType = 1;
    EXPECT_TRUE(pop.IsWithdrawTask());
    pop.rewardType = 2;
    EXPECT_FALSE(pop.IsWithdrawTask());

    WithdrawItem item;
    // Any residue but zero allows a withdrawal, so the test is against zero and not for a positive
    // number: -1 passes as well.
    for (auto [residue, can] : {std::pair{0, false}, {1, true}, {-1, true}}) {
        item.residue = residue;
        EXPECT_EQ(item.CanWithdraw(), can) << residue;
    }

    WithdrawConfig config;
    EXPECT_EQ(config.GetTipBar(), "");
    config.tipBarList = {"a", "b"};
    // Each entry is followed by a line break, the last one included, and an empty list gives an
    // empty text.
    EXPECT_EQ(config.GetTipBar(), "a\r\nb\r\n");
}

TEST(Records, LogForms) {
    RedPacketConfig c;
    c.configId = "id";
    c.value = 1.87;
    c.antiMode = true;
    c.level = 2;
    c.source = 1001;
    // The whole line is compared, with the uneven runs of equals signs and the capitalised True
    // and False. A change to the format shows up here at once.
    EXPECT_EQ(
        c.ToString(),
        "CONFIGID:id===VALUE:1.87===ANTIMODE:True==LEVEL:2===HUANCHONGSTATUS:False==SOURCE:1001");
}

TEST(Records, GameLuckdrawParseReadsTheFullResult) {
    auto r = GameLuckdrawResult::Parse(
        R"({"code":"0","msg":"恭喜中奖","rewardId":8,"rewardType":1,"rewardValue":"410.00"})");
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->rewardId, 8);
    // The amount stays a text, so the two decimals of 410.00 survive; as a number they would be
    // lost.
    EXPECT_EQ(r->rewardValue, "410.00");
}

TEST(Records, EmptyTextIsNoneWithoutALine) {
    log::Capture capture;
    EXPECT_FALSE(RedPacketData::Parse("").has_value());
    EXPECT_FALSE(WXUserInfo::Parse("").has_value());
    EXPECT_EQ(capture.Count(), 0u);
}

// Every parser, every kind of bad payload: none and exactly one log line.
using Parser = std::function<bool(std::string_view)>;

// Erases the record type, so one loop can drive all parsers. The name appears in failure messages,
// and its ending " list" also marks the readers that expect an array. A new record has to be added
// here to be covered by the loops below.
std::vector<std::pair<const char*, Parser>> Parsers() {
    return {
        {"RedPacketData", [](auto j) { return RedPacketData::Parse(j).has_value(); }},
        {"RedPacketRewardData", [](auto j) { return RedPacketRewardData::Parse(j).has_value(); }},
        {"RedotData", [](auto j) { return RedotData::Parse(j).has_value(); }},
        {"PlaySoundData", [](auto j) { return PlaySoundData::Parse(j).has_value(); }},
        {"LuckydrawResult", [](auto j) { return LuckydrawResult::Parse(j).has_value(); }},
        {"GameLuckdrawResult", [](auto j) { return GameLuckdrawResult::Parse(j).has_value(); }},
        {"WXUserInfo", [](auto j) { return WXUserInfo::Parse(j).has_value(); }},
        {"GUIInfoData", [](auto j) { return GUIInfoData::Parse(j).has_value(); }},
        {"RotaryRewardData", [](auto j) { return RotaryRewardData::Parse(j).has_value(); }},
        {"WithdrawData", [](auto j) { return WithdrawData::Parse(j).has_value(); }},
        {"WithdrawResult", [](auto j) { return WithdrawResult::Parse(j).has_value(); }},
        {"WithdrawRecodeData", [](auto j) { return WithdrawRecodeData::Parse(j).has_value(); }},
        {"TaskData", [](auto j) { return TaskData::Parse(j).has_value(); }},
        {"TaskRewardData", [](auto j) { return TaskRewardData::Parse(j).has_value(); }},
        {"PopTaskData", [](auto j) { return PopTaskData::Parse(j).has_value(); }},
        {"SigninData", [](auto j) { return SigninData::Parse(j).has_value(); }},
        {"SignInRewardData", [](auto j) { return SignInRewardData::Parse(j).has_value(); }},
        {"LuckydrawData list",
         [](auto j) { return LuckydrawData::GetLuckydrawList(j).has_value(); }},
        {"LuckyWithdrawConfig list",
         [](auto j) { return LuckyWithdrawConfig::ParseList(j).has_value(); }},
    };
}

// Each text fails for a different reason: cut off, no JSON at all, a trailing comma, too deep, too
// long, a broken UTF-8 sequence, and valid JSON that is a lone text or number. The long one is 2
// MiB of blanks before an empty object, so only its size counts against it. In the UTF-8 case 0xc3
// announces a second byte, but 0x28 is not a continuation byte.
std::vector<std::string> BadPayloads() {
    return {"{",
            "not json",
            R"({"code":"0",})",
            std::string(100000, '[') + std::string(100000, ']'),
            std::string(2 << 20, ' ') + "{}",
            "{\"msg\":\"\xc3\x28\"}",
            "\"text\"",
            "17"};
}

TEST(Records, NumericCodeIsReadAsItsTextByEveryAnswerRecord) {
    for (const auto& [name, parse] : Parsers()) {
        std::string n = name;
        // List readers take an array, so any object is refused (one line).
        const bool list = n.find(" list") != std::string::npos;
        log::Capture capture;
        // A record without a code member skips the key like any unknown one and is accepted too.
        EXPECT_EQ(parse(R"({"code":0})"), !list) << name;
        EXPECT_EQ(capture.Count(), list ? 1u : 0u) << name;
    }
    auto answer = RedPacketRewardData::Parse(R"({"code":0,"msg":7})");
    ASSERT_TRUE(answer);
    // The number 0 is turned into the text "0" before the comparison, so it counts as success.
    EXPECT_TRUE(answer->Success());
    EXPECT_EQ(answer->msg, "7");
}

// A real SDK sends amounts as texts or numbers, codes as numbers or texts: both read alike.
TEST(Records, TextsAndNumbersReadAsTheMemberNeeds) {
    // One capture spans both reads: a successful conversion must not leave a line.
    log::Capture capture;
    // For a bool the number 1 and the texts "true" and "False" are taken, so the spelling with a
    // capital letter works too.
    auto offer = RedPacketData::Parse(
        R"({"code":0,"config":{"configId":5,"value":"1.87","antiMode":1,"showRedUI":"true",)"
        R"("level":"3","hasExtraRewardv2":"False"}})");
    ASSERT_TRUE(offer);
    EXPECT_TRUE(offer->Success());
    EXPECT_EQ(offer->config.configId, "5");
    EXPECT_DOUBLE_EQ(offer->config.value, 1.87);
    EXPECT_TRUE(offer->config.antiMode);
    EXPECT_TRUE(offer->config.showRedUI);
    EXPECT_EQ(offer->config.level, 3);
    EXPECT_FALSE(offer->config.hasExtraRewardv2);
    auto reward = RedPacketRewardData::Parse(
        R"({"code":"-10","amount":"2.95","huanChongStatus":"true","realSource":"2"})");
    ASSERT_TRUE(reward);
    EXPECT_FALSE(reward->Success());
    EXPECT_EQ(reward->code, "-10");
    EXPECT_DOUBLE_EQ(reward->amount, 2.95);
    EXPECT_TRUE(reward->huanChongStatus);
    EXPECT_EQ(reward->realSource, 2);
    EXPECT_EQ(capture.Count(), 0u);
}

// Runs every parser against every payload. The count of exactly one line means that a failure is
// neither silent nor reported twice by nested readers.
TEST(Records, BadPayloadsGiveNoneAndOneLine) {
    for (const auto& [name, parse] : Parsers()) {
        for (const std::string& bad : BadPayloads()) {
            // A list reader takes an array, so a lone number or text is as wrong as for records.
            log::Capture capture;
            // Only the first characters are printed, since two payloads are far too long for a
            // message.
            EXPECT_FALSE(parse(bad)) << name << " " << bad.substr(0, 30);
            EXPECT_EQ(capture.Count(), 1u) << name << " " << bad.substr(0, 30);
        }
    }
}

struct TypeCase {
    const char* json;
    bool accepted;
};

void PrintTo(const TypeCase& c, std::ostream* os) {
    *os << c.json;
}

// Uses RedPacketData because its nested config holds texts, numbers and bools, so the conversions
// are tried below the top level.
class RedPacketTypes : public ::testing::TestWithParam<TypeCase> {};

// What converts is read; what cannot be converted is refused with one line.
TEST_P(RedPacketTypes, MembersTakeWhatConverts) {
    log::Capture capture;
    auto r = RedPacketData::Parse(GetParam().json);
    EXPECT_EQ(r.has_value(), GetParam().accepted);
    // Ties the log to the result: a line appears exactly when the payload is refused.
    EXPECT_EQ(capture.Count(), GetParam().accepted ? 0u : 1u);
}

// The decimal sign must be a point, so "1.5" is read and "1,5" is not. A fraction is accepted for
// the integer level, but 1e20 is beyond even a 64-bit integer and refused. A null config keeps the
// defaults, whereas an array in its place is an error.
INSTANTIATE_TEST_SUITE_P(
    Payloads, RedPacketTypes,
    ::testing::Values(TypeCase{R"({"code":"0","config":{"value":1.5,"source":3}})", true},
                      TypeCase{R"({"code":"0","config":{"value":2}})", true},
                      TypeCase{R"({"code":"0","config":{"value":"abc"}})", false},
                      TypeCase{R"({"code":"0","config":{"value":"1.5"}})", true},
                      TypeCase{R"({"code":"0","config":{"value":"1,5"}})", false},
                      TypeCase{R"({"code":"0","config":{"value":{}}})", false},
                      TypeCase{R"({"code":0})", true}, TypeCase{R"({"code":{}})", false},
                      TypeCase{R"({"code":"0","config":{"antiMode":1}})", true},
                      TypeCase{R"({"code":"0","config":{"antiMode":"yes"}})", false},
                      TypeCase{R"({"code":"0","config":{"configId":5}})", true},
                      TypeCase{R"({"code":"0","config":{"configId":[5]}})", false},
                      TypeCase{R"({"code":"0","config":[]})", false},
                      TypeCase{R"({"code":"0","config":{"source":1e20}})", false},
                      TypeCase{R"({"code":"0","config":{"level":2.5}})", true},
                      TypeCase{R"({"code":"0","config":null})", true}));

TEST(Records, ListsCheckEveryElement) {
    // The timestamp is in the range of milliseconds and does not fit 32 bits, so the member has to
    // be wider.
    EXPECT_TRUE(LuckyWithdrawConfig::ParseList(R"([{"expireTimeStamp":1642513444000}])"));
    log::Capture capture;
    // One bad element refuses the whole list, even after a good one. The log names it by its index
    // from zero, here [1].
    EXPECT_FALSE(
        LuckyWithdrawConfig::ParseList(R"([{"expireTimeStamp":1},{"expireTimeStamp":"soon"}])"));
    EXPECT_EQ(capture.Count(), 1u);
    EXPECT_TRUE(capture.Contains("[1]"));
}

}  // namespace
}  // namespace bb
