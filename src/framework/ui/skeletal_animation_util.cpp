/*
 * Plays clips on a skeletal part's tracks and reports a clip's first completion a single time.
 */
#include "framework/ui/skeletal_animation_util.h"

namespace bb {

void SkeletalAnimationUtil::PlayAnim(Skeletal* target, const std::string& animName,
                                     std::function<void()> callback, bool isLoop, int trackIndex) {
    if (!target)
        return;
    auto entry = target->SetAnimation(trackIndex, animName, isLoop);
    // Without an entry the callback never runs.
    if (!entry || !callback)
        return;
    // The handler is cleared before the call, so one that the callback sets on this entry is kept.
    entry->SetOnComplete([callback](TrackEntry& e) {
        auto call = callback;
        e.SetOnComplete(nullptr);  // stops listening; `call` keeps the callback alive
        call();
    });
}

void SkeletalAnimationUtil::StopAnim(Skeletal* target, int trackIndex, float mixDuration) {
    if (target)
        target->ClearTrack(trackIndex, mixDuration);
}

}  // namespace bb
