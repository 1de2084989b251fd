#pragma once
// The screen the UI is drawn on, and the UI root's canvas scaling.
//
// World space for the UI is screen pixels, origin at the bottom-left corner of the window, y up.
// The canvas (the node carrying CanvasScaler, a scene root) is placed at the screen centre and
// scaled by `s` pixels per design unit, so its rectangle is the screen in design units:
//     s = 2 ^ lerp(log2(W / refW), log2(H / refH), match)
// match 0 fits the design width to the screen width, 1 the height. It follows the screen size
// (window resizes) every frame.
#include <memory>

#include "platform/math/vec.h"
#include "platform/scene/behaviour.h"

namespace bb {

// The screen's pixel size; the app sets it at start and on every resize (default 1080 x 1920).
void SetScreenSize(int widthPx, int heightPx);
int ScreenWidth();
int ScreenHeight();

class CanvasScaler final : public Behaviour {
  public:
    const char* TypeName() const override { return "CanvasScaler"; }
    std::shared_ptr<Component> Clone() const override {
        return std::make_shared<CanvasScaler>(*this);
    }

    Vec2 ReferenceResolution() const { return _reference; }
    void SetReferenceResolution(Vec2 resolution);
    // 0 = fit width, 1 = fit height (clamped).
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match);

    // Pixels per design unit for the current screen.
    float ScaleFactor() const;
    // Places and scales the node for the current screen (done every frame while running).
    void Apply();

  protected:
    void OnEnable() override { Apply(); }
    void Update() override { Apply(); }

  private:
    Vec2 _reference{1080, 1920};
    float _match = 0;
};

}  // namespace bb
