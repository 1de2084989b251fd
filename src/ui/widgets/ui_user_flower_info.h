#pragma once
// The flower (tulip) counter of the main window with its withdraw button. It follows the
// UpdateFlower event; the count itself is always read from the SDK.
#include "framework/core/component_ref.h"
#include "framework/ui/view_base.h"
#include "platform/scene/text.h"

namespace bb {

class UIUserFlowerInfo : public ViewBase {
  public:
    void OnCreateOver() override;
    void Init() override;
    void OnDestroy() override { ReleaseAllEvents(); }
    // Shows the SDK's flower count in plain decimal.
    void UpdateInfo();

  protected:
    NodeRef _root;
    ComponentRef<Text> _txtFlower;
    ComponentRef<Button> _btnWithdraw;
};

}  // namespace bb
