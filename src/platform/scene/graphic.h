#pragma once
// Drawable components: a colour (alpha included) and whether pointer hits land on them.
// Drawing itself belongs to the renderer; these hold the data and bump the scene version.
#include <memory>

#include "platform/math/vec.h"
#include "platform/scene/component.h"
#include "platform/scene/sprite.h"

namespace bb {

class Graphic : public Component {
  public:
    Color GetColor() const { return _color; }
    void SetColor(Color color);
    float Alpha() const { return _color.a; }
    void SetAlpha(float alpha);
    // Pointer hits land on this graphic's rectangle (when its node is active and enabled).
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target);

  protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;
    virtual void OnColorChanged(Color previous) {}

  private:
    Color _color = Color::White();
    bool _raycastTarget = true;
};

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
// Fill origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0 bottom,
// 1 right, 2 top, 3 left; Radial90 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right;
// Radial180 0 bottom, 1 left, 2 top, 3 right.

class Image final : public Graphic {
  public:
    const char* TypeName() const override { return "Image"; }
    std::shared_ptr<Component> Clone() const override { return std::make_shared<Image>(*this); }

    // Null draws a plain rectangle of the colour.
    const std::shared_ptr<const Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<const Sprite> sprite);
    ImageType Type() const { return _type; }
    void SetType(ImageType type);
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method);
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin);
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise);
    // In [0, 1]; out-of-range values are clamped, NaN counts as 0. Used by Filled images.
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool preserve);
    // Sizes the node to the sprite's native size (no sprite: nothing).
    void SetNativeSize();

  private:
    std::shared_ptr<const Sprite> _sprite;
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Radial360;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    float _fillAmount = 1;
    bool _preserveAspect = false;
};

// A whole bitmap (a downloaded avatar, say) stretched over the rectangle.
class RawImage final : public Graphic {
  public:
    const char* TypeName() const override { return "RawImage"; }
    std::shared_ptr<Component> Clone() const override { return std::make_shared<RawImage>(*this); }

    const std::shared_ptr<const Bitmap>& Texture() const { return _texture; }
    void SetTexture(std::shared_ptr<const Bitmap> texture);
    // Part of the texture shown, in [0, 1] texture coordinates, origin bottom-left.
    Rect UvRect() const { return _uvRect; }
    void SetUvRect(Rect uv);

  private:
    std::shared_ptr<const Bitmap> _texture;
    Rect _uvRect{0, 0, 1, 1};
};

}  // namespace bb
