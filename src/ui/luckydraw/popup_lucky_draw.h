#pragma once
// The lucky draw: a prize wheel under a fixed pointer that counts down to the pending draw's
// deadline (against server time), asks the SDK for the draw when the player presses play,
// spins two and a half turns plus 22.5 degrees when the answer comes and hands the amount to
// the result popup. The wheel always stops at the same angle: the amount comes only from the
// SDK's answer, never from the segment under the pointer.
//
//   PopupLuckyDraw    btn_play: a draw request; each press while no answer has come sends it
//                     again, so a lost answer can be retried. board: the wheel; txt_time: the
//                     time left ("mm:ss", hours in front from one hour on). At the deadline the
//                     button greys out and the popup closes a second later; the back key
//                     closes it at once and the draw stays pending. An answer that finds the
//                     wheel gone (deadline, back key) still shows its result.
//   PopupLuckyResult  txt_num: "+" amount "<size=100>元</size>", or the failure text for a draw
//                     that failed; btn_go and btn_close close.
#include <memory>
#include <optional>
#include <string>

#include "framework/core/component_ref.h"
#include "framework/ui/window_base.h"
#include "platform/loop/routine.h"
#include "platform/money/money.h"
#include "platform/scene/button.h"
#include "platform/scene/canvas_group.h"
#include "platform/scene/node.h"
#include "platform/scene/text.h"
#include "platform/text/format/date_time.h"

namespace bb {

class PopupLuckyDraw : public PopupBase {
  public:
    static constexpr float kSpinDegrees = 922.5f;  // from the rest position, beyond full turns
    static constexpr float kSpinSeconds = 2.0f;
    static constexpr float kResultDelaySeconds = 0.5f;
    static constexpr float kCountdownStepSeconds = 1.0f;
    // The rim's two sets of bulbs light in turn, each for this long.
    static constexpr float kLightsBlinkSeconds = 0.4f;
    // The deadline before any is set: long passed.
    static constexpr DateTime kZeroDate{1, 1, 1};

    // The time left as the wheel shows it: "mm:ss" under an hour, "h:mm:ss" (whole hours,
    // days included) from one hour on.
    static std::string CountdownText(double secondsLeft);

    void OnCreateOver() override;
    void Init() override;
    // Starts the rim lights.
    void OnOpen() override;
    // `data`: the pending draw's deadline as decimal Unix milliseconds. A text that is no
    // integer leaves the zero date, so the countdown finds the deadline passed at once.
    void InitWithData(const std::string& data);
    void OnClickPlay();
    // The back key: closes the wheel, the draw stays pending.
    bool HandleBackKey() override;
    void StartCountdown();
    void StopCountdown();
    void StartRolling();
    void ShowLuckyResult();

    const DateTime& LuckDate() const { return _luckDate; }
    bool IsRolling() const { return _onRolling; }
    bool IsDrawRequested() const { return _drawRequested; }

  protected:
    Routine Countdown(DateTime date);
    void SetPlayEnabled(bool enabled);
    void CloseOnce();

    ComponentRef<Button> _btnPlay;
    NodeRef _board;
    ComponentRef<Text> _txtTime;
    ComponentRef<CanvasGroup> _lightsA;
    ComponentRef<CanvasGroup> _lightsB;

    std::optional<money::Fen> _resultValue;
    DateTime _luckDate = kZeroDate;
    RoutineHandle _countdown;
    bool _onRolling = false;
    bool _drawRequested = false;  // a request was sent
    bool _closing = false;
};

class PopupLuckyResult : public PopupBase {
  public:
    static constexpr const char* kFailedText = "抽奖失败";
    // The card's other words for a failed draw.
    static constexpr const char* kFailedTitle = "很遗憾";
    static constexpr const char* kFailedTip = "本次抽奖未能完成，余额未变动";
    static constexpr const char* kFailedButton = "知道了";
    // The amount won, or the failure text for none.
    static std::string AmountText(std::optional<money::Fen> value);

    void OnCreateOver() override;
    void Init() override;
    void OnOpen() override;
    void InitWithData(std::optional<money::Fen> value);
    // btn_go and btn_close.
    void OnCloseButton();

  protected:
    ComponentRef<Button> _btnGo;
    ComponentRef<Button> _btnClose;
    ComponentRef<Text> _txtNum;
    NodeRef _rays;
    bool _closing = false;
};

// Registers both popups with the popup registry and installs the wheel as the lucky draw
// progress widget's opener; idempotent.
void InstallLuckyDrawPopups();

// Opens the wheel with the pending draw's data; null when the view cannot be made.
std::shared_ptr<PopupLuckyDraw> OpenPopupLuckyDraw(const std::string& luckyData);
// Opens the result with the amount won; null when the view cannot be made.
std::shared_ptr<PopupLuckyResult> OpenPopupLuckyResult(std::optional<money::Fen> value);

}  // namespace bb
