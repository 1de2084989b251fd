/*
 * Decides from the screen's shape whether the canvas is matched by width or by height, and keeps
 * that choice for later scale queries.
 */
#include "framework/ui/screen_fitter.h"

namespace bb {

void ScreenFitter::Init(Node* root, CanvasScaler* scaler) {
    _designResolution = {1080, 1920};
    _scaler = ComponentRef<CanvasScaler>(scaler);
    if (scaler)
        _designResolution = scaler->ReferenceResolution();
    _rootNode = NodeRef(root);
    _screenWidth = ScreenWidth();
    _screenHeight = ScreenHeight();
    _screenRatio = static_cast<float>(_screenWidth) / static_cast<float>(_screenHeight);
    _isLongScreen = false;
    // 1536 x 2048 gives 0.75, a pad; 1080 x 1920 gives 0.5625, neither pad nor long; 1080 x 2400
    // gives 0.45, long.
    if (_screenRatio >= kPadRatio) {
        SetPadMode(true);
    } else {
        SetPadMode(false);
        if (_screenRatio < kLongRatio)
            _isLongScreen = true;
    }
}

void ScreenFitter::SetPadMode(bool value) {
    _isPad = value;
    _match = value ? 1.0f : 0.0f;
    if (CanvasScaler* scaler = _scaler.Get())
        scaler->SetMatchWidthOrHeight(_match);
}

float ScreenFitter::UIScale() const {
    if (_match < 1)
        return _designResolution.x / static_cast<float>(ScreenWidth());
    return _designResolution.y / static_cast<float>(ScreenHeight());
}

void ScreenFitter::SetTopSafeArea() {
    Node* root = _rootNode.Get();
    if (!root)
        return;
    // With stretched anchors and a centred pivot, losing 80 in height and moving down by 40 leaves
    // the bottom edge where it was.
    root->SetSizeDelta({0, -SAFE_TOP_HEIGHT});
    root->SetAnchoredPosition({0, -SAFE_TOP_HEIGHT / 2});
}

}  // namespace bb
