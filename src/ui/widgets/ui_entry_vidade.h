#pragma once
// The Vidade entry badge: opens the SDK's Vidade page; hidden for the run when the SDK's
// switch is off at creation.
#include "framework/core/component_ref.h"
#include "framework/ui/view_base.h"
#include "platform/scene/text.h"

namespace bb {

class UIEntryVidade : public ViewBase {
  public:
    void OnCreateOver() override;
    void Init() override;

  protected:
    NodeRef _root;
    ComponentRef<Button> _btnEntry;
    ComponentRef<Text> _txtBonus;
};

}  // namespace bb
