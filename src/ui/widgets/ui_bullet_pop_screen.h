#pragma once
// The barrage card announcing another player's withdrawal: a made-up masked name and amount,
// a sentence, today's server date and an avatar. The first card comes 10 s after Show, each
// further one 10-20 s after the previous has faded; a card slides down 180 units in 0.5 s,
// stays 2 s and fades out in 0.5 s. Between cards it is parked, invisible, at its start.
#include <string>
#include <utility>

#include "framework/core/component_ref.h"
#include "framework/ui/view_base.h"
#include "platform/loop/routine.h"
#include "platform/scene/canvas_group.h"
#include "platform/scene/graphic.h"
#include "platform/scene/text.h"

namespace bb {

class UIBulletHead;

class UIBulletPopScreen : public ViewBase {
  public:
    static constexpr float kParkedY = 180;  // anchored Y of the card before it slides in
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr float kFadeSeconds = 0.5f;

    void OnCreateOver() override;
    // Starts the card routine unless it already runs.
    void Show();
    // Stops it and parks the card.
    void Hide();
    bool IsShowing() const { return _onShowing; }
    bool IsRunning() const { return _routine.IsRunning(); }

    // Card to its start place: anchored (0, 180), alpha 1.
    void ResetNode();
    // Fills the card with a new made-up entry and draws the pause after it.
    void UpdateInfo();

    // "用户1***NNNN" with NNNN from 1001 to 9998.
    static std::string GetRandName();
    // "2000" 3 %, "1000" 3 %, "500" 55 %, "300" 39 %.
    static std::string GetRandValue();
    static std::string ValueForRoll(int roll);  // roll 0..99
    static std::string DateLine(int year, int month, int day);

    float Interval() const { return _interval; }
    std::pair<float, float> IntervalRange() const { return _intervalRange; }
    float Duration() const { return _duration; }

  protected:
    Routine CardRoutine();

    NodeRef _root;
    NodeRef _toast;
    ComponentRef<CanvasGroup> _toastGroup;
    ComponentRef<Image> _userHead;
    ComponentRef<Text> _txtUserName;
    ComponentRef<Text> _txtMoney;
    ComponentRef<Text> _txtInfo;
    ComponentRef<Text> _txtDate;
    ComponentRef<UIBulletHead> _bulletHead;

    std::pair<float, float> _intervalRange{10, 20};
    float _duration = 2;
    float _interval = 10;
    bool _onShowing = false;
    RoutineHandle _routine;
};

}  // namespace bb
