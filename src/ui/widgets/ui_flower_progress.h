#pragma once
// The bar of the flower being grown: two looks of one gauge, the first for the lower half of
// the way, the second from one half on, and the percentage rounded up.
#include "framework/core/component_ref.h"
#include "framework/ui/view_base.h"
#include "platform/scene/graphic.h"
#include "platform/scene/text.h"

namespace bb {

class UIFlowerProgress : public ViewBase {
  public:
    static constexpr float kSecondLookFrom = 0.5f;

    void OnCreateOver() override;
    // Shows the player record's flower progress.
    void Init() override;
    // progress 0..1 (clamped; NaN counts as 0). The shown gauge is filled to `progress`
    // itself, not to its half.
    void SetProgress(float progress);

  protected:
    NodeRef _root;
    NodeRef _bar1G;
    ComponentRef<Image> _bar1;
    NodeRef _bar2G;
    ComponentRef<Image> _bar2;
    ComponentRef<Text> _txtProgress;
};

}  // namespace bb
