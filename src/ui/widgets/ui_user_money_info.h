#pragma once
// The balance widget of the main window: the balance in yuan, its withdraw button and the
// red packet icon the flying red packet starts from.
#include "framework/core/component_ref.h"
#include "framework/ui/view_base.h"
#include "platform/scene/graphic.h"
#include "platform/scene/text.h"

namespace bb {

class UIUserMoneyInfo : public ViewBase {
  public:
    void OnCreateOver() override;
    void Init() override;

    // World position of the icon; the origin when the part is gone.
    Vec3 IconPos() const;
    void UpdateUserMoney(float value);
    // The balance text swells after `delay` seconds, around a red packet landing.
    void StartMoneyPop(float delay);
    void StopMoneyPop();

  protected:
    NodeRef _root;
    ComponentRef<Text> _txtMoney;
    ComponentRef<Button> _btnWithdraw;
    ComponentRef<Image> _icon;
    NodeRef _canvasMoney;
};

}  // namespace bb
