#pragma once
// The banner at the start of every level: "第N关" and the goal slide in from the right, hold
// for a second and slide out to the left; below them an optional tip counts the levels left
// until the first withdrawal.
#include <functional>
#include <string>

#include "framework/core/component_ref.h"
#include "framework/ui/view_base.h"
#include "platform/scene/text.h"
#include "platform/tween/tween.h"

namespace bb {

class UILevelInfo : public ViewBase {
  public:
    static constexpr float INFO_OFFSET = 900;  // UI units: start right of, end left of centre
    static constexpr float kMoveSeconds = 0.3f;
    static constexpr float kHoldSeconds = 1.0f;

    void OnCreateOver() override;
    void Init() override;

    // Shows the banner; `callback` runs once it has left the screen. A banner still playing
    // is cut short (its callback does not run).
    void OpenWithData(int level, int goal, std::function<void()> callback);

    // The tip text for `levelsLeft` levels and the price text; empty when no tip applies.
    static std::string TipText(int levelsLeft, const std::string& price);

    bool IsPlaying() const { return _sequence.IsActive(); }

  protected:
    void UpdateTip();

    NodeRef _root;
    ComponentRef<Text> _txtTitleLevel;
    ComponentRef<Text> _txtTitleGoal;
    NodeRef _tips;
    ComponentRef<Text> _txtTips;
    SequenceHandle _sequence;
};

}  // namespace bb
