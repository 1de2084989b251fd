/*
 * Plays a praise word and its sound as one tween sequence of 0.4 s rise, 0.6 s hold and 0.4 s
 * fade-out, 1.4 s in total. The tweens read the widget's own fields and write through its setters,
 * which pass each value on to the view if there is one.
 */
#include "board/merge_info.h"

#include "board/board_sound.h"
#include "platform/random/random.h"

namespace bb {
namespace {

// Indexed by the same number as the word images, so both must keep the same order.
constexpr std::string_view kWordSounds[UIMergeInfo::WORD_COUNT] = {
    BoardSounds::FXCool, BoardSounds::FXGreat, BoardSounds::FXExcellent};
constexpr float kRiseTime = 0.4f;  // rise and fade-in together
constexpr float kHoldTime = 0.6f;
constexpr float kFadeOutTime = 0.4f;

}  // namespace

UIMergeInfo::UIMergeInfo(IMergeInfoView* view, IBoardSound* sound) : _view(view), _sound(sound) {}

// The animation's callbacks point at this widget: they must not outlive it.
UIMergeInfo::~UIMergeInfo() {
    _queue.Kill();
}

void UIMergeInfo::Init() {
    for (int i = 0; i < WORD_COUNT; ++i)
        SetAlpha(i, 0.0f);
}

bool UIMergeInfo::IsPlaying() const {
    return _queue.IsActive();
}

void UIMergeInfo::SetAlpha(int index, float alpha) {
    _alpha[static_cast<unsigned>(index)] = alpha;
    if (_view != nullptr)
        _view->SetWordAlpha(index, alpha);
}

void UIMergeInfo::SetRootY(float y) {
    _rootY = y;
    if (_view != nullptr)
        _view->SetRootLocalY(y);
}

void UIMergeInfo::Show() {
    // Killed before the reset below, since the old tweens would otherwise go on writing the root
    // height and alpha.
    _queue.Kill();
    _queue = {};
    if (_curWord >= 0)
        SetAlpha(_curWord, 0.0f);
    SetRootY(START_Y);
    // Draws 0 to 2, and the same word may come twice in a row.
    const int word = random::Range(0, WORD_COUNT);
    if (_sound != nullptr)
        _sound->PlaySound(kWordSounds[word], 0.0f, 1.0f);
    _curWord = word;
    SetAlpha(word, 0.0f);

    // The index is captured by value, so these tweens stay with their word whatever _curWord
    // becomes.
    auto alpha = [this, word] { return _alpha[static_cast<unsigned>(word)]; };
    auto setAlpha = [this, word](float a) { SetAlpha(word, a); };
    SequenceHandle queue = NewSequence();
    queue.SetTarget(this);
    queue.Append(
        To<float>([this] { return _rootY; }, [this](float y) { SetRootY(y); }, 0.0f, kRiseTime));
    queue.Join(To<float>(alpha, setAlpha, 1.0f, kRiseTime));
    queue.AppendInterval(kHoldTime);
    queue.Append(To<float>(alpha, setAlpha, 0.0f, kFadeOutTime));
    queue.OnComplete([this] { _queue = {}; });
    _queue = queue;
}

}  // namespace bb
