#pragma once
// The lucky draw progress of the main window, in one of two modes chosen by the SDK: levels
// passed today toward the first withdrawal, or lucky score toward the next extra draw. When
// the goal of the mode is reached the bar is full and a pointer bounces over it. The bar jumps
// when it leaves the full state and glides (0.3 s) in every other change.
#include <functional>
#include <string>

#include "framework/core/component_ref.h"
#include "framework/ui/view_base.h"
#include "platform/scene/graphic.h"
#include "platform/scene/text.h"

namespace bb {

class UILuckyDrawProgress : public ViewBase {
  public:
    static constexpr float kBarGlideSeconds = 0.3f;
    static constexpr float kHintRise = 40;  // design units
    static constexpr float kHintHalfCycleSeconds = 0.5f;

    // Opens the wheel with the pending draw's data text. Until one is installed the button
    // opens the SDK's withdraw page in its place.
    using LuckyDrawOpener = std::function<void(const std::string& luckyData)>;
    static void SetLuckyDrawOpener(LuckyDrawOpener opener);

    void OnCreateOver() override;
    void Init() override;
    // Refreshes from the SDK; called by the main window every heartbeat and around levels.
    void UpdateInfo();
    void OnClickWithdraw();

    bool IsFull() const { return _isFull; }
    bool IsHintShown() const;

  protected:
    void UpdateProgressWithSCCCount();
    void UpdateProgressWithScore();
    void SetHint(bool active);
    // `value` is clamped to 0..1 (a non-finite ratio counts as empty).
    void SetProgressBar(float value, bool immediately);
    void SetTexts(const std::string& progress, const std::string& info);

    NodeRef _root;
    ComponentRef<Image> _progressBar;
    ComponentRef<Button> _btnWithdraw;
    ComponentRef<Text> _txtProgress;
    ComponentRef<Text> _txtInfo;
    NodeRef _hint;

    Vec3 _hintStartPos;
    bool _isFull = false;
};

}  // namespace bb
