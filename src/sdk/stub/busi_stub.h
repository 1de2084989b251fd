#pragma once
// The offline business backend: answers from debug settings (read and changed by the debug
// panel and the automation driver), simulates the SDK's answer to a red packet claim through
// the normal callback path, and logs every command. With it the whole reward layer runs without
// the native SDK.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/singleton.h"
#include "platform/money/money.h"
#include "sdk/bridge/wrappers.h"
#include "sdk/stub/stub_wallet.h"

namespace bb {

class TamselBusiSDKStub final : public IBusiSdkWrapper, public JSingleton<TamselBusiSDKStub> {
    friend class JSingleton<TamselBusiSDKStub>;

  public:
    static constexpr std::string_view TAG = "[BusiStub]";

    // Settings live for the process, independent of the instance. The initial values below
    // hold until Install(), which sets the values the game starts with (see Install).
    static inline std::string Tag = "[Stub]";
    static inline std::string WX_USER_ICON = "http://localhost/ballbloom/sample_avatar.png";
    static inline int simSourceId = 2;
    static inline float simMoneyNum = 1.5f;
    static inline bool simHasHuanchong = false;
    static inline int simTaskId = 1;
    static inline int simTaskStatus = 0;
    static inline int simTaskExtNum = 16;
    static inline int simTaskTagNum = 2;
    static inline int simTaskRewardType = 2;
    static inline int simTaskNextExtNum = 32;
    static inline float simTaskAmount = 1.5f;
    static inline std::optional<std::string> simTaskConfig;
    static inline bool TaskSwitch = true;
    static inline bool GuideSwitch = true;
    static inline bool FloatAdSwitch = true;
    static inline bool DebugBusiSwitch = false;
    static inline int DebugSUCCCount = 0;
    static inline int DebugDailySUCCount = 0;
    // The local date ("2027-01-02") the day's count belongs to; empty until the first count.
    static inline std::string DebugDailySUCCDate;
    static inline bool DebugHasWithdraw = false;
    static inline bool DebugWXBind = false;
    static inline int DebugWithdrawPopPhase = 1;
    static inline std::string DebugWithdrawPopValue1 = "66.5";
    static inline std::string DebugWithdrawPopValue2 = "";
    static inline int DebugLuckyScore = 0;
    static inline int DebugNextLuckyScore = 0;
    static inline std::optional<std::string> DebugLuckyData;
    static inline bool DebugSwitchOWTip = false;
    static inline int DebugWithdraw3Limit = 0;
    static inline bool DebugHasWithdraw3 = false;
    static inline bool DebugOScore = false;
    static inline bool DebugLuckyDrawSwitch = false;
    static inline bool DebugFlowerSwitch = false;
    static inline int DebugFlowerCount = 0;
    static inline bool DebugHideNewMoneyGuide = false;
    static inline float DebugYJXPro = 0.01f;
    static inline bool DebugVidadeSwitch = true;
    static inline std::string DebugVidadeAmount = "666";
    static inline bool DebugOptimizeOpen = true;
    // The balance the stub reports, as the SDK's decimal text.
    static inline std::string DebugUserMoney = "100.38";
    // The guide record the stub answers (GUIInfoData JSON); none answers the built-in sample.
    static inline std::optional<std::string> DebugGuideText;
    // Each offer request is answered with a sample offer, as the SDK would; false: no answer.
    static inline bool DebugSimOffer = true;
    // While true the simulated claim answers are held back (an unanswered claim); setting it
    // false again delivers the held ones in order.
    static inline bool DebugHoldRedPacketAnswer = false;
    // The source id of combine red packets the stub reports (REWARD_ID_COMBINE).
    static inline int simCombineSourceId = 1001;
    // The amount the stub's answer to a lucky draw carries ("lucky_result"); empty keeps the
    // stub silent, so the wheel waits for an answer that never comes.
    static inline std::string DebugLuckyResult = "410.00";

    // Sets the setting called `name` (as declared above) from text: "true"/"false" (or 1/0)
    // for switches, decimal numbers, any text for texts ("none" clears an optional text).
    // False, setting unchanged, for an unknown name or a value of the wrong kind.
    static bool SetSetting(std::string_view name, std::string_view value);
    // The setting as text ("none" for an empty optional); none for an unknown name.
    static std::optional<std::string> GetSetting(std::string_view name);
    static std::vector<std::string> SettingNames();

    // Delivers `json` to the callback receiver as a native message would arrive; dropped when
    // the receiver does not exist. On the main thread it is delivered at once.
    static void SimSendCallback(const std::string& json);
    // Sends the SDK's "toast" message with `text` (the pages only the SDK has say so).
    static void SimToast(std::string_view text);

