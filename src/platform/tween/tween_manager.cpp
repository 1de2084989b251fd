#include <exception>

#include "platform/log/log.h"
#include "platform/loop/clock.h"
#include "platform/loop/frame_loop.h"
#include "platform/tween/tween_core.h"

namespace bb {

TweenManager& TweenManager::Instance() {
    // Never destroyed: tweens may be killed by objects torn down at exit.
    static TweenManager* manager = new TweenManager();
    return *manager;
}

TweenManager::TweenManager() {
    FrameLoop::Instance().AddPhaseHook(Phase::Tween,
                                       [this] { Update(Clock::Instance().DeltaTimeExact()); });
}

void TweenManager::Add(std::shared_ptr<detail::Tween> tween) {
    _tweens.push_back(std::move(tween));
}

void TweenManager::Update(double seconds) {
    if (_inPass) {
        log::Error("Tween update called during the tween pass; ignored");
        return;
    }
    _inPass = true;
    // Tweens added during the pass land beyond `count` and wait for the next pass; tween
    // objects stay alive until the sweep below, whatever callbacks kill.
    const std::size_t count = _tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        detail::Tween* tween = _tweens[i].get();
        if (!tween->active || tween->parent != nullptr) {
            continue;
        }
        try {
            tween->Advance(seconds);
        } catch (const std::exception& e) {
            log::Error("Tween callback failed: {}", e.what());
            tween->Deactivate();
        } catch (...) {
            log::Error("Tween callback failed with an unknown exception");
            tween->Deactivate();
        }
    }
    _inPass = false;

    // Dead tweens are destroyed only after the list is consistent again: their callbacks'
    // captures may own objects whose destructors create or kill tweens.
    std::vector<std::shared_ptr<detail::Tween>> dead;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _tweens.size(); ++i) {
        auto& tween = _tweens[i];
        if (tween->active && tween->parent == nullptr) {
            if (kept != i) {
                _tweens[kept] = std::move(tween);
            }
            ++kept;
        } else {
            dead.push_back(std::move(tween));  // nested ones live on in their sequence
        }
    }
    _tweens.resize(kept);
    dead.clear();
}

int TweenManager::KillTweensOf(const void* target, bool complete) {
    if (target == nullptr) {
        return 0;
    }
    int killed = 0;
    const std::size_t count = _tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<detail::Tween> tween = _tweens[i];
        if (tween->active && tween->parent == nullptr && tween->target == target) {
            tween->Kill(complete);
            ++killed;
        }
    }
    return killed;
}

int TweenManager::KillAll(bool complete) {
    int killed = 0;
    const std::size_t count = _tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<detail::Tween> tween = _tweens[i];
        if (tween->active && tween->parent == nullptr) {
            tween->Kill(complete);
            ++killed;
        }
    }
    return killed;
}

std::size_t TweenManager::ActiveCount() const {
    std::size_t n = 0;
    for (const auto& tween : _tweens) {
        n += (tween->active && tween->parent == nullptr) ? 1 : 0;
    }
    return n;
}

bool TweenManager::IsTweening(const void* target) const {
    for (const auto& tween : _tweens) {
        if (tween->active && tween->parent == nullptr && tween->target == target) {
            return true;
        }
    }
    return false;
}

}  // namespace bb
