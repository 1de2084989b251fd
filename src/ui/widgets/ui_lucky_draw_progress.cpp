#include "ui/widgets/ui_lucky_draw_progress.h"

#include <algorithm>

#include "economy/vendor/vendor.h"
#include "platform/text/format/format.h"

namespace bb {

void UILuckyDrawProgress::OnCreateOver() {
    ViewBase::OnCreateOver();
    _root = FindUI<Node*>("root");
    _bar = FindUI<Image*>("bar");
    _txtProgress = FindUI<Text*>("txt_progress");
}

void UILuckyDrawProgress::UpdateInfo() {
    const Vendor& vendor = Vendor::Instance();
    const int score = vendor.GetScore();
    const int next = vendor.GetNextDrawScore();
    if (Image* bar = _bar.Get()) {
        bar->SetFillAmount(next > 0 ? std::clamp(static_cast<float>(score) / next, 0.0f, 1.0f)
                                    : 0.0f);
    }
    if (Text* text = _txtProgress.Get())
        text->SetText(FormatInt(score) + "/" + FormatInt(next));
}

}  // namespace bb