    // What a player reads where a page exists only with the SDK: not open yet, in their words.
    static constexpr std::string_view kWithdrawPageToast = "提现功能暂未开放，敬请期待";
    static constexpr std::string_view kVidadePageToast = "福卡活动暂未开放，敬请期待";
    static constexpr std::string_view kFeedbackPageToast = "意见反馈暂未开放，敬请期待";
    // The game's own pages could not be handed to a browser.
    static constexpr std::string_view kPrivacyNotOpenedToast = "未找到浏览器，无法打开隐私政策";
    static constexpr std::string_view kTermsNotOpenedToast = "未找到浏览器，无法打开用户协议";
    static constexpr std::string_view kFirstWithdrawToast = "提现0.30元成功";
    static constexpr money::Fen kFirstWithdrawFen = 30;

    // The game's own pages, under the asset folder.
    static constexpr const char* kPrivacyPage = "docs/privacy.html";
    static constexpr const char* kTermsPage = "docs/terms.html";

    // The simulated "redpacket_got" message built from the sim* settings (simMoneyNum as the
    // amount), the answer to a claim of an offer the stub never made.
    static std::string SimRedPacketRewardMessage();
    // The answer to a claim of `fen`: the sim* settings with that amount.
    static std::string SimRedPacketRewardMessage(money::Fen fen);

    // The wallet: the stub keeps its account in `file` as the SDK's server would. Reads it
    // (a damaged one: one log line, set aside as "<name>.damaged", and the values the stub
    // starts with), and from now on writes it atomically after every change. Call it once,
    // after Install(); nothing is written before.
    static void OpenWallet(const std::filesystem::path& file);
    // Writes the wallet if it changed since the last write; nothing before OpenWallet.
    static void SaveWallet();
    // Stops writing the wallet (the file stays as it is).
    static void CloseWallet();
    static constexpr const char* kWalletFileName = "stub_wallet.json";
    // The wallet as it would be written now.
    static StubWallet CurrentWallet();
    // A pending lucky draw lasts this long from the level that earned it.
    static constexpr int kLuckyDrawSeconds = 10 * 60;
    // A sample "redpacket_config" answer for `sourceId`: a shown offer of 0.50 to 3.00 yuan
    // (drawn from the game's generator), claimable with a video.
    static std::string SimRedPacketConfigMessage(int sourceId);
    // Claim answers held back while DebugHoldRedPacketAnswer is on.
    static std::size_t HeldAnswerCount();
    // The simulated "lucky_result" message carrying `rewardValue`.
    static std::string SimLuckyResultMessage(const std::string& rewardValue);

    void Install() override;
    int GetStaticInt(const std::string& key) override;
    OptText GetStaticString(const std::string& key) override;
    OptText GetUserMoney() override;
    bool IsBusinessOpen() override;
    int GetSUCCCount() override;
    int GetDailySUCCount() override;
    void GetRedPacketConfig(int sourceId) override;
    void GetRedPacketReward(const std::string& configId, bool playVideo) override;
    void OpenWithdraw() override;
    void GetLuckyDrawConfig() override;
    OptText GetGuideText() override;
    int GetFirstWithdraw() override;
    OptText GetFirstWithdrawPrice() override;
    bool IsWXBind() override;
    void WXBind() override;
    void WXUnbind() override;
    void OpenPrivacy() override;
    void OpenUserService() override;
    void OpenFeedback() override;
    int GetScore() override;
    int GetNextDrawScore() override;
    OptText GetLuckyData() override;
    int GetWithdrawSecondLimit() override;
    bool HasWithdraw() override;
    OptText GetUserIcon() override;
    bool GetOWTip() override;
    int GetWithdraw3Limit() override;
    bool HasWithdraw3() override;
    bool GetOScore() override;
    void PlayVoice(int source) override;
    bool IsLuckyDrawEnable() override;
    bool GetMoreWd() override;
    int Get2048Count() override;
    void Report2048() override;
    void LuckDraw() override;
    bool HasDelete3() override;
    OptText GetYjxPro() override;
    bool IsVidadeOpen() override;
    OptText GetVidadeAmount() override;
    void OpenVidade() override;
    void ShowVidadeView() override;
    bool IsOptimizePopupOpen() override;

    // Operations outside the interface.
    std::string GetLuckyWithdrawList();
    void GetNewWithdrawConfig() {}
    void GetWithdraw(int id) {}
    void GetWithdrawRecord(int maxId) {}
    bool HasWithdrawPrice() { return true; }
    void LuckDraw(std::int64_t id);
    void OnScore(int score);
    static void SetFlowerCount(int num) {}
    static std::string LoadSimLuckdrawResult(float rewardValue) { return ""; }
    // Unix milliseconds of now plus `offsetSec` seconds.
    std::int64_t GetTimeStampMilliSec(int offsetSec);

    bool IsInstalled() const { return _installed; }

  private:
    TamselBusiSDKStub() = default;
    // The SDK's bookkeeping of a won level (each one asks for a combine red packet): the day's
    // count towards the first withdrawal, and the lucky draw bar.
    static void CountWonLevel();
    // Starts the day's count again from 0 on the first call of a new local day.
    static void RollDailyCount();
    bool _installed = false;
};

}  // namespace bb
