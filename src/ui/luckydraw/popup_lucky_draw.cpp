/*
 * Runs the prize wheel and the result card that follows it. The deadline starts a countdown; a
 * press on play sends the draw through Vendor, and its answer stops the countdown, spins the board
 * and, after a short delay, opens the card and closes the wheel. `_onRolling` holds off presses
 * and the back key during the spin, and `_closing` lets each popup close only once. Callbacks that
 * may outlive a popup hold it weakly. InstallLuckyDrawPopups registers the factories that opening
 * by address relies on.
 */
#include "ui/luckydraw/popup_lucky_draw.h"

#include <cmath>

#include "economy/vendor/vendor.h"
#include "framework/ui/g_address.h"
#include "framework/ui/ui_man.h"
#include "platform/log/log.h"
#include "platform/scene/graphic.h"
#include "platform/text/format/format.h"
#include "platform/tween/node_tweens.h"
#include "sdk/core/tamsel_sdk.h"
#include "ui/main/popup_registry/popup_registry.h"
#include "ui/widgets/ui_lucky_draw_progress.h"

namespace bb {
namespace {

// The play button's tint once the deadline has passed.
constexpr Color kGreyedTint{0.55f, 0.55f, 0.55f, 1.0f};
// One turn of the result's light rays.
constexpr float kRaysTurnSeconds = 9.0f;

// The cast is unchecked: T must be the class whose factory is registered under `address`. A null
// popup stays null.
template <class T>
std::shared_ptr<T> Open(const char* address) {
    return std::static_pointer_cast<T>(PopupRegistry::Open(address));
}

}  // namespace

// ---- PopupLuckyDraw

std::string PopupLuckyDraw::CountdownText(double secondsLeft) {
    if (!std::isfinite(secondsLeft))
        secondsLeft = 0;
    // The sign is dropped, so -5 reads as five seconds.
    secondsLeft = std::fabs(secondsLeft);
    if (secondsLeft < 3600)
        return FormatSpanMmSs(secondsLeft);
    // 3725 seconds give 1 hour and a rest of 125, shown as "1:02:05". Hours are not folded into
    // days: 90000 seconds start with "25:".
    const auto hours = static_cast<std::int64_t>(std::floor(secondsLeft / 3600));
    return FormatInt(hours) + ":" + FormatSpanMmSs(secondsLeft - static_cast<double>(hours) * 3600);
}

void PopupLuckyDraw::OnCreateOver() {
    PopupBase::OnCreateOver();
    _btnPlay = FindUI<Button*>("btn_play");
    _board = FindUI<Node*>("board");
    _txtTime = FindUI<Text*>("txt_time");
    _lightsA = FindUI<CanvasGroup*>("lights_a");
    _lightsB = FindUI<CanvasGroup*>("lights_b");
}

void PopupLuckyDraw::Init() {
    PopupBase::Init();
    std::weak_ptr<UIElementBase> self = weak_from_this();
    // The button's handler does not keep the popup alive, and does nothing once it is gone.
    AddButton(_btnPlay.Get(), [self] {
        if (auto alive = self.lock())
            static_cast<PopupLuckyDraw*>(alive.get())->OnClickPlay();
    });
}

void PopupLuckyDraw::OnOpen() {
    PopupBase::OnOpen();
    // One set fades out while the other fades in, back and forth: the rim's lights chase.
    if (CanvasGroup* lights = _lightsA.Get()) {
        lights->SetAlpha(1);
        // Both sets share one duration and a linear ease, so their alphas add up to 1 throughout.
        // The loops have no end of their own; CloseOnce kills them.
        Fade(lights, 0, kLightsBlinkSeconds).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    }
    if (CanvasGroup* lights = _lightsB.Get()) {
        lights->SetAlpha(0);
        Fade(lights, 1, kLightsBlinkSeconds).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    }
}

void PopupLuckyDraw::InitWithData(const std::string& data) {
    log::Info("---获取抽奖数据: " + data);
    // Enabled before the countdown starts, so that a deadline already passed can still grey the
    // button out.
    SetPlayEnabled(true);
    _onRolling = false;
    if (const auto stamp = ParseInt64(data)) {
        _luckDate = TamselSDK::TimeStampToDate(*stamp);
    } else {
        log::Warning("<color=orange>--- Lucky draw deadline '{}' is no time stamp</color>", data);
    }
    StartCountdown();
}

void PopupLuckyDraw::StartCountdown() {
    // Only one countdown may run, or an earlier one could close the popup at its old deadline.
    StopCountdown();
    _countdown = StartRoutine(Countdown(_luckDate));
}

void PopupLuckyDraw::StopCountdown() {
    _countdown.Stop();
}

Routine PopupLuckyDraw::Countdown(DateTime date) {
    // The routine lives on this popup's part and stops with it, so `this` stays valid.
    while (true) {
        // The server time is read anew at each step, so inexact waits do not add up. A deadline
        // equal to now counts as passed.
        const DateTime now = Vendor::Instance().ServerTimeDate();
        if (date.ToEpochMilliseconds() <= now.ToEpochMilliseconds())
            break;
        if (Text* text = _txtTime.Get())
            text->SetText(CountdownText(DateTime::SecondsBetween(date, now)));
        co_await WaitSeconds(kCountdownStepSeconds);
    }
    SetPlayEnabled(false);
    // An answer that arrives during this second still gets its spin: it stops this routine before
    // the close below.
    co_await WaitSeconds(kCountdownStepSeconds);
    CloseOnce();
}

void PopupLuckyDraw::SetPlayEnabled(bool enabled) {
    Button* button = _btnPlay.Get();
    if (!button)
        return;
    button->SetInteractable(enabled);
    if (Image* image = button->GetNode()->GetComponent<Image>())
        image->SetColor(enabled ? Color::White() : kGreyedTint);
}

void PopupLuckyDraw::OnClickPlay() {
    if (_onRolling || _closing)
        return;
    // Sent again on every press until an answer comes: the SDK answers one draw once, so a
    // repeated request cannot draw twice, and a lost answer is not the end of the draw.
    _drawRequested = true;
    PlayButtonSound();
    std::weak_ptr<UIElementBase> self = weak_from_this();
    Vendor::Instance().LuckyDraw([self](std::optional<money::Fen> res) {
        auto alive = std::static_pointer_cast<PopupLuckyDraw>(self.lock());
        if (!alive || alive->_closing) {
            // The wheel closed (its deadline, the back key): the answer still counts.
            log::Info("--- lucky draw answered after the wheel closed");
            OpenPopupLuckyResult(res);
            return;
        }
        // Repeated presses can bring more than one answer. The first one starts the spin; later
        // ones must not change the result or restart it.
        if (alive->_onRolling)
            return;
        alive->_resultValue = res;
        // Stopped before the spin, since a deadline reached halfway would close the wheel. An
        // empty answer, a failed draw, spins just the same and is told apart only on the result
        // card.
        alive->StopCountdown();
        alive->StartRolling();
    });
}

bool PopupLuckyDraw::HandleBackKey() {
    // Mid-spin the result is on its way; leaving then would hide it.
    if (_onRolling)
        return true;
    CloseOnce();
    return true;
}

void PopupLuckyDraw::StartRolling() {
    _onRolling = true;
    Node* board = _board.Get();
    // Without a board there is nothing to turn, so the result shows at once instead of being lost.
    if (!board) {
        ShowLuckyResult();
        return;
    }
    std::weak_ptr<UIElementBase> self = weak_from_this();
    // The card follows 2.5 seconds after the answer: 2 for the spin and 0.5 of delay. The popup
    // may go during either wait, so each callback locks the weak pointer again.
    RotateBeyond360(board, {0, 0, kSpinDegrees}, kSpinSeconds)
        .SetEase(Ease::OutQuad)
        .OnComplete([self] {
            auto alive = std::static_pointer_cast<PopupLuckyDraw>(self.lock());
            if (!alive)
                return;
            alive->Delay(kResultDelaySeconds, [self] {
                if (auto wheel = std::static_pointer_cast<PopupLuckyDraw>(self.lock()))
                    wheel->ShowLuckyResult();
            });
        });
}

void PopupLuckyDraw::ShowLuckyResult() {
    if (_closing)
        return;
    // Opens the card while the wheel is still there; `_resultValue` was set by the answer before
    // the spin began.
    OpenPopupLuckyResult(_resultValue);
    CloseOnce();
}

// The one way the wheel closes itself, shared by the deadline, the back key and the end of the
// spin. Countdown calls it from inside the routine that is stopped here, and does nothing after
// the call.
void PopupLuckyDraw::CloseOnce() {
    if (_closing)
        return;
    _closing = true;
    StopCountdown();
    for (const auto& lights : {_lightsA, _lightsB}) {
        if (CanvasGroup* group = lights.Get())
            KillTweensOf(group);
    }
    Close();
}

// ---- PopupLuckyResult

std::string PopupLuckyResult::AmountText(std::optional<money::Fen> value) {
    // Only a missing value means failure; an amount of 0 is still shown as a win.
    if (!value)
        return kFailedText;
    return "+" + money::FormatFen(*value) + "<size=100>元</size>";
}

void PopupLuckyResult::OnCreateOver() {
    PopupBase::OnCreateOver();
    _btnGo = FindUI<Button*>("btn_go");
    _btnClose = FindUI<Button*>("btn_close");
    _txtNum = FindUI<Text*>("txt_num");
    _rays = FindUI<Node*>("rays");
}

void PopupLuckyResult::Init() {
    PopupBase::Init();
    std::weak_ptr<UIElementBase> self = weak_from_this();
    const auto close = [self] {
        if (auto alive = self.lock())
            static_cast<PopupLuckyResult*>(alive.get())->OnCloseButton();
    };
    AddButton(_btnGo.Get(), close);
    AddButton(_btnClose.Get(), close);
}

void PopupLuckyResult::OnOpen() {
    PopupBase::OnOpen();
    PlaySound(SFXPath::GetPath("fx_excellent"));
    // The light rays behind the amount turn slowly while the popup shows.
    if (Node* rays = _rays.Get()) {
        // A full turn ends where it began, so restarting the loop shows no jump. It runs until
        // OnCloseButton kills it.
        RotateBeyond360(rays, {0, 0, -360}, kRaysTurnSeconds)
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Restart);
    }
}

