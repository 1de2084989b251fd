#pragma once
// A text label. The string keeps its rich-text tags (<color=#rrggbb>, <size=n>, <b>, <i>)
// exactly as set; the renderer interprets them when richText is on.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/scene/graphic.h"

namespace bb {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
enum class HorizontalWrap { Wrap, Overflow };
enum class VerticalWrap { Truncate, Overflow };

class Text final : public Graphic {
  public:
    const char* TypeName() const override { return "Text"; }
    std::shared_ptr<Component> Clone() const override { return std::make_shared<Text>(*this); }

    const std::string& GetText() const { return _text; }
    void SetText(std::string text);
    // Design units; values below 1 count as 1.
    int FontSize() const { return _fontSize; }
    void SetFontSize(int size);
    // Empty: the default (CJK-capable) face.
    const std::string& Font() const { return _font; }
    void SetFont(std::string font);
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment);
    // Multiple of the font's line height.
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing);
    bool RichText() const { return _richText; }
    void SetRichText(bool rich);
    bool BestFit() const { return _bestFit; }
    void SetBestFit(bool bestFit);
    HorizontalWrap HorizontalOverflow() const { return _horizontal; }
    void SetHorizontalOverflow(HorizontalWrap wrap);
    VerticalWrap VerticalOverflow() const { return _vertical; }
    void SetVerticalOverflow(VerticalWrap wrap);

    // Changes whenever the rasterised look changes (string, font, size, layout, colour) but
    // not for alpha alone, which the renderer applies by modulation. Renderers key their
    // cached textures on it (and on the rectangle size).
    std::uint64_t Version() const { return _version; }

  protected:
    void OnColorChanged(Color previous) override;

  private:
    void Changed();

    std::string _text;
    int _fontSize = 14;
    std::string _font;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    float _lineSpacing = 1;
    bool _richText = true;
    bool _bestFit = false;
    HorizontalWrap _horizontal = HorizontalWrap::Wrap;
    VerticalWrap _vertical = VerticalWrap::Truncate;
    std::uint64_t _version = 1;
};

}  // namespace bb
