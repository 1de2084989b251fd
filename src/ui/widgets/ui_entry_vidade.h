#pragma once
// The Vidade entry badge: opens the SDK's Vidade page, and asks the SDK for its Vidade
// overlay whenever a timed money popup is about to close. Its visibility is decided once, at
// creation, by the SDK's Vidade switch.
#include "framework/core/component_ref.h"
#include "framework/ui/view_base.h"
#include "platform/scene/text.h"

namespace bb {

class UIEntryVidade : public ViewBase {
  public:
    void OnCreateOver() override;
    void Init() override;
    void OnDestroy() override { ReleaseAllEvents(); }
    void OnPopupMoneyClosed();

  protected:
    NodeRef _root;
    ComponentRef<Button> _btnEntry;
    ComponentRef<Text> _txtBonus;
};

}  // namespace bb
