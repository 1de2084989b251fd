#pragma once
// The guide bubble with the player's next withdrawal goal; the main window's heartbeat feeds
// it every 2 seconds.
#include <optional>

#include "framework/core/component_ref.h"
#include "framework/ui/view_base.h"
#include "platform/scene/text.h"
#include "sdk/records/records.h"

namespace bb {

class UIWithdrawPopup : public ViewBase {
  public:
    void OnCreateOver() override;
    // None (no record from the SDK) hides the bubble.
    void ShowInfo(const std::optional<GUIInfoData>& info);

  protected:
    NodeRef _root;
    ComponentRef<Text> _txtInfo;
};

}  // namespace bb
