#pragma once
// A score label: pops out of a removed ball and flies to the score anchor, where it adds its
// amount. The label keeps its own state (amount, shown, world position, scale) so that it
// works without a view; an attached view mirrors every change.
#include <functional>
#include <memory>
#include <string>

#include "platform/math/vec.h"
#include "platform/tween/tween.h"

namespace bb {

// The drawing side of a score label.
class IScoreItemView {
  public:
    virtual ~IScoreItemView() = default;
    virtual void SetText(const std::string& text) = 0;
    virtual void SetActive(bool active) = 0;
    virtual void SetPosition(Vec3 world) = 0;
    // Uniform scale of the label's root.
    virtual void SetScale(float scale) = 0;
    // A copy of this label under the same parent.
    virtual std::unique_ptr<IScoreItemView> Clone() const = 0;
};

class ScoreItem {
  public:
    using Callback = std::function<void(ScoreItem&)>;

    explicit ScoreItem(std::unique_ptr<IScoreItemView> view = nullptr);
    ~ScoreItem();
    ScoreItem(const ScoreItem&) = delete;
    ScoreItem& operator=(const ScoreItem&) = delete;

    int Score() const { return _score; }
    // Also sets the text to the amount in plain decimal.
    void SetScore(int score);
    bool Active() const { return _active; }
    void SetActive(bool active);
    Vec3 Position() const { return _position; }
    void SetPosition(Vec3 world);
    float Scale() const { return _scale; }
    void SetScale(float scale);
    IScoreItemView* View() const { return _view.get(); }
    bool IsFlying() const;

    // Shows the label; with delay > 0 it first grows from scale 0 to 1 over `delay` seconds
    // (out-back), then it moves to `pos` over `time` seconds (0 means SCORE_FLY_TIME) with the
    // default easing; `callback` runs when both are done.
    void MoveTo(Vec3 pos, Callback callback, float time, float delay);
    void MoveFromTo(Vec3 from, Vec3 to, Callback callback, float time, float delay);

    // A new label like this one: a clone of its view, or none when it has no view.
    std::unique_ptr<ScoreItem> Clone() const;

  private:
    std::unique_ptr<IScoreItemView> _view;
    int _score = 0;
    bool _active = true;
    Vec3 _position;
    float _scale = 1.0f;
    TweenHandle _flight;
};

}  // namespace bb