void PopupLuckyResult::InitWithData(std::optional<money::Fen> value) {
    if (Text* text = _txtNum.Get())
        text->SetText(AmountText(value));
    // A win keeps the title, tip and button label the view came with.
    if (value)
        return;
    // A failed draw must not read as a win that was credited.
    Node* root = GetNode();
    // A missing root, node or Text component skips that label and leaves the others to be set.
    const auto setText = [root](const char* path, const char* text) {
        Node* node = root ? root->Find(path) : nullptr;
        if (Text* label = node ? node->GetComponent<Text>() : nullptr)
            label->SetText(text);
    };
    setText("root/ribbon/txt_title", kFailedTitle);
    setText("root/txt_tip", kFailedTip);
    setText("root/btn_go/txt_label", kFailedButton);
}

void PopupLuckyResult::OnCloseButton() {
    if (_closing)
        return;
    // Set before anything else, so a second press on either button neither plays the sound again
    // nor closes twice.
    _closing = true;
    PlayButtonSound();
    if (Node* rays = _rays.Get())
        KillTweensOf(rays);
    Close();
}

// ---- opening

void InstallLuckyDrawPopups() {
    PopupRegistry::Register(G::Address::PopupLuckyDraw,
                            [] { return std::make_shared<PopupLuckyDraw>(); });
    PopupRegistry::Register(G::Address::PopupLuckyResult,
                            [] { return std::make_shared<PopupLuckyResult>(); });
    UILuckyDrawProgress::SetLuckyDrawOpener([](const std::string& luckyData) {
        // A wheel that cannot be shown still leads somewhere: the SDK's withdraw page.
        if (!OpenPopupLuckyDraw(luckyData))
            Vendor::Instance().OpenWithdraw();
    });
}

std::shared_ptr<PopupLuckyDraw> OpenPopupLuckyDraw(const std::string& luckyData) {
    auto popup = Open<PopupLuckyDraw>(G::Address::PopupLuckyDraw);
    if (popup)
        popup->InitWithData(luckyData);
    return popup;
}

// Needs no wheel: a draw answered after the wheel has closed comes straight here.
std::shared_ptr<PopupLuckyResult> OpenPopupLuckyResult(std::optional<money::Fen> value) {
    auto popup = Open<PopupLuckyResult>(G::Address::PopupLuckyResult);
    if (popup)
        popup->InitWithData(value);
    return popup;
}

}  // namespace bb
