/*
 * Runs a single card in an endless loop: fill it, park it, slide it in, hold it, fade it out and
 * pause. Show starts the routine and Hide stops it. UpdateInfo fills the card and also draws the
 * pause that ends the same lap. Each lap calls ResetNode because the previous one left the card at
 * the end of its slide with alpha 0.
 */
#include "ui/widgets/ui_bullet_pop_screen.h"

#include "economy/vendor/vendor.h"
#include "platform/random/random.h"
#include "platform/text/format/format.h"
#include "platform/tween/node_tweens.h"
#include "platform/tween/tween.h"
#include "ui/widgets/ui_bullet_head.h"

namespace bb {

void UIBulletPopScreen::OnCreateOver() {
    ViewBase::OnCreateOver();
    _root = FindUI<Node*>("root");
    _toast = FindUI<Node*>("toast");
    _userHead = FindUI<Image*>("user_head");
    _txtUserName = FindUI<Text*>("txt_user_name");
    _txtMoney = FindUI<Text*>("txt_money");
    _txtInfo = FindUI<Text*>("txt_info");
    _txtDate = FindUI<Text*>("txt_date");
    _bulletHead = FindUI<UIBulletHead*>("bullet_head");
    if (!_bulletHead) {
        // The picker is made here, with the pictures the part supplies as hidden images.
        UIBulletHead::SpriteList pictures;
        if (Node* headers = FindUI<Node*>("headers")) {
            for (const auto& child : headers->Children()) {
                if (Image* image = child->GetComponent<Image>(); image && image->GetSprite())
                    pictures.push_back(image->GetSprite());
            }
        }
        // The picker sits on the avatar's own node, so its Prepare finds the Image there without a
        // call to SetHeadIcon.
        if (Image* head = _userHead.Get())
            _bulletHead = head->GetNode()->AddComponent<UIBulletHead>(std::move(pictures));
    }
    if (Node* toast = _toast.Get()) {
        CanvasGroup* group = toast->GetComponent<CanvasGroup>();
        _toastGroup = group ? group : toast->AddComponent<CanvasGroup>();
        // Nothing to show before the first entry.
        toast->SetActive(false);
    }
    _intervalRange = {10, 20};
}

void UIBulletPopScreen::Show() {
    // A routine stopped with its part (deactivated) may be started again.
    if (_onShowing && _routine.IsRunning())
        return;
    _onShowing = true;
    // The part must be active before the routine starts, because deactivating it stops its
    // routines.
    if (!Active())
        SetActive(true);
    _routine = StartRoutine(CardRoutine());
}

void UIBulletPopScreen::Hide() {
    // ResetNode ends running tweens but sets alpha back to 1, so it takes the deactivation after
    // it to put the card out of sight.
    ResetNode();
    if (Node* toast = _toast.Get())
        toast->SetActive(false);
    _onShowing = false;
    _routine.Stop();
}

void UIBulletPopScreen::ResetNode() {
    Node* toast = _toast.Get();
    if (!toast)
        return;
    // A slide or fade still running would carry the card away from its start.
    KillTweensOf(toast);
    if (CanvasGroup* group = _toastGroup.Get()) {
        KillTweensOf(group);
        group->SetAlpha(1);
    }
    toast->SetAnchoredPosition({0, kParkedY});
}

Routine UIBulletPopScreen::CardRoutine() {
    // The routine lives on this widget's part and stops with it, so `this` stays valid.
    _onShowing = true;
    ResetNode();
    // The first wait is the lower bound itself, 10 s, not a random draw.
    co_await WaitSeconds(_intervalRange.first);
    while (true) {
        if (!_onShowing) {
            co_await WaitSeconds(0.1);
            co_return;
        }
        UpdateInfo();
        ResetNode();
        if (Node* toast = _toast.Get()) {
            toast->SetActive(true);
            // Read after ResetNode, so x and z keep their parked values and only y changes.
            Vec3 end = toast->LocalPosition();
            end.y = 0;
            LocalMove(toast, end, kSlideSeconds);
        }
        // Counted from the start of the slide: 0.5 s moving plus 2 s at rest, so the fade begins
        // after 2.5 s.
        co_await WaitSeconds(kSlideSeconds + _duration);
        if (CanvasGroup* group = _toastGroup.Get())
            Fade(group, 0, kFadeSeconds);
        // The fade runs inside this pause. If 12 s was drawn, the card is gone after 0.5 s and
        // stays away for the other 11.5 s, which makes the whole lap 14.5 s.
        co_await WaitSeconds(_interval);
    }
}

void UIBulletPopScreen::UpdateInfo() {
    const std::string name = GetRandName();
    // Drawn once and used in both the amount and the sentence, so the two texts agree.
    const std::string value = GetRandValue();
    const DateTime today = Vendor::Instance().ServerTimeDate();
    _interval = random::Range(_intervalRange.first, _intervalRange.second);
    if (Text* text = _txtUserName.Get())
        text->SetText(name);
    if (Text* text = _txtMoney.Get())
        text->SetText(value + "元");
    if (Text* text = _txtInfo.Get())
        text->SetText("提现了" + value + "元，微信打款已到账");
    if (Text* text = _txtDate.Get())
        text->SetText(DateLine(today.year, today.month, today.day));
    if (UIBulletHead* head = _bulletHead.Get())
        head->Init();
}

std::string UIBulletPopScreen::GetRandName() {
    return "用户1***" + FormatInt(random::Range(1001, 9999));
}

// The bounds are inclusive: rolls 0-2 give three chances in a hundred, 3-5 another three, 6-60
// fifty-five, and 61-99 the remaining thirty-nine.
std::string UIBulletPopScreen::ValueForRoll(int roll) {
    if (roll <= 2)
        return "2000";
    if (roll <= 5)
        return "1000";
    if (roll <= 60)
        return "500";
    return "300";
}

std::string UIBulletPopScreen::GetRandValue() {
    return ValueForRoll(random::Range(0, 100));
}

std::string UIBulletPopScreen::DateLine(int year, int month, int day) {
    return FormatInt(year) + "年" + FormatInt(month) + "月" + FormatInt(day) + "日";
}

}  // namespace bb
