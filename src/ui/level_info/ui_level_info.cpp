/*
 * Plays the level-start banner as one tween sequence: x runs from 900 to 0 in 0.3 s, rests for 1 s
 * and goes on to -900 in 0.3 s, so the callback comes about 1.6 s after OpenWithData. OnCreateOver
 * has to find the parts before Init can park the root. The tip is worked out anew from Vendor at
 * each opening, and missing parts are skipped.
 */
#include "ui/level_info/ui_level_info.h"

#include <fmt/format.h>

#include "economy/vendor/vendor.h"
#include "framework/services/sound_man.h"
#include "platform/tween/node_tweens.h"

namespace bb {

void UILevelInfo::OnCreateOver() {
    ViewBase::OnCreateOver();
    _root = FindUI<Node*>("root");
    _txtTitleLevel = FindUI<Text*>("txt_title_level");
    _txtTitleGoal = FindUI<Text*>("txt_title_goal");
    _tips = FindUI<Node*>("tips");
    _txtTips = FindUI<Text*>("txt_tips");
}

void UILevelInfo::Init() {
    // Parked off screen until the first level starts.
    if (Node* root = _root.Get()) {
        Vec3 p = root->LocalPosition();
        root->SetLocalPosition({INFO_OFFSET, p.y, p.z});
        root->SetActive(false);
    }
}

std::string UILevelInfo::TipText(int levelsLeft, const std::string& price) {
    if (levelsLeft <= 0)
        return {};
    return fmt::format("再过 <color=#FB7E3D>{}</color> 关，可提现 <color=#FB7E3D>{}</color> 元",
                       levelsLeft, price);
}

void UILevelInfo::UpdateTip() {
    const Vendor& vendor = Vendor::Instance();
    // With a limit of 10 and a count of 7 the tip says 3; once the count reaches the limit the tip
    // is hidden.
    const int left = vendor.Withdraw3Limit() - vendor.SUCCCount();
    const bool shown = vendor.IsOpenWithdrawTip() && left > 0;
    if (Node* tips = _tips.Get())
        tips->SetActive(shown);
    if (shown) {
        if (Text* text = _txtTips.Get())
            text->SetText(TipText(left, vendor.FirstWithdrawPrice()));
    }
}

void UILevelInfo::OpenWithData(int level, int goal, std::function<void()> callback) {
    if (Text* text = _txtTitleLevel.Get())
        text->SetText(fmt::format("第{}关", level));
    if (Text* text = _txtTitleGoal.Get())
        text->SetText(fmt::format("目标：{}", goal));
    // Must precede the new sequence, or the old one's completion would hide the root in the middle
    // of the new slide.
    _sequence.Kill();

    Node* root = _root.Get();
    UpdateTip();
    SoundMan& sound = SoundMan::Instance();
    sound.Play(sound.SFX.StartFX, 0, 1);
    if (!root) {
        // A part without its banner still lets the level begin.
        if (callback)
            callback();
        return;
    }
    root->SetActive(true);
    const Vec3 p = root->LocalPosition();
    // The previous run ended at -900, so the start position is set again each time.
    root->SetLocalPosition({INFO_OFFSET, p.y, p.z});
    // The node may be gone by the time the sequence completes, so it is looked up again through
    // the reference.
    NodeRef rootRef(root);
    _sequence = NewSequence();
    _sequence.Append(LocalMove(root, {0, p.y, p.z}, kMoveSeconds))
        .AppendInterval(kHoldSeconds)
        .Append(LocalMove(root, {-INFO_OFFSET, p.y, p.z}, kMoveSeconds))
        .OnComplete([rootRef, callback = std::move(callback)] {
            if (Node* r = rootRef.Get())
                r->SetActive(false);
            if (callback)
                callback();
        });
}

}  // namespace bb
