/*
 * Shows how close the player is to a withdrawal or an extra draw, with texts, a bar and a bobbing
 * hint. UpdateInfo lets the vendor's switch choose between the success count and the score; the
 * chosen update sets _isFull, and the hint follows it. _isFull also carries over to the next call,
 * where it decides whether the bar jumps or glides. The button ignores it and asks the vendor
 * afresh.
 */
#include "ui/widgets/ui_lucky_draw_progress.h"

#include <algorithm>
#include <cmath>

#include "economy/vendor/vendor.h"
#include "platform/log/log.h"
#include "platform/text/format/format.h"
#include "platform/tween/node_tweens.h"

namespace bb {

namespace {

// One opener shared by all instances, built on first use and empty until SetLuckyDrawOpener fills
// it.
UILuckyDrawProgress::LuckyDrawOpener& Opener() {
    static UILuckyDrawProgress::LuckyDrawOpener opener;
    return opener;
}

// A goal of 0 gives infinity or NaN here, which SetProgressBar turns into an empty bar.
float Ratio(int count, int goal) {
    return static_cast<float>(count) / static_cast<float>(goal);
}

}  // namespace

void UILuckyDrawProgress::SetLuckyDrawOpener(LuckyDrawOpener opener) {
    Opener() = std::move(opener);
}

void UILuckyDrawProgress::OnCreateOver() {
    ViewBase::OnCreateOver();
    _root = FindUI<Node*>("root");
    _progressBar = FindUI<Image*>("progress_bar");
    _btnWithdraw = FindUI<Button*>("btn_withdraw");
    _txtProgress = FindUI<Text*>("txt_progress");
    _txtInfo = FindUI<Text*>("txt_info");
    _hint = FindUI<Node*>("hint");
    if (Node* hint = _hint.Get()) {
        // Saved before any bobbing moves the hint, since SetHint restarts from this position.
        _hintStartPos = hint->LocalPosition();
        hint->SetActive(false);
    }
}

void UILuckyDrawProgress::Init() {
    AddButton(_btnWithdraw.Get(), [this] { OnClickWithdraw(); });
}

void UILuckyDrawProgress::UpdateInfo() {
    if (Vendor::Instance().IsOpenWithdrawTip()) {
        UpdateProgressWithSCCCount();
    } else {
        UpdateProgressWithScore();
    }
    // Must follow the update, which sets _isFull.
    SetHint(_isFull);
}

void UILuckyDrawProgress::SetTexts(const std::string& progress, const std::string& info) {
    if (Text* text = _txtProgress.Get())
        text->SetText(progress);
    if (Text* text = _txtInfo.Get())
        text->SetText(info);
}

void UILuckyDrawProgress::UpdateProgressWithSCCCount() {
    Vendor& vendor = Vendor::Instance();
    const int succ = vendor.SUCCCount();
    const int limit = vendor.Withdraw3Limit();
    if (succ >= limit) {
        // Reaching the limit is not enough: without an available withdrawal the score takes over.
        // _isFull is false by then, so the score update can't return early and does repaint.
        _isFull = vendor.HasWithdraw3();
        if (!_isFull) {
            UpdateProgressWithScore();
            return;
        }
        SetTexts("可提现", "目标达成，可立即提现<color=#FFFF00>" + vendor.FirstWithdrawPrice() +
                               "</color>元");
        SetProgressBar(1, true);
        return;
    }
    // Read before it is cleared, so a bar leaving the full state jumps to its new value instead of
    // gliding down. With succ 3 and limit 10 the text reads 3/10, 7 remain and the bar goes to
    // 0.3.
    const bool wasFull = _isFull;
    _isFull = false;
    SetTexts(FormatInt(succ) + "/" + FormatInt(limit),
             "再过 <color=#FFFF00>" + FormatInt(limit - succ) +
                 "</color> 关，即可提现 <color=#FFFF00>" + vendor.FirstWithdrawPrice() +
                 "</color> 元");
    SetProgressBar(Ratio(succ, limit), wasFull);
}

void UILuckyDrawProgress::UpdateProgressWithScore() {
    Vendor& vendor = Vendor::Instance();
    const int score = vendor.GetScore();
    const int next = vendor.GetNextDrawScore();
    const bool has = vendor.HasLuckyDraw();
    // A display that is already full keeps its texts and bar.
    if (has && _isFull)
        return;
    const bool wasFull = _isFull;
    _isFull = has;
    if (_isFull) {
        SetTexts("可抽奖", "获得额外抽奖，立即<color=#FFFF00>提现</color>");
        SetProgressBar(1, true);
        return;
    }
    SetTexts(FormatInt(score) + "/" + FormatInt(next),
             "再过<color=#FB7E3D> " + FormatInt(next - score) +
                 " </color>关, 即可获得额外<color=#FFFF00>提现</color>机会");
    SetProgressBar(Ratio(score, next), wasFull);
}

void UILuckyDrawProgress::SetProgressBar(float value, bool immediately) {
    Image* bar = _progressBar.Get();
    if (!bar)
        return;
    value = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    // An earlier glide still running would go on writing the fill over the new value.
    KillTweensOf(bar);
    if (immediately) {
        bar->SetFillAmount(value);
    } else {
        Fill(bar, value, kBarGlideSeconds);
    }
}

bool UILuckyDrawProgress::IsHintShown() const {
    Node* hint = _hint.Get();
    return hint && hint->ActiveSelf();
}

void UILuckyDrawProgress::SetHint(bool active) {
    Node* hint = _hint.Get();
    if (!hint)
        return;
    if (!active) {
        KillTweensOf(hint);
        hint->SetActive(false);
        return;
    }
    // Repeated updates while full must not restart the bobbing or add a second endless tween.
    if (hint->ActiveSelf())
        return;
    hint->SetActive(true);
    // The last bobbing may have been cut off at any height.
    hint->SetLocalPosition(_hintStartPos);
    Vec3 top = _hintStartPos;
    top.y += kHintRise;
    // Loops without end, up and back, until SetHint(false) kills it.
    LocalMove(hint, top, kHintHalfCycleSeconds).SetLoops(-1, LoopType::Yoyo);
}

void UILuckyDrawProgress::OnClickWithdraw() {
    Vendor& vendor = Vendor::Instance();
    // The draw needs both the flower feature and a waiting draw; otherwise the click goes to the
    // withdraw page.
    if (!vendor.IsFlowerEnabled() || !vendor.HasLuckyDraw()) {
        vendor.OpenWithdraw();
        return;
    }
    const std::string data = vendor.GetLuckyData();
    if (const LuckyDrawOpener& open = Opener()) {
        open(data);
        return;
    }
    log::Info("<color=orange>--- Lucky draw pending ({}): no wheel yet, opening withdraw</color>",
              data);
    vendor.OpenWithdraw();
}

}  // namespace bb
