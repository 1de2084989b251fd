#pragma once
// Keeps a node at the smallest size of a fixed aspect ratio (width / height) that covers its
// parent's rectangle, centred: a full-screen picture on any screen shape, cropped, never
// stretched. Template: {"type": "CoverFit", "aspectRatio": 0.5625}.
#include <memory>

#include "platform/scene/behaviour.h"

namespace bb {

class CoverFit final : public Behaviour {
  public:
    const char* TypeName() const override { return "CoverFit"; }
    std::shared_ptr<Component> Clone() const override { return std::make_shared<CoverFit>(*this); }

    float AspectRatio() const { return _aspect; }
    void SetAspectRatio(float aspect);
    void Apply();

  protected:
    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }

  private:
    float _aspect = 1080.0f / 1920.0f;
};

}  // namespace bb
