#pragma once
// Keyboard play on popups: the popup on top (toasts aside) has a focused button, shown with a
// gold halo. It starts on the button a mouse player would press (play, get, continue, close),
// Enter or Space presses it, Tab and the arrows move it through the popup's buttons in reading
// order. A mouse or touch press hides the halo until the next key. The back key stays with the
// back handler. A button with no plate of its own (a bare label) shows its label on the halo:
// while the halo shows, such a label turns dark (its colour tags set aside) so it stays
// readable on the gold.
#include <memory>
#include <string>
#include <vector>

#include "framework/core/component_ref.h"
#include "framework/ui/window_base.h"
#include "platform/input/input_router.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/node.h"
#include "platform/scene/text.h"

namespace bb {

class Button;

class PopupFocus final : public Behaviour {
  public:
    static constexpr const char* RING_NAME = "focus_ring";
    static constexpr float RING_MARGIN = 14;  // design units around the button
    // The halo's gold, and the label colour a bare button takes over it.
    static constexpr Color RING_COLOUR{1.0f, 0.82f, 0.23f, 1.0f};
    static constexpr Color LABEL_ON_RING = Color::FromRgb(0x7A1E16);
    // Labels reading at less than this contrast ratio over the halo are recoloured.
    static constexpr float MIN_LABEL_CONTRAST = 4.5f;

    // The contrast ratio of two colours (1 to 21), from their relative luminance.
    static float Contrast(Color a, Color b);

    PopupFocus() = default;
    PopupFocus(const PopupFocus& other) : Behaviour(other) {}
    const char* TypeName() const override { return "PopupFocus"; }
    std::shared_ptr<Component> Clone() const override {
        return std::make_shared<PopupFocus>(*this);
    }

    // Adds the focus to the UI manager's root once (idempotent); null without a UI root.
    static PopupFocus* Install();

    void OnKey(Key key);
    void OnPointer();

    // The popup that has the focus now and its focused button; null when none.
    PopupBase* FocusedPopup() const { return _popup.lock().get(); }
    Node* Focused() const { return _focus.Get(); }
    bool RingShown() const;

    // The buttons of `popup` a key can reach, in reading order (top to bottom, then left to
    // right), and the one a mouse player would press.
    static std::vector<Node*> Buttons(const PopupBase& popup);
    static Node* DefaultButton(const std::vector<Node*>& buttons);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    std::shared_ptr<PopupBase> TopPopup() const;
    void Follow();  // keeps the focus on the popup on top and the ring around the focus
    void PlaceRing();
    // Recolours the labels of `button` that the halo shows through, or restores them (null).
    void KeepLabelsReadable(Node* button);
    void Move(int step);

    std::weak_ptr<PopupBase> _popup;
    NodeRef _focus;
    NodeRef _ring;
    struct Recoloured {
        ComponentRef<Text> text;
        Color authored;
        std::string authoredText;  // with its colour tags
        std::string shownText;     // without them, while the halo shows
    };
    std::vector<Recoloured> _recoloured;
    NodeRef _labelsFor;     // the button _recoloured belongs to
    bool _keyboard = true;  // keys were used last (the ring shows)
    int _keyListener = 0;
    int _pointerListener = 0;
};

}  // namespace bb
