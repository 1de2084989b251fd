#pragma once
// The balance widget of the main window: the balance in yuan, its withdraw button and the
// red packet icon the flying red packet starts from. A balance above the amount on screen counts
// up to it over 1 s, from the amount on screen (the end value is never shown first); a lower or
// equal one is shown at once. Around a red packet landing the balance text swells on a drawing
// layer raised above the rest of the screen. Every credit after the first balance names its
// amount: "+1.06元" rises in gold from the balance and fades.
#include <optional>
#include <string>

#include "framework/core/component_ref.h"
#include "framework/ui/view_base.h"
#include "platform/money/money.h"
#include "platform/scene/canvas_group.h"
#include "platform/scene/graphic.h"
#include "platform/scene/text.h"
#include "platform/tween/tween.h"

namespace bb {

class UIUserMoneyInfo : public ViewBase {
  public:
    static constexpr float kCountUpSeconds = 1;
    static constexpr float kPopScale = 1.2f;
    static constexpr float kPopGrowSeconds = 0.3f;
    static constexpr float kPopHoldSeconds = 1;
    static constexpr float kPopShrinkSeconds = 0.5f;
    // Above the popup layer, which draws at order 0.
    static constexpr int kRaisedSortingOrder = 100;
    static constexpr float kGainRise = 64;  // design units: it stays below the top edge
    static constexpr float kGainRiseSeconds = 1.2f;
    static constexpr float kGainFadeInSeconds = 0.12f;
    static constexpr float kGainHoldSeconds = 1.0f;  // fully shown before its fade
    static constexpr float kGainFadeOutSeconds = 0.5f;

    // "+1.06元": the text a credit of `amount` fen rises with.
    static std::string GainText(money::Fen amount);

    void OnCreateOver() override;
    // Wires the withdraw button and takes over the balance handler of Vendor, which answers at
    // once with the current balance.
    void Init() override;
    void Dispose() override;

    // World position of the icon; the origin when the part is gone.
    Vec3 IconPos() const;
    // The balance handler, in fen. A count-up still running stops where it is and the next one
    // goes on from there, so the text always ends on the latest balance.
    void UpdateUserMoney(money::Fen value);
    // After `delay` seconds the text swells to 1.2 in 0.3 s, holds 1 s, and shrinks back in
    // 0.5 s; the layer is raised for the whole sequence.
    void StartMoneyPop(float delay);
    void StopMoneyPop();

    // The last balance reported (0 at first) and the amount on screen now.
    money::Fen LastValue() const { return _lastValue; }
    money::Fen ShownValue() const { return _shownValue; }
    bool IsCountingUp() const { return _countUp.IsActive(); }
    bool IsPopping() const { return _scaleSeq.IsActive(); }
    bool IsRaised() const;
    bool IsShowingGain() const { return _gainShow.IsActive(); }

  protected:
    void SetMoneyText(money::Fen value);
    void RaiseLayer(bool raised);
    void ShowGain(money::Fen amount);

    NodeRef _root;
    ComponentRef<Text> _txtMoney;
    ComponentRef<Button> _btnWithdraw;
    ComponentRef<Image> _icon;
    NodeRef _canvasMoney;
    ComponentRef<DrawingLayer> _layer;
    ComponentRef<Text> _txtGain;
    Vec3 _gainHome;

    // The last balance reported (0 at first) and the amount on screen now.
    money::Fen _lastValue = 0;
    money::Fen _shownValue = 0;
    // The balance reported before; a credit is a rise above it. The first balance, answered at
    // start-up, is what the player has, not a credit.
    std::optional<money::Fen> _reportedValue;
    SequenceHandle _gainShow;
    TweenHandle _countUp;
    SequenceHandle _scaleSeq;
    // The layer's authored state, restored when it is lowered.
    bool _normalOverride = false;
    int _normalOrder = 0;
};

}  // namespace bb
