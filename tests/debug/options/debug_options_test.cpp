/*
 * Checks the table of debug options against a hand-written copy, then works the options by name
 * and looks at the settings behind them. Text or a typed value goes in through the options object,
 * which converts and checks it before it reaches the SDK stub, the clock or the user data. That
 * state is shared by the whole process and is not restored between tests, so a test sets the
 * values it depends on first. The last tests cover options whose setter or action does something
 * other than store its value.
 */
#include "debug/options/debug_options.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "platform/log/log.h"
#include "platform/loop/clock.h"
#include "player/user_man.h"
#include "sdk/stub/busi_stub.h"

namespace bb {
namespace {

using Stub = TamselBusiSDKStub;

// One expected option. Actions carry no value; the other kinds must offer both a getter and a
// setter.
struct Row {
    const char* name;
    OptionKind kind;
    const char* category;
    const char* label;
    // Left empty when the option has no limits, which is compared as well: a limit added to an
    // option without one fails the test.
    std::optional<float> min, max;
};

// The options testers know, in the order the panel lists them.
const Row kTable[] = {
    {"DebugTimeScale", OptionKind::Float, "游戏调试", "TimeScale", 0, 10},
    {"DebugBusiSwitch", OptionKind::Bool, "游戏调试", "商业开关", {}, {}},
    {"DebugGameWin", OptionKind::Action, "游戏调试", "立即胜利", {}, {}},
    {"DebugWXBind", OptionKind::Bool, "游戏调试", "绑定微信", {}, {}},
    {"DebugLuckyDrawSwitch", OptionKind::Bool, "游戏调试", "抽奖条开关", {}, {}},
    {"DebugWithdrawTipSwitch", OptionKind::Bool, "游戏调试", "[AB] 0.3元领取提示开关", {}, {}},
    {"DebugSUCCCount", OptionKind::Int, "游戏调试", "当日成功完成数量SUCCCount", {}, {}},
    {"DebugWithdraw3Limit", OptionKind::Int, "游戏调试", "0.3元提现需要的数量", {}, {}},
    {"DebugHasWithdraw3", OptionKind::Bool, "游戏调试", "当前0.3元可提现", {}, {}},
    {"DebugOScore", OptionKind::Bool, "游戏调试", "分数优化开关", {}, {}},
    {"DebugWBPhase", OptionKind::Int, "游戏调试", "[Withdraw] 气泡阶段", 0, 4},
    {"DebugWBValue1", OptionKind::String, "游戏调试", "[Withdraw] 气泡参数1", {}, {}},
    {"DebugWBValue2", OptionKind::String, "游戏调试", "[Withdraw] 气泡参数2", {}, {}},
    {"DebugSetLuckyScore", OptionKind::Int, "抽奖测试", "抽奖Score", {}, {}},
    {"DebugSetNextLuckyScore", OptionKind::Int, "抽奖测试", "抽奖NextScore", {}, {}},
    {"DebugSetLuckyData", OptionKind::Bool, "抽奖测试", "抽奖是否有奖励", {}, {}},
    {"DebugSendRedpacketData", OptionKind::Action, "模拟红包", "发送红包数据", {}, {}},
    {"DebugFlowerSwitch", OptionKind::Bool, "AB测试", "花朵开关", {}, {}},
    {"DebugFlowerCount", OptionKind::Int, "AB测试", "花朵数量", {}, {}},
    {"DebugUserFlower", OptionKind::Float, "AB测试", "花朵当前进度", {}, {}},
    {"DebugTargetFlower", OptionKind::Float, "AB测试", "花朵目标进度", {}, {}},
    {"DebugVidadeSwitch", OptionKind::Bool, "福卡测试", "福卡开关", {}, {}},
    {"DebugVidadeAmount", OptionKind::String, "福卡测试", "福卡金额", {}, {}},
};

TEST(DebugOptions, TableInDeclarationOrder) {
    const auto& options = DebugOptions::Instance().Options();
    // Must stop the test on a mismatch, because the loop below uses the index of `options` to read
    // `kTable`.
    ASSERT_EQ(options.size(), std::size(kTable));
    for (std::size_t i = 0; i < options.size(); ++i) {
        // Names the option in a failure message, which would otherwise show only the two differing
        // values.
        SCOPED_TRACE(kTable[i].name);
        const DebugOption& o = options[i];
        EXPECT_EQ(o.name, kTable[i].name);
        EXPECT_EQ(o.kind, kTable[i].kind);
        EXPECT_EQ(o.category, kTable[i].category);
        EXPECT_EQ(o.label, kTable[i].label);
        EXPECT_EQ(o.min, kTable[i].min);
        EXPECT_EQ(o.max, kTable[i].max);
        // Properties read and write; actions run.
        EXPECT_EQ(o.kind == OptionKind::Action, o.run != nullptr);
        EXPECT_EQ(o.kind != OptionKind::Action, o.get && o.set);
        if (o.get) {
            // The getter's variant holds bool, int, float and string in that order, so its index
            // has to agree with the declared kind. An Int option whose getter returned a float
            // would give 2 instead of 1.
            EXPECT_EQ(o.get().index(), o.kind == OptionKind::Bool    ? 0u
                                       : o.kind == OptionKind::Int   ? 1u
                                       : o.kind == OptionKind::Float ? 2u
                                                                     : 3u);
        }
    }
    // Each category appears once, however many options share it: the 23 rows come down to these
    // five.
    EXPECT_EQ(DebugOptions::Instance().Categories(),
              (std::vector<std::string>{DebugOptions::K_CAT_DEBUG, DebugOptions::K_CAT_SLOT,
                                        DebugOptions::K_CAT_SIM_REDPACKET,
                                        DebugOptions::K_CAT_ABTEST, DebugOptions::K_CAT_VIDADE}));
}

TEST(DebugOptions, StubSettingsReadAndWriteThroughText) {
    const DebugOptions& options = DebugOptions::Instance();
    struct Case {
        const char* name;
        const char* text;
        // Reads the setting itself rather than the option's getter, so a getter and setter that
        // agree on the wrong field are still caught.
        std::function<bool()> holds;
    };
    // Every switch both ways, so that one wired to another field (which reads back just as
    // well) fails on one of the two.
    const Case cases[] = {
        {"DebugBusiSwitch", "false", [] { return !Stub::DebugBusiSwitch; }},
        {"DebugBusiSwitch", "true", [] { return Stub::DebugBusiSwitch; }},
        {"DebugWXBind", "1", [] { return Stub::DebugWXBind; }},
        {"DebugWXBind", "0", [] { return !Stub::DebugWXBind; }},
        {"DebugLuckyDrawSwitch", "true", [] { return Stub::DebugLuckyDrawSwitch; }},
        {"DebugLuckyDrawSwitch", "false", [] { return !Stub::DebugLuckyDrawSwitch; }},
        {"DebugWithdrawTipSwitch", "true", [] { return Stub::DebugSwitchOWTip; }},
        {"DebugWithdrawTipSwitch", "false", [] { return !Stub::DebugSwitchOWTip; }},
        {"DebugHasWithdraw3", "true", [] { return Stub::DebugHasWithdraw3; }},
        {"DebugHasWithdraw3", "false", [] { return !Stub::DebugHasWithdraw3; }},
        {"DebugOScore", "true", [] { return Stub::DebugOScore; }},
        {"DebugOScore", "false", [] { return !Stub::DebugOScore; }},
        {"DebugSUCCCount", "-3", [] { return Stub::DebugSUCCCount == -3; }},
        {"DebugWithdraw3Limit", " 12 ", [] { return Stub::DebugWithdraw3Limit == 12; }},
        {"DebugWBPhase", "4", [] { return Stub::DebugWithdrawPopPhase == 4; }},
        {"DebugWBValue1", "12.5", [] { return Stub::DebugWithdrawPopValue1 == "12.5"; }},
        {"DebugWBValue2", "第二 段", [] { return Stub::DebugWithdrawPopValue2 == "第二 段"; }},
        {"DebugSetLuckyScore", "7", [] { return Stub::DebugLuckyScore == 7; }},
        {"DebugSetNextLuckyScore", "9", [] { return Stub::DebugNextLuckyScore == 9; }},
        {"DebugFlowerSwitch", "true", [] { return Stub::DebugFlowerSwitch; }},
        {"DebugFlowerSwitch", "false", [] { return !Stub::DebugFlowerSwitch; }},
        {"DebugVidadeSwitch", "false", [] { return !Stub::DebugVidadeSwitch; }},
        {"DebugVidadeSwitch", "true", [] { return Stub::DebugVidadeSwitch; }},
        {"DebugTimeScale", "2.5", [] { return Clock::Instance().TimeScale() == 2.5f; }},
        {"DebugUserFlower", "0.25", [] { return UserMan::Instance().UserFlower() == 0.25f; }},
        {"DebugTargetFlower", "0.5", [] { return UserMan::Instance().TargetFlower() == 0.5f; }},
    };
    // Blanks around a number are accepted, so " 12 " gives 12, while blanks inside a string value
    // are kept. The decimals used here, such as 2.5 and 0.25, have exact float values, which is
    // why the checks can compare with ==.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(options.SetFromText(c.name, c.text), "");
        EXPECT_TRUE(c.holds()) << c.text;
    }
}

TEST(DebugOptions, WrongNamesAndValuesChangeNothing) {
    const DebugOptions& options = DebugOptions::Instance();
    // Known starting values, needed because earlier tests leave theirs behind; the time scale, for
    // one, may still be 2.5. They are compared again after all the refused calls.
    Stub::DebugWithdrawPopPhase = 2;
    Stub::DebugBusiSwitch = true;
    Stub::DebugSUCCCount = 3;
    Clock::Instance().SetTimeScale(1);
    UserMan::Instance().SetUserFlower(0);
    struct Case {
        const char* name;
        const char* text;
    };
    // Covers values just outside a range, text that is a number only in part, and numbers too
    // large for their type: 99999999999 exceeds a 32-bit int and 1e39 exceeds the largest float,
    // about 3.4e38. Names are case-sensitive, and an action takes no value.
    const Case cases[] = {
        {"DebugTimeScale", "10.5"}, {"DebugTimeScale", "-1"},
        {"DebugTimeScale", "nan"},  {"DebugTimeScale", "1,5"},
        {"DebugTimeScale", "fast"}, {"DebugWBPhase", "5"},
        {"DebugWBPhase", "-1"},     {"DebugWBPhase", "2.5"},
        {"DebugBusiSwitch", "yes"}, {"DebugBusiSwitch", ""},
        {"DebugSUCCCount", "3e2"},  {"DebugSUCCCount", "99999999999"},
        {"DebugGameWin", "1"},      {"DebugSendRedpacketData", "x"},
        {"NoSuchOption", "1"},      {"debugtimescale", "2"},
        {"DebugUserFlower", "inf"}, {"DebugUserFlower", "1e39"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.text);
        // Each refusal must be reported to the caller, not just leave the setting alone.
        EXPECT_NE(options.SetFromText(c.name, c.text), "");
    }
    EXPECT_EQ(Stub::DebugWithdrawPopPhase, 2);
    EXPECT_TRUE(Stub::DebugBusiSwitch);
    EXPECT_EQ(Stub::DebugSUCCCount, 3);
    EXPECT_EQ(Clock::Instance().TimeScale(), 1.0f);
    EXPECT_EQ(UserMan::Instance().UserFlower(), 0.0f);
    // A property is no action, and a value of another kind is refused.
    EXPECT_NE(options.Run("DebugBusiSwitch"), "");
    EXPECT_NE(options.Run("NoSuchOption"), "");
    // An int would convert to bool in plain C++, but the option refuses it instead of treating 1
    // as true.
    EXPECT_NE(options.Set(*options.Find("DebugBusiSwitch"), 1), "");
    EXPECT_NE(options.Set(*options.Find("DebugWBValue1"), 1.5f), "");
    EXPECT_TRUE(Stub::DebugBusiSwitch);
    // The range's ends are in it; a whole number is a fine decimal.
    EXPECT_EQ(options.SetFromText("DebugTimeScale", "0"), "");
    // The int 10 is widened to 10.0, the one change of kind accepted here, and it is also the
    // upper limit. The clock keeps this scale after the test.
    EXPECT_EQ(options.Set(*options.Find("DebugTimeScale"), 10), "");
    EXPECT_EQ(Clock::Instance().TimeScale(), 10.0f);
}

TEST(DebugOptions, LuckyDataOnThenOff) {
    const DebugOptions& options = DebugOptions::Instance();
    // Starts with no value stored, which the getter must report as off.
    Stub::DebugLuckyData.reset();
    const DebugOption& lucky = *options.Find("DebugSetLuckyData");
    EXPECT_FALSE(std::get<bool>(lucky.get()));
    // Taken before the option is set, so the time spent in the call can only make the difference
    // larger than ten minutes.
    const auto before = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    ASSERT_EQ(options.SetFromText("DebugSetLuckyData", "true"), "");
    EXPECT_TRUE(std::get<bool>(lucky.get()));
    // Due ten minutes from now, as Unix milliseconds in decimal.
    ASSERT_TRUE(Stub::DebugLuckyData.has_value());
    const long long due = std::stoll(*Stub::DebugLuckyData);
    // 600,000 ms is ten minutes; the 5,000 ms allowance absorbs a slow run.
    EXPECT_NEAR(static_cast<double>(due - before), 600'000.0, 5'000.0);
    ASSERT_EQ(options.SetFromText("DebugSetLuckyData", "false"), "");
    EXPECT_FALSE(std::get<bool>(lucky.get()));
    // Switching off leaves a value in the optional instead of resetting it. Off therefore has two
    // forms, no value as at the start and the one stored here, and the getter reports both as
    // false.
    EXPECT_EQ(Stub::DebugLuckyData, std::optional<std::string>(""));
}

TEST(DebugOptions, VidadeAmountLeavesTheSwitchOn) {
    const DebugOptions& options = DebugOptions::Instance();
    // Starts from off, so that the switch can only be on afterwards because setting the amount
    // turned it on.
    Stub::DebugVidadeSwitch = false;
    ASSERT_EQ(options.SetFromText("DebugVidadeAmount", "8.8"), "");
    EXPECT_EQ(Stub::DebugVidadeAmount, "8.8");
    EXPECT_TRUE(Stub::DebugVidadeSwitch);
    EXPECT_EQ(std::get<std::string>(options.Find("DebugVidadeAmount")->get()), "8.8");
}

// The setter accepts the text and reports success but stores nothing: after writing 9 the count is
// still 3, and the getter returns the stored 3 rather than the value just offered.
TEST(DebugOptions, FlowerCountIsTheSdksToKeep) {
    const DebugOptions& options = DebugOptions::Instance();
    Stub::DebugFlowerCount = 3;
    ASSERT_EQ(options.SetFromText("DebugFlowerCount", "9"), "");
    EXPECT_EQ(Stub::DebugFlowerCount, 3);
    EXPECT_EQ(std::get<int>(options.Find("DebugFlowerCount")->get()), 3);
}

TEST(DebugOptions, GameWinWithoutALevelDoesNothing) {
    std::vector<std::string> lines;
    // The listener writes to `lines` by reference, so it has to be removed before that vector goes
    // out of scope.
    const int id = log::AddListener([&](log::Level, std::string_view l) { lines.emplace_back(l); });
    // Running the action counts as a success even though there is no level to win; only the direct
    // call below tells the difference by returning false.
    EXPECT_EQ(DebugOptions::Instance().Run("DebugGameWin"), "");
    EXPECT_FALSE(DebugOptions::DebugGameWin());
    // Removed ahead of the ASSERT below, which returns from the test when it fails and would
    // otherwise leave the listener registered.
    log::RemoveListener(id);
    EXPECT_FALSE(DebugOptions::GameLoaded());
    // Guards the call to front(), which is undefined on an empty vector.
    ASSERT_FALSE(lines.empty());
    // The notice must be in the first captured line, so nothing else may be logged ahead of it.
    EXPECT_NE(lines.front().find("win ignored"), std::string::npos);
}

}  // namespace
}  // namespace bb
