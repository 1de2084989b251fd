/*
 * Shows the user's money, counts up to a higher amount, floats the gain as its own text and can
 * pop the figure on a raised drawing layer. Init asks the vendor for the amount, and the answer
 * goes through UpdateUserMoney, which compares it with the last reported value for the gain and
 * with the value on screen for the count. Those two differ while a count is running. Count, gain
 * and pop each have their own tween handle, killed before a new one starts and in Dispose.
 */
#include "ui/widgets/ui_user_money_info.h"

#include <cmath>
#include <memory>

#include "economy/vendor/vendor.h"
#include "platform/text/format/format.h"
#include "platform/tween/node_tweens.h"

namespace bb {

void UIUserMoneyInfo::OnCreateOver() {
    ViewBase::OnCreateOver();
    _root = FindUI<Node*>("root");
    _txtMoney = FindUI<Text*>("txt_money");
    _btnWithdraw = FindUI<Button*>("btn_withdraw");
    _icon = FindUI<Image*>("icon");
    _canvasMoney = FindUI<Node*>("canvas_money");
    _txtGain = FindUI<Text*>("txt_gain");
    // The authored position is kept as the start of each rise, since the animation moves the node
    // away from it.
    if (Text* gain = _txtGain.Get()) {
        _gainHome = gain->GetNode()->LocalPosition();
        gain->GetNode()->SetActive(false);
    }
    if (Node* canvas = _canvasMoney.Get()) {
        DrawingLayer* layer = canvas->GetComponent<DrawingLayer>();
        // The layer is added when the template has none, and its sorting is read before RaiseLayer
        // first changes it, so RaiseLayer(false) can put it back.
        if (!layer)
            layer = canvas->AddComponent<DrawingLayer>();
        _layer = layer;
        _normalOverride = layer->OverrideSorting();
        _normalOrder = layer->SortingOrder();
    }
}

void UIUserMoneyInfo::Init() {
    AddButton(_btnWithdraw.Get(), [] { Vendor::Instance().OpenWithdraw(); });
    RaiseLayer(false);
    std::weak_ptr<UIElementBase> weak = weak_from_this();
    Vendor::Instance().GetUserMoney([weak](money::Fen value) {
        if (auto self = std::static_pointer_cast<UIUserMoneyInfo>(weak.lock()))
            self->UpdateUserMoney(value);
    });
}

void UIUserMoneyInfo::Dispose() {
    _countUp.Kill();
    _scaleSeq.Kill();
    _gainShow.Kill();
    ViewBase::Dispose();
}

Vec3 UIUserMoneyInfo::IconPos() const {
    if (Image* icon = _icon.Get())
        return icon->GetNode()->WorldPosition();
    return {};
}

void UIUserMoneyInfo::SetMoneyText(money::Fen value) {
    _shownValue = value;
    if (Text* text = _txtMoney.Get())
        text->SetText(money::FormatFen(value) + "元");
}

std::string UIUserMoneyInfo::GainText(money::Fen amount) {
    return "+" + money::FormatFen(amount) + "元";
}

void UIUserMoneyInfo::ShowGain(money::Fen amount) {
    Text* text = _txtGain.Get();
    Node* node = text ? text->GetNode() : nullptr;
    CanvasGroup* group = node ? node->GetComponent<CanvasGroup>() : nullptr;
    if (!node || !group)
        return;
    // A credit that comes while the last one still rises takes its place.
    _gainShow.Kill();
    text->SetText(GainText(amount));
    node->SetLocalPosition(_gainHome);
    group->SetAlpha(0);
    node->SetActive(true);
    Vec3 top = _gainHome;
    top.y += kGainRise;
    NodeRef ref(node);
    _gainShow = NewSequence();
    // The fade-out is inserted at a fixed time from the start, so it can overlap the rise; the
    // callback hides the node after whichever ends last.
    _gainShow.Append(bb::LocalMove(node, top, kGainRiseSeconds).SetEase(Ease::OutQuad))
        .Join(bb::Fade(group, 1, kGainFadeInSeconds))
        .Insert(kGainFadeInSeconds + kGainHoldSeconds, bb::Fade(group, 0, kGainFadeOutSeconds))
        .AppendCallback([ref] {
            if (Node* n = ref.Get())
                n->SetActive(false);
        });
    _gainShow.SetLifetime(node->Weak());
}

void UIUserMoneyInfo::UpdateUserMoney(money::Fen value) {
    // The first report shows no gain, having nothing to compare with. Example: 100 fen reported,
    // then 150, gives a gain of 50 even if the screen has only counted to 90; the new count runs
    // from 90 to 150.
    if (_reportedValue && value > *_reportedValue)
        ShowGain(value - *_reportedValue);
    _reportedValue = value;
    _lastValue = value;
    // Stopped where it is: the next count starts from the amount on screen.
    _countUp.Kill();
    // An equal or lower amount is set at once; only increases are counted.
    if (value <= _shownValue) {
        SetMoneyText(value);
        return;
    }
    std::weak_ptr<UIElementBase> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<UIUserMoneyInfo>(weak.lock()); };
    // Counted in fen as a double: exact for every amount the game accepts.
    const double from = static_cast<double>(_shownValue);
    _countUp = To<double>([from] { return from; },
                          [self](double v) {
                              // Rounded down, so a fen shows only once the count has reached it;
                              // OnComplete then sets the exact amount.
                              if (auto me = self())
                                  me->SetMoneyText(static_cast<money::Fen>(std::floor(v)));
                          },
                          static_cast<double>(value), kCountUpSeconds)
                   .OnComplete([self, value] {
                       if (auto me = self())
                           me->SetMoneyText(value);
                   });
    if (Text* text = _txtMoney.Get())
        _countUp.SetLifetime(WeakOf(text));
}

