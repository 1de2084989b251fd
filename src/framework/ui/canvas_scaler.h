#pragma once
// The UI root's canvas settings: the design (reference) resolution and the match factor
// (0 = fit the screen width, 1 = the height). While enabled the scaler hands them to the
// screen (platform/render Screen), which scales the canvas for drawing and input and keeps
// the scaler's node sized to the canvas, window resizes included.
#include <memory>

#include "platform/math/vec.h"
#include "platform/scene/behaviour.h"

namespace bb {

// The screen's pixel size (Screen::Instance()).
int ScreenWidth();
int ScreenHeight();
void SetScreenSize(int widthPx, int heightPx);

class CanvasScaler final : public Behaviour {
  public:
    CanvasScaler() = default;
    // A copy is not attached to the screen until it is enabled itself.
    CanvasScaler(const CanvasScaler& other)
        : Behaviour(other), _reference(other._reference), _match(other._match) {}
    const char* TypeName() const override { return "CanvasScaler"; }
    std::shared_ptr<Component> Clone() const override {
        return std::make_shared<CanvasScaler>(*this);
    }

    Vec2 ReferenceResolution() const { return _reference; }
    void SetReferenceResolution(Vec2 resolution);
    // Clamped to 0..1.
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match);

    // Pixels per design unit on the current screen.
    float ScaleFactor() const;

  protected:
    void OnEnable() override;

  private:
    void Push() const;

    Vec2 _reference{1080, 1920};
    float _match = 0;
    bool _attached = false;
};

}  // namespace bb
