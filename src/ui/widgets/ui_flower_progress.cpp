/*
 * Shows a growth ratio on one of two bars and as a percentage; OnCreateOver finds the parts, and
 * Init feeds the user's stored value to SetProgress.
 */
#include "ui/widgets/ui_flower_progress.h"

#include <algorithm>
#include <cmath>

#include "platform/text/format/format.h"
#include "player/user_man.h"

namespace bb {

void UIFlowerProgress::OnCreateOver() {
    ViewBase::OnCreateOver();
    _root = FindUI<Node*>("root");
    _bar1G = FindUI<Node*>("bar_1_g");
    _bar1 = FindUI<Image*>("bar_1");
    _bar2G = FindUI<Node*>("bar_2_g");
    _bar2 = FindUI<Image*>("bar_2");
    _txtProgress = FindUI<Text*>("txt_progress");
}

void UIFlowerProgress::Init() {
    SetProgress(UserMan::Instance().UserFlower());
}

void UIFlowerProgress::SetProgress(float progress) {
    // NaN is caught first because std::clamp would pass it through.
    progress = std::isnan(progress) ? 0.0f : std::clamp(progress, 0.0f, 1.0f);
    // Exactly 0.5 already takes the second look: bar_2 is filled to 0.5 and the text reads 50%.
    const bool firstLook = progress < kSecondLookFrom;
    if (Node* g = _bar1G.Get())
        g->SetActive(firstLook);
    if (Node* g = _bar2G.Get())
        g->SetActive(!firstLook);
    if (Image* bar = firstLook ? _bar1.Get() : _bar2.Get())
        bar->SetFillAmount(progress);
    if (Text* text = _txtProgress.Get())
        text->SetText(FormatInt(CeilToInt(progress, 100.0f)) + "%");
}

}  // namespace bb
