#pragma once
// The bar of the flower being grown: two looks of one gauge, one per half of the way.
#include "framework/core/component_ref.h"
#include "framework/ui/view_base.h"
#include "platform/scene/graphic.h"
#include "platform/scene/text.h"

namespace bb {

class UIFlowerProgress : public ViewBase {
  public:
    void OnCreateOver() override;
    void Init() override;
    // progress 0..1 (clamped); the percentage shown is rounded up.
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