bool UIUserMoneyInfo::IsRaised() const {
    DrawingLayer* layer = _layer.Get();
    return layer && layer->OverrideSorting() && layer->SortingOrder() == kRaisedSortingOrder;
}

void UIUserMoneyInfo::RaiseLayer(bool raised) {
    DrawingLayer* layer = _layer.Get();
    if (!layer)
        return;
    layer->SetOverrideSorting(raised ? true : _normalOverride);
    layer->SetSortingOrder(raised ? kRaisedSortingOrder : _normalOrder);
}

void UIUserMoneyInfo::StartMoneyPop(float delay) {
    _scaleSeq.Kill();
    Text* text = _txtMoney.Get();
    if (!text)
        return;
    // Raised at once, so the layer is already up while `delay` runs.
    RaiseLayer(true);
    Node* node = text->GetNode();
    // A pop killed above may have left the text part-grown.
    node->SetLocalScale({1, 1, 1});
    std::weak_ptr<UIElementBase> weak = weak_from_this();
    _scaleSeq = NewSequence();
    _scaleSeq.AppendInterval(delay)
        .Append(bb::Scale(node, kPopScale, kPopGrowSeconds))
        .AppendInterval(kPopHoldSeconds)
        .Append(bb::Scale(node, 1.0f, kPopShrinkSeconds))
        .AppendCallback([weak] {
            if (auto self = std::static_pointer_cast<UIUserMoneyInfo>(weak.lock())) {
                self->RaiseLayer(false);
                self->_scaleSeq = {};
            }
        });
    _scaleSeq.SetLifetime(WeakOf(text));
}

void UIUserMoneyInfo::StopMoneyPop() {
    // Does by hand what the end of the sequence would have done: drops the handle, restores the
    // sorting and returns the text to scale 1, from wherever the pop was stopped.
    _scaleSeq.Kill();
    _scaleSeq = {};
    RaiseLayer(false);
    if (Text* text = _txtMoney.Get())
        text->GetNode()->SetLocalScale({1, 1, 1});
}

}  // namespace bb
