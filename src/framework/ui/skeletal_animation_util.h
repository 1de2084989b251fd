#pragma once
// Starts and stops skeletal clips on a part.
#include <functional>
#include <string>

#include "platform/scene/skeletal.h"

namespace bb {

class SkeletalAnimationUtil {
  public:
    // Plays `animName` on `trackIndex`; `callback` runs once, at the entry's first completion
    // (after the first cycle of a looping clip). A null target does nothing.
    static void PlayAnim(Skeletal* target, const std::string& animName,
                         std::function<void()> callback = {}, bool isLoop = false,
                         int trackIndex = 0);
    // Sets the track to the empty animation, mixing out over `mixDuration` seconds.
    static void StopAnim(Skeletal* target, int trackIndex = 0, float mixDuration = 0);
};

}  // namespace bb
