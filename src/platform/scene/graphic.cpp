/*
 * Stores what images show and marks the scene changed. Alpha changes go through SetColor, so the
 * OnColorChanged hook covers them too. Colour and fill amount skip the mark when the value stays
 * the same; the other field setters mark on each call.
 */
#include "platform/scene/graphic.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/node.h"

namespace bb {

namespace {
float Clamp01(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}
}  // namespace

void Graphic::SetColor(Color color) {
    if (color == _color) {
        return;
    }
    // The hook runs after the new colour is stored, so the old one must be kept for it.
    const Color previous = _color;
    _color = color;
    MarkChanged();
    OnColorChanged(previous);
}

void Graphic::SetAlpha(float alpha) {
    Color c = _color;
    c.a = alpha;
    SetColor(c);
}

void Graphic::SetRaycastTarget(bool target) {
    _raycastTarget = target;
    MarkChanged();
}

void Image::SetSprite(std::shared_ptr<const Sprite> sprite) {
    _sprite = std::move(sprite);
    MarkChanged();
}

void Image::SetType(ImageType type) {
    _type = type;
    MarkChanged();
}

void Image::SetFillMethod(FillMethod method) {
    _fillMethod = method;
    MarkChanged();
}

void Image::SetFillOrigin(int origin) {
    _fillOrigin = origin;
    MarkChanged();
}

void Image::SetFillClockwise(bool clockwise) {
    _fillClockwise = clockwise;
    MarkChanged();
}

void Image::SetFillAmount(float amount) {
    // Compared after clamping: with the amount at 1, setting 1.7 changes nothing.
    const float clamped = Clamp01(amount);
    if (clamped != _fillAmount) {
        _fillAmount = clamped;
        MarkChanged();
    }
}

void Image::SetPreserveAspect(bool preserve) {
    _preserveAspect = preserve;
    MarkChanged();
}

void Image::SetNativeSize() {
    // The size belongs to the node, so an unattached image has nothing to resize.
    if (_sprite && GetNode()) {
        GetNode()->SetSize(_sprite->NativeSize());
    }
}

void RawImage::SetTexture(std::shared_ptr<const Bitmap> texture) {
    _texture = std::move(texture);
    MarkChanged();
}

void RawImage::SetUvRect(Rect uv) {
    _uvRect = uv;
    MarkChanged();
}

}  // namespace bb
