/*
 * Keeps a score label's state and animates it. Setters store a value first and then pass it to the
 * view, so the tweens can read their start values from the label itself. MoveFromTo places the
 * label and hands over to MoveTo, which replaces any running flight with a new sequence.
 */
#include "board/score_item.h"

#include <string>

#include "board/const.h"

namespace bb {

ScoreItem::ScoreItem(std::unique_ptr<IScoreItemView> view) : _view(std::move(view)) {}

// The flight's callbacks point at this label: they must not outlive it.
ScoreItem::~ScoreItem() {
    _flight.Kill();
}

void ScoreItem::SetScore(int score) {
    _score = score;
    if (_view != nullptr)
        _view->SetText(std::to_string(score));
}

void ScoreItem::SetActive(bool active) {
    _active = active;
    if (_view != nullptr)
        _view->SetActive(active);
}

void ScoreItem::SetPosition(Vec3 world) {
    _position = world;
    if (_view != nullptr)
        _view->SetPosition(world);
}

void ScoreItem::SetScale(float scale) {
    _scale = scale;
    if (_view != nullptr)
        _view->SetScale(scale);
}

bool ScoreItem::IsFlying() const {
    return _flight.IsActive();
}

void ScoreItem::MoveTo(Vec3 pos, Callback callback, float time, float delay) {
    _flight.Kill();
    SetActive(true);
    if (time == 0.0f)
        time = Const::SCORE_FLY_TIME;
    SequenceHandle flight = NewSequence();
    flight.SetTarget(this);
    // The pop comes before the flight, not beside it: delay 0.3 and time 0.5 land the label after
    // 0.8 s. Without a delay the scale stays as it was.
    if (delay > 0.0f) {
        SetScale(0.0f);
        flight.Append(
            To<float>([this] { return _scale; }, [this](float s) { SetScale(s); }, 1.0f, delay)
                .SetEase(Ease::OutBack));
    }
    flight.Append(
        To<Vec3>([this] { return _position; }, [this](Vec3 p) { SetPosition(p); }, pos, time));
    flight.OnComplete([this, callback = std::move(callback)] {
        if (callback)
            callback(*this);
    });
    _flight = flight;
}

void ScoreItem::MoveFromTo(Vec3 from, Vec3 to, Callback callback, float time, float delay) {
    SetPosition(from);
    MoveTo(to, std::move(callback), time, delay);
}

// The state is copied straight into the fields, without calls to the new view. The flight is not
// copied, so a clone of a flying label stands still.
std::unique_ptr<ScoreItem> ScoreItem::Clone() const {
    auto copy = std::make_unique<ScoreItem>(_view != nullptr ? _view->Clone() : nullptr);
    copy->_score = _score;
    copy->_active = _active;
    copy->_position = _position;
    copy->_scale = _scale;
    return copy;
}

}  // namespace bb
