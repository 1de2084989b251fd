#pragma once
// The barrage card announcing another player's withdrawal.
#include "framework/core/component_ref.h"
#include "framework/ui/view_base.h"
#include "platform/scene/text.h"

namespace bb {

class UIBulletPopScreen : public ViewBase {
  public:
    void OnCreateOver() override;
    // Starts and stops the card; the main window chooses by the stored barrage switch.
    void Show();
    void Hide();
    bool IsShowing() const { return _onShowing; }

  protected:
    NodeRef _root;
    ComponentRef<Text> _txtInfo;
    bool _onShowing = false;
};

}  // namespace bb
