#pragma once
// The praise word shown after every merge: one of three words, chosen at random, rises into
// place while it fades in, holds, and fades out. A new merge cuts the previous word short.
// The widget keeps its own state (root height, word alphas) and works without a view.
#include <array>

#include "platform/tween/tween.h"

namespace bb {

class IBoardSound;

// The drawing side: the part "root" and the images "word_1", "word_2", "word_3".
class IMergeInfoView {
  public:
    virtual ~IMergeInfoView() = default;
    // The root's local position is (0, y).
    virtual void SetRootLocalY(float y) = 0;
    // Word image `index` (0..2) drawn in white with this alpha.
    virtual void SetWordAlpha(int index, float alpha) = 0;
};

class UIMergeInfo {
  public:
    static constexpr int WORD_COUNT = 3;
    static constexpr float START_Y = -100.0f;  // where the root starts each word, UI units

    // Neither is owned; both may be null and must outlive the widget.
    UIMergeInfo(IMergeInfoView* view, IBoardSound* sound);
    ~UIMergeInfo();
    UIMergeInfo(const UIMergeInfo&) = delete;
    UIMergeInfo& operator=(const UIMergeInfo&) = delete;

    // All words invisible.
    void Init();
    // Plays a new word, stopping and hiding the previous one.
    void Show();

    // Index of the word last shown, -1 before the first.
    int CurWord() const { return _curWord; }
    float WordAlpha(int index) const { return _alpha[static_cast<unsigned>(index)]; }
    float RootY() const { return _rootY; }
    bool IsPlaying() const;

  private:
    void SetAlpha(int index, float alpha);
    void SetRootY(float y);

    IMergeInfoView* _view;
    IBoardSound* _sound;
    std::array<float, WORD_COUNT> _alpha{};
    float _rootY = 0.0f;
    int _curWord = -1;
    TweenHandle _queue;
};

}  // namespace bb
