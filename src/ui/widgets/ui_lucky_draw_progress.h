#pragma once
// The lucky draw progress bar with its pointer.
#include "framework/core/component_ref.h"
#include "framework/ui/view_base.h"
#include "platform/scene/graphic.h"
#include "platform/scene/text.h"

namespace bb {

class UILuckyDrawProgress : public ViewBase {
  public:
    void OnCreateOver() override;
    // Refreshes the bar from the SDK's lucky draw score.
    void UpdateInfo();

  protected:
    NodeRef _root;
    ComponentRef<Image> _bar;
    ComponentRef<Text> _txtProgress;
};

}  // namespace bb
