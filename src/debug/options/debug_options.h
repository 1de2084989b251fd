#pragma once
// The options testers edit live in the debug panel, as data: each is a property (switch, whole
// number, decimal or text) or an action, with its label, category and, for some numbers, a
// range. Most read and write the offline stub SDK's debug settings; the rest change the game
// speed, end the level, inject a red packet offer or edit the player's flower progress. The
// panel and the automation's `options`/`option` both go through Set and Run here, so a value
// is checked the same way wherever it comes from. Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace bb {

enum class OptionKind { Float, Bool, Int, String, Action };
const char* OptionKindName(OptionKind kind);

using OptionValue = std::variant<bool, int, float, std::string>;

struct DebugOption {
    std::string name;
    std::string label;
    std::string category;
    OptionKind kind = OptionKind::Action;
    // Ranged numbers only (inclusive); a property without a range takes any finite value.
    std::optional<float> min;
    std::optional<float> max;
    std::function<OptionValue()> get;             // properties
    std::function<void(const OptionValue&)> set;  // properties; given checked values only
    std::function<void()> run;                    // actions

    bool IsRanged() const { return min.has_value() && max.has_value(); }
};

class DebugOptions {
  public:
    static constexpr const char* K_CAT_DEBUG = "游戏调试";
    static constexpr const char* K_CAT_SLOT = "抽奖测试";
    static constexpr const char* K_CAT_SIM_REDPACKET = "模拟红包";
    static constexpr const char* K_CAT_ABTEST = "AB测试";
    static constexpr const char* K_CAT_VIDADE = "福卡测试";

    // The offer DebugSendRedpacketData hands to the reward hub, as a native callback would.
    static constexpr std::string_view K_SIM_REDPACKET_MESSAGE =
        R"({"action":"redpacket_config","jsonData":{"code":"0","config":{"antiMode":false,)"
        R"("configId":"2cb9db66-32ff-4d18-a47f-3593b388202e","hasExtraRewardv2":true,)"
        R"("huanChongStatus":false,"index":0,"isFullVideo":false,"isMoveDown":true,"level":0,)"
        R"("nextLevelTitleCount":0,"realSource":1,"source":1001,"times":0,"type":3,)"
        R"("value":1.87,"withdrawmode":0},"msg":""}})";

    // The one instance, made on first use.
    static DebugOptions& Instance();
    // The options read the game's managers: they are offered once the level controller
    // exists (before, reading them would make the managers out of their start-up order).
    static bool GameLoaded();

    // Every option, in declaration order.
    const std::vector<DebugOption>& Options() const { return _options; }
    const DebugOption* Find(std::string_view name) const;
    // The categories in the order their first option appears.
    std::vector<std::string> Categories() const;

    // Sets a property after checking the value's kind and range; an error text (nothing
    // changed) or empty when set. Ints are accepted for decimals.
    std::string Set(const DebugOption& option, const OptionValue& value) const;
    // The same from text: "true"/"false" or 1/0 for switches, whole numbers, decimals (a
    // point, no commas), any text for texts.
    std::string SetFromText(std::string_view name, std::string_view text) const;
    // Runs an action; an error text when `name` is not one.
    std::string Run(std::string_view name) const;

    // ---- the properties and actions behind the table
    static float DebugTimeScale();
    static void SetDebugTimeScale(float scale);
    // Ends the level in play as if the board were cleared: at once, or when the merge that is
    // running ends (one log line says so). False (one log line) when no level is in play.
    static bool DebugGameWin();
    static bool DebugSetLuckyData();
    // On: a lucky draw pending with a ten-minute countdown; off: none.
    static void SetDebugSetLuckyData(bool on);
    static void DebugSendRedpacketData();
    static int DebugFlowerCount();
    static void SetDebugFlowerCount(int count);
    static float DebugUserFlower();
    static void SetDebugUserFlower(float progress);
    static float DebugTargetFlower();
    static void SetDebugTargetFlower(float progress);
    static std::string DebugVidadeAmount();
    // Also switches the Vidade on.
    static void SetDebugVidadeAmount(const std::string& amount);

  private:
    DebugOptions();

    std::vector<DebugOption> _options;
};

}  // namespace bb
