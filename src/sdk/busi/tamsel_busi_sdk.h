#pragma once
// The single door to the native business SDK. Every operation forwards to the selected backend
// (stub, iOS; Android later) and returns its answer unchanged; without a backend each returns
// the default named beside it. Callback messages whose action is not an ad result arrive at
// OnSDKCallback and go, unparsed, to the handler the business rules hub sets.
// Main thread only.
#include <functional>
#include <optional>
#include <string>

#include "framework/core/singleton.h"
#include "sdk/bridge/wrappers.h"

namespace bb {

class TamselBusiSDK : public JSingleton<TamselBusiSDK> {
    friend class JSingleton<TamselBusiSDK>;

  public:
    // Native method names the SDK publishes; the facade itself reads none of them.
    static constexpr const char* K_GET_CAN_LUCKY = "getCanLucky";
    static constexpr const char* K_GET_BALL_SCORE = "getBallScore";
    static constexpr const char* K_REPORT_2048 = "report2048";
    static constexpr const char* K_GET_2048_COUNT = "get2048Count";
    static constexpr const char* K_GET_SCORE = "getScore";
    static constexpr const char* K_GET_NEXT_DRAW_SCORE = "getNextDrawScore";
    static constexpr const char* K_ON_SCORE = "onScore";
    static constexpr const char* K_OPEN_WITHDRAW = "openWithdraw";
    static constexpr const char* K_GET_WITHDRAW_GUIDE = "getWithdrawGuide";
    static constexpr const char* K_GET_FIRST_WITHDRAW_PRICE = "getFirstWithdrawPrice";
    static constexpr const char* K_GET_FLOATING = "getFloating";
    static constexpr const char* K_GET_FLOATING_TIME = "getFloatingTime";
    static constexpr const char* K_GET_OPEN_TASK = "getOpenTask";
    static constexpr const char* K_GET_TASK_LIST = "getTaskList";
    static constexpr const char* K_REPORT_TASK = "reportTask";
    static constexpr const char* K_GET_TASK_REWARD = "getTaskReward";
    static constexpr const char* K_GET_TASK_RECEIVE = "getTaskReceive";
    static const char* const URL_FEEDBACK;

    // The raw callback message; set by the business rules hub, empty until then.
    static inline std::function<void(const std::string&)> OnBusinessCallback;

    // The backend: the one given to UseWrapper, else the selected platform's; null when there
    // is none.
    static IBusiSdkWrapper* Wrapper();
    // Puts a backend object in front of the selection (a platform backend built outside this
    // module, or a test double); null goes back to the selection. Not owned.
    static void UseWrapper(IBusiSdkWrapper* wrapper) { _override = wrapper; }

    static void Init();
    static void OnSDKCallback(const std::string& json);

    static bool IsBusinessOpen();                  // false
    static float GetUserMoney();                   // 0; also for a text that is no number
    static std::string GetUserMoneyString();       // ""
    static void GetRedPacketConfig(int sourceId);  // logs the request either way
    static void GetRedPacketReward(const std::string& id, bool playVideo);
    static bool HasWithdraw();  // false
    static bool IsWXBind();     // false
    static void WXBind();
    static void WXUnbind();
    static std::string GetUserIcon();                            // "" (also for no text)
    static std::optional<std::string> GetGuideText();            // none; the backend's answer as is
    static int GetStaticInt(const std::string& key);             // 0
    static std::string GetStaticString(const std::string& key);  // ""
    static int GetWithdrawSecondLimit();                         // 0
    static int GetSUCCCount();                                   // 0
    static void OpenPrivacy();
    static void OpenUserService();
    static void OpenFeedback();
    static int GetScore();              // 0
    static int GetNextDrawScore();      // 0
    static std::string GetLuckyData();  // "" (also for no text)
    static void OpenWithdraw();
    static std::string GetFirstWithdrawPrice();  // "" (also for no text)
    static int GetFirstWithdraw();               // 3
    static bool GetOWTip();                      // false
    static int GetWithdraw3Limit();              // 5
    static bool HasWithdraw3();                  // false
    static bool GetOScore();                     // false
    static void PlayVoice(int source);
    static bool IsLuckyDrawEnable();  // false
    static bool GetMoreWd();          // false
    static int Get2048Count();        // 0
    static void Report2048();
    static void LuckyDraw();
    static bool HideGuideMoney();          // false
    static std::string GetYjxPro();        // "0.02" (also for no text)
    static bool IsVidadeOpen();            // false
    static std::string GetVidadeAmount();  // "" (also for no text)
    static void OpenVidade();
    static void ShowVidadeView();
    static bool IsOptimizePopupOpen();  // false

  private:
    TamselBusiSDK() = default;
    static inline IBusiSdkWrapper* _override = nullptr;
};

}  // namespace bb
