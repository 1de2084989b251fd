/*
 * Builds a table of named options over the SDK stub, the player data, the clock and the level, and
 * lets callers read, set or run them by name. SetFromText parses a text by the option's kind and
 * passes the value to Set, which checks type and range before calling the setter; Run starts
 * actions. All three answer with an empty string on success and a message otherwise. A win asked
 * for during a merge is handed to a routine that waits for the board to come to rest.
 */
#include "debug/options/debug_options.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "board/grid.h"
#include "economy/vendor/vendor.h"
#include "game/flow/controller/game_controller.h"
#include "platform/log/log.h"
#include "platform/loop/clock.h"
#include "platform/loop/routine.h"
#include "platform/text/format.h"
#include "player/user_man.h"
#include "sdk/core/tamsel_sdk.h"
#include "sdk/stub/busi_stub.h"

namespace bb {
namespace {

using Stub = TamselBusiSDKStub;

// Seconds until the lucky draw that DebugSetLuckyData makes pending.
constexpr int kLuckyDataDelaySeconds = 10 * 60;

// Leaves `run` empty, which together with the kind is how Run tells a value from an action.
DebugOption Property(std::string name, std::string label, const char* category, OptionKind kind,
                     std::function<OptionValue()> get,
                     std::function<void(const OptionValue&)> set) {
    DebugOption o;
    o.name = std::move(name);
    o.label = std::move(label);
    o.category = category;
    o.kind = kind;
    o.get = std::move(get);
    o.set = std::move(set);
    return o;
}

// Takes the option by value and returns it with limits, so it can wrap a Property or StubField
// call inside the table. Both limits belong to the allowed range.
DebugOption Ranged(DebugOption option, float min, float max) {
    option.min = min;
    option.max = max;
    return option;
}

// Leaves `get` and `set` empty, so a reader of the table must look at the kind before calling
// them; Set refuses such an option.
DebugOption Action(std::string name, std::string label, const char* category,
                   std::function<void()> run) {
    DebugOption o;
    o.name = std::move(name);
    o.label = std::move(label);
    o.category = category;
    o.kind = OptionKind::Action;
    o.run = std::move(run);
    return o;
}

// A property that is one of the stub's settings, read and written as it is.
template <class T>
DebugOption StubField(std::string name, std::string label, const char* category, T& field) {
    // The kind is derived from the field's type: bool, int and float map to their own kinds and
    // anything else counts as a string. A field of another type, such as double, would be labelled
    // wrongly.
    constexpr OptionKind kind = std::is_same_v<T, bool>    ? OptionKind::Bool
                                : std::is_same_v<T, int>   ? OptionKind::Int
                                : std::is_same_v<T, float> ? OptionKind::Float
                                                           : OptionKind::String;
    // The lambdas keep a reference to the field, so it must live as long as the table. std::get
    // throws on a value of another type; Set checks the type against the kind before it gets here.
    return Property(
        std::move(name), std::move(label), category, kind, [&field] { return OptionValue(field); },
        [&field](const OptionValue& v) { field = std::get<T>(v); });
}

}  // namespace

const char* OptionKindName(OptionKind kind) {
    switch (kind) {
        case OptionKind::Float:
            return "float";
        case OptionKind::Bool:
            return "bool";
        case OptionKind::Int:
            return "int";
        case OptionKind::String:
            return "string";
        case OptionKind::Action:
            return "action";
    }
    // Reached just for a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new kind is not handled.
    return "action";
}

DebugOptions& DebugOptions::Instance() {
    // Created on first use and not deleted, so the table stays valid even for code that runs
    // during static destruction.
    static DebugOptions* options = new DebugOptions();
    return *options;
}

DebugOptions::DebugOptions() {
    // Wraps a plain getter and setter pair into the OptionValue callbacks that Property expects.
    // The function pointers are captured by value, so nothing refers back to this constructor's
    // locals.
    const auto floatProp = [](float (*get)(), void (*set)(float)) {
        return std::pair{[get] { return OptionValue(get()); },
                         [set](const OptionValue& v) { set(std::get<float>(v)); }};
    };
    auto [timeGet, timeSet] = floatProp(&DebugTimeScale, &SetDebugTimeScale);
    auto [userGet, userSet] = floatProp(&DebugUserFlower, &SetDebugUserFlower);
    auto [targetGet, targetSet] = floatProp(&DebugTargetFlower, &SetDebugTargetFlower);

    // The order matters: Categories lists categories as they first appear here. Names must be
    // unique, because Find stops at the first match and a second entry of the same name could not
    // be reached by name.
    _options = {
        Ranged(Property("DebugTimeScale", "TimeScale", K_CAT_DEBUG, OptionKind::Float, timeGet,
                        timeSet),
               0, 10),
        StubField("DebugBusiSwitch", "商业开关", K_CAT_DEBUG, Stub::DebugBusiSwitch),
        Action("DebugGameWin", "立即胜利", K_CAT_DEBUG, [] { DebugGameWin(); }),
        StubField("DebugWXBind", "绑定微信", K_CAT_DEBUG, Stub::DebugWXBind),
        StubField("DebugLuckyDrawSwitch", "抽奖条开关", K_CAT_DEBUG, Stub::DebugLuckyDrawSwitch),
        StubField("DebugWithdrawTipSwitch", "[AB] 0.3元领取提示开关", K_CAT_DEBUG,
                  Stub::DebugSwitchOWTip),
        StubField("DebugSUCCCount", "当日成功完成数量SUCCCount", K_CAT_DEBUG, Stub::DebugSUCCCount),
        StubField("DebugWithdraw3Limit", "0.3元提现需要的数量", K_CAT_DEBUG,
                  Stub::DebugWithdraw3Limit),
        StubField("DebugHasWithdraw3", "当前0.3元可提现", K_CAT_DEBUG, Stub::DebugHasWithdraw3),
        StubField("DebugOScore", "分数优化开关", K_CAT_DEBUG, Stub::DebugOScore),
        Ranged(StubField("DebugWBPhase", "[Withdraw] 气泡阶段", K_CAT_DEBUG,
                         Stub::DebugWithdrawPopPhase),
               0, 4),
        StubField("DebugWBValue1", "[Withdraw] 气泡参数1", K_CAT_DEBUG,
                  Stub::DebugWithdrawPopValue1),
        StubField("DebugWBValue2", "[Withdraw] 气泡参数2", K_CAT_DEBUG,
                  Stub::DebugWithdrawPopValue2),
        StubField("DebugSetLuckyScore", "抽奖Score", K_CAT_SLOT, Stub::DebugLuckyScore),
        StubField("DebugSetNextLuckyScore", "抽奖NextScore", K_CAT_SLOT, Stub::DebugNextLuckyScore),
        Property(
            "DebugSetLuckyData", "抽奖是否有奖励", K_CAT_SLOT, OptionKind::Bool,
            [] { return OptionValue(DebugSetLuckyData()); },
            [](const OptionValue& v) { SetDebugSetLuckyData(std::get<bool>(v)); }),
        Action("DebugSendRedpacketData", "发送红包数据", K_CAT_SIM_REDPACKET,
               [] { DebugSendRedpacketData(); }),
        StubField("DebugFlowerSwitch", "花朵开关", K_CAT_ABTEST, Stub::DebugFlowerSwitch),
        Property(
            "DebugFlowerCount", "花朵数量", K_CAT_ABTEST, OptionKind::Int,
            [] { return OptionValue(DebugFlowerCount()); },
            [](const OptionValue& v) { SetDebugFlowerCount(std::get<int>(v)); }),
        Property("DebugUserFlower", "花朵当前进度", K_CAT_ABTEST, OptionKind::Float, userGet,
                 userSet),
        Property("DebugTargetFlower", "花朵目标进度", K_CAT_ABTEST, OptionKind::Float, targetGet,
                 targetSet),
        StubField("DebugVidadeSwitch", "福卡开关", K_CAT_VIDADE, Stub::DebugVidadeSwitch),
        Property(
            "DebugVidadeAmount", "福卡金额", K_CAT_VIDADE, OptionKind::String,
            [] { return OptionValue(DebugVidadeAmount()); },
            [](const OptionValue& v) { SetDebugVidadeAmount(std::get<std::string>(v)); }),
    };
}

bool DebugOptions::GameLoaded() {
    // True once a level controller exists, which does not yet mean that a level is in play.
    return GameController::Instance() != nullptr;
}

// Matches the whole name, case included. The pointer leads into _options, so it holds for as long
// as the table is left unchanged; null means no such option.
const DebugOption* DebugOptions::Find(std::string_view name) const {
    for (const DebugOption& o : _options) {
        if (o.name == name)
            return &o;
    }
    return nullptr;
}

std::vector<std::string> DebugOptions::Categories() const {
    std::vector<std::string> out;
    for (const DebugOption& o : _options) {
        // Adds a category the first time it turns up, which drops repeats without sorting the
        // names.
        if (std::find(out.begin(), out.end(), o.category) == out.end())
            out.push_back(o.category);
    }
    return out;
}

std::string DebugOptions::Set(const DebugOption& option, const OptionValue& value) const {
    // Actions are turned away here, so the Action case in the switch below has nothing left to do.
    if (option.kind == OptionKind::Action || !option.set)
        return option.name + " is an action, not a value";
    // A copy, because a whole number given to a float option is converted before it reaches the
    // setter.
    OptionValue checked = value;
    switch (option.kind) {
        case OptionKind::Bool:
            if (!std::holds_alternative<bool>(value))
                return option.name + " needs true or false";
            break;
        case OptionKind::Int: {
            if (!std::holds_alternative<int>(value))
                return option.name + " needs a whole number";
            const int v = std::get<int>(value);
            // IsRanged guards the two dereferences, as an option without limits has no min or max
            // to read.
            if (option.IsRanged() && (v < *option.min || v > *option.max))
                return fmt::format("{} needs a whole number from {} to {}", option.name,
                                   *option.min, *option.max);
            break;
        }
        case OptionKind::Float: {
            if (std::holds_alternative<int>(value))
                checked = static_cast<float>(std::get<int>(value));
            // The finite check must come before the range check: NaN compares false with both
            // limits and would pass as in range.
            if (!std::holds_alternative<float>(checked) || !std::isfinite(std::get<float>(checked)))
                return option.name + " needs a number";
            const float v = std::get<float>(checked);
            // For DebugTimeScale, limited to 0 to 10, a value of 10 is accepted and 10.5 is
            // refused with a message that names the limits.
            if (option.IsRanged() && (v < *option.min || v > *option.max))
                return fmt::format("{} needs a number from {} to {}", option.name, *option.min,
                                   *option.max);
            break;
        }
        case OptionKind::String:
            if (!std::holds_alternative<std::string>(value))
                return option.name + " needs a text";
            break;
        case OptionKind::Action:
            break;
    }
    option.set(checked);
    // What a tester changes in the stub outlasts the run, as the stub's wallet does.
    Stub::SaveWallet();
    return {};
}

// Converts by the option's kind and leaves range checks and saving to Set, so typed input and
// direct values follow the same rules.
std::string DebugOptions::SetFromText(std::string_view name, std::string_view text) const {
    const DebugOption* option = Find(name);
    if (!option)
        return "no option " + std::string(name);
    switch (option->kind) {
        case OptionKind::Bool:
            // The match is exact, so "True" or "yes" gets the error message below.
            if (text == "true" || text == "1")
                return Set(*option, true);
            if (text == "false" || text == "0")
                return Set(*option, false);
            return option->name + " needs true or false";
        case OptionKind::Int:
            if (const auto v = ParseInt(text))
                return Set(*option, *v);
            return option->name + " needs a whole number";
        case OptionKind::Float: {
            const auto v = ParseDecimal(text);
            // The largest float is about 3.4e38. A number such as 1e39 has no float value and
            // converting it would be undefined, so it is refused before the cast.
            if (!v || std::abs(*v) > 3.0e38)
                return option->name + " needs a number";
            return Set(*option, static_cast<float>(*v));
        }
        case OptionKind::String:
            return Set(*option, std::string(text));
        case OptionKind::Action:
            return option->name + " is an action: give no value";
    }
    return "no option " + std::string(name);
}

// The empty answer means that the action was started, not that it had an effect: DebugGameWin may
// find no level to win, and its result is not passed on. Unlike Set, this does not save the stub's
// wallet.
std::string DebugOptions::Run(std::string_view name) const {
    const DebugOption* option = Find(name);
    if (!option)
        return "no option " + std::string(name);
    if (option->kind != OptionKind::Action || !option->run)
        return option->name + " is a value, not an action: give a value";
    option->run();
    return {};
}

// ---- properties and actions

float DebugOptions::DebugTimeScale() {
    return Clock::Instance().TimeScale();
}

void DebugOptions::SetDebugTimeScale(float scale) {
    Clock::Instance().SetTimeScale(scale);
}

namespace {

// The board takes taps again: the merge is over and the level still in play.
bool BoardAtRest(const GameController& controller) {
    // The grid can be missing, so it is tested before EnableClick is asked.
    const Grid* grid = controller.GetGrid();
    return controller.IsPlayingState() && grid && grid->EnableClick();
}

// A win pressed during a merge waits for it: ending the level under a running merge would end
// it a second time when the merge finds no move left.
Routine WinWhenTheMergeEnds() {
    while (true) {
        // The controller is fetched again on each pass, because it may be gone or replaced after a
        // frame's wait.
        GameController* controller = GameController::Instance();
        if (!controller || !controller->IsPlayingState()) {
            log::Info("debug: the level ended with its merge, the pending win is dropped");
            co_return;
        }
        if (BoardAtRest(*controller))
            break;
        // The conditions are tested before the first wait, so a board already at rest is won
        // without losing a frame.
        co_await WaitNextFrame{};
    }
    log::Info("debug: the merge has ended, the pending win ends the level");
    // No wait lies between the loop's null check and this call, so the controller is still there.
    GameController::Instance()->DebugSetGameWin();
}

// One handle shared by all presses. DebugGameWin checks it, so pressing again during the same
// merge does not queue a second win. As a function static it is created on first use.
RoutineHandle& PendingWin() {
    static RoutineHandle pending;
    return pending;
}

}  // namespace

// True when the win was carried out or is waiting for the merge; false when there is no
// controller, no level in play or no grid. A waiting win can still be dropped if the merge itself
// ends the level.
bool DebugOptions::DebugGameWin() {
    GameController* controller = GameController::Instance();
    if (!controller) {
        log::Info("debug: no level controller yet, win ignored");
        return false;
    }
    if (!controller->IsPlayingState() || !controller->GetGrid()) {
        log::Info("debug: no level in play, win ignored");
        return false;
    }
    if (!BoardAtRest(*controller)) {
        // A repeated press still returns true, since the win asked for earlier is on its way.
        if (!PendingWin().IsRunning()) {
            log::Info("debug: a merge is running, the win follows when it ends");
            PendingWin() = controller->StartRoutine(WinWhenTheMergeEnds());
        }
        return true;
    }
    controller->DebugSetGameWin();
    return true;
}

bool DebugOptions::DebugSetLuckyData() {
    // Tells whether a draw is set at all; it does not compare the stored time with the clock, so a
    // due time already past still reads as on.
    return Stub::DebugLuckyData.has_value() && !Stub::DebugLuckyData->empty();
}

void DebugOptions::SetDebugSetLuckyData(bool on) {
    if (!on) {
        Stub::DebugLuckyData = "";
        return;
    }
    // From the game's clock, which the wheel's countdown reads too (under automation it moves
    // with the frames, not with the machine).
    const std::int64_t due =
        TamselSDK::GetServerTimeStamp() + std::int64_t{kLuckyDataDelaySeconds} * 1000;
    // The due time is in milliseconds, kept as text: 10 * 60 seconds times 1000 adds 600000, so a
    // stamp of 1000000 is stored as "1600000". The product is taken in 64 bits to match the stamp.
    Stub::DebugLuckyData = std::to_string(due);
}

void DebugOptions::DebugSendRedpacketData() {
    // Each press is a new offer: an offer id the game has seen opens only once.
    static int serial = 0;
    // Works on a copy, so a suffix added for one press does not pile up on the next.
    std::string message(K_SIM_REDPACKET_MESSAGE);
    const std::string id = "2cb9db66-32ff-4d18-a47f-3593b388202e";
    // The first press sends the message unchanged and sets serial to 1; the second inserts "-2"
    // after the id, the third "-3". The id above must match the one in the message, or nothing is
    // inserted and every press sends the same offer.
    if (const auto at = message.find(id); at != std::string::npos && serial++ > 0)
        message.insert(at + id.size(), "-" + std::to_string(serial));
    // Enters through the same call that takes the SDK's data, so the offer runs through the game's
    // own handling.
    Vendor::Instance().OnGetSDKData(message);
}

int DebugOptions::DebugFlowerCount() {
    return Stub::DebugFlowerCount;
}

void DebugOptions::SetDebugFlowerCount(int count) {
    // The SDK owns the flower count; the stub takes the call and keeps its own value.
    Stub::SetFlowerCount(count);
}

float DebugOptions::DebugUserFlower() {
    return UserMan::Instance().UserFlower();
}

// Goes through UserMan rather than a stub field, which is why the table uses Property for it and
// not StubField.
void DebugOptions::SetDebugUserFlower(float progress) {
    UserMan::Instance().SetUserFlower(progress);
}

float DebugOptions::DebugTargetFlower() {
    return UserMan::Instance().TargetFlower();
}

void DebugOptions::SetDebugTargetFlower(float progress) {
    UserMan::Instance().SetTargetFlower(progress);
}

std::string DebugOptions::DebugVidadeAmount() {
    return Stub::DebugVidadeAmount;
}

void DebugOptions::SetDebugVidadeAmount(const std::string& amount) {
    // The amount changes while the switch is off, and the switch always ends on.
    Stub::DebugVidadeSwitch = false;
    Stub::DebugVidadeAmount = amount;
    Stub::DebugVidadeSwitch = true;
}

}  // namespace bb
