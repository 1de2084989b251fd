#pragma once
// Classifies the screen once (at UI start-up) by its width / height ratio: pad screens
// (ratio >= 0.65) fit the design height, the others fit the width; phones below 0.48 are long
// and keep a safe band at the top. UIScale follows the current screen size.
#include "framework/core/component_ref.h"
#include "framework/ui/canvas_scaler.h"
#include "platform/math/vec.h"
#include "platform/scene/node.h"

namespace bb {

class UIMan;

class ScreenFitter {
  public:
    static constexpr float SAFE_TOP_HEIGHT = 80;  // design units
    static constexpr float kPadRatio = 0.65f;
    static constexpr float kLongRatio = 0.48f;

    // Takes the canvas scaler (may be null: the 1080 x 1920 design and no scaling) and the
    // UI root's "root" node; classifies the current screen.
    void Init(Node* root, CanvasScaler* scaler);

    Vec2 DesignSize() const { return _designResolution; }
    bool IsPad() const { return _isPad; }
    void SetPadMode(bool value);
    void SetIsPad(bool value) { SetPadMode(value); }
    bool IsLongScreen() const { return _isLongScreen; }
    void SetIsLongScreen(bool value) { _isLongScreen = value; }
    float ScreenRatio() const { return _screenRatio; }
    // Design units per screen pixel, from the screen size now.
    float UIScale() const;
    float MatchFactor() const { return _match; }
    // Keeps SAFE_TOP_HEIGHT free at the top of the root node.
    void SetTopSafeArea();

    int InitScreenWidth() const { return _screenWidth; }
    int InitScreenHeight() const { return _screenHeight; }

  private:
    ComponentRef<CanvasScaler> _scaler;
    NodeRef _rootNode;
    int _screenWidth = 0;
    int _screenHeight = 0;
    float _screenRatio = 0;
    bool _isPad = false;
    bool _isLongScreen = false;
    float _match = 0;
    Vec2 _designResolution{1080, 1920};
};

}  // namespace bb
