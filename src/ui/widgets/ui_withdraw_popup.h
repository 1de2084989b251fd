#pragma once
// The guide bubble with the player's next withdrawal goal; the main window's heartbeat feeds
// it every 2 seconds. Phases 1-4 show their text; any other phase, a missing record, the
// business switch off, or a player past the level limit hides it.
#include <optional>
#include <string>

#include "framework/core/component_ref.h"
#include "framework/ui/view_base.h"
#include "platform/scene/text.h"
#include "sdk/records/records.h"

namespace bb {

class UIWithdrawPopup : public ViewBase {
  public:
    void OnCreateOver() override;
    void ShowInfo(const std::optional<GUIInfoData>& info);

    // The text of a phase, empty for a phase without one. `flowerMode` picks the tulip text
    // of phase 2. Phase 3 shows `secondValue` + 1 as the level to reach, and nothing (so the
    // bubble hides) when that value is not an integer.
    static std::string PhaseText(int phase, const std::string& firstValue,
                                 const std::string& secondValue, bool flowerMode);

  protected:
    NodeRef _root;
    ComponentRef<Text> _txtInfo;
};

}  // namespace bb
