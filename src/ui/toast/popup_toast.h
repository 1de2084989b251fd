#pragma once
// The short message that rises and fades in the middle of the screen. Each Toast is its own
// popup: it rises 100 units over 1 s, readable from its first frames (fully opaque after
// 0.15 s), starts fading out at 1.5 s over 0.5 s and closes itself when that fade ends (2 s
// after Show).
#include <functional>
#include <string>

#include "framework/core/component_ref.h"
#include "framework/ui/ui_man.h"
#include "platform/scene/canvas_group.h"
#include "platform/scene/text.h"

namespace bb {

class PopupToast : public ToastPopupBase {
  public:
    static constexpr float kRise = 100;  // design units
    static constexpr float kRiseSeconds = 1;
    // A message faded in over the whole rise is half transparent for its first half second.
    static constexpr float kFadeInSeconds = 0.15f;
    static constexpr float kHoldUntil = 1.5f;  // fade-out start, seconds after Show
    static constexpr float kFadeOutSeconds = 0.5f;

    void OnCreateOver() override;
    // `callback` and `delay` have no effect on a toast.
    void Show(const std::string& content, float startY, std::function<void()> callback = {},
              float delay = 0) override;

    Node* rootNode = nullptr;
    Node* contentNode = nullptr;
    Text* label = nullptr;
    Node* canvasGroup = nullptr;
};

// Makes UIMan::Toast open PopupToast.
void InstallPopupToast();

}  // namespace bb
