/*
 * Drives one frame at a time: Step begins the clock's frame, then runs the phases in a fixed
 * order, with routine resumption at the head of two of them. Each phase has its own sorted hook
 * list, which hooks may change from inside a running hook. Changes to the running phase are only
 * recorded, and RunPhase applies them once its pass is over. Nothing here locks, so calls must
 * come from one thread.
 */
#include "platform/loop/frame_loop.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

#include "platform/log/log.h"
#include "platform/loop/clock.h"
#include "platform/loop/routine_scheduler.h"

namespace bb {

namespace {

struct Hook {
    int id;
    int order;
    std::function<void()> run;
    bool removed = false;
};

struct PhaseHooks {
    std::vector<std::unique_ptr<Hook>> hooks;    // sorted by (order, id)
    std::vector<std::unique_ptr<Hook>> pending;  // added while the phase runs
    bool running = false;
    bool hasRemoved = false;
};

// upper_bound places a hook after those of equal order. Ids only grow, so ties also stay sorted by
// id: adding order 0 to orders 0, 0, 10 inserts at index 2.
void InsertSorted(std::vector<std::unique_ptr<Hook>>& hooks, std::unique_ptr<Hook> hook) {
    auto at = std::upper_bound(hooks.begin(), hooks.end(), hook->order,
                               [](int order, const auto& h) { return order < h->order; });
    hooks.insert(at, std::move(hook));
}

}  // namespace

struct FrameLoop::Impl {
    PhaseHooks phases[kPhaseCount];
    int nextId = 1;
};

const char* PhaseName(Phase phase) {
    switch (phase) {
        case Phase::Input:
            return "Input";
        case Phase::Update:
            return "Update";
        case Phase::Tween:
            return "Tween";
        case Phase::Routines:
            return "Routines";
        case Phase::Animator:
            return "Animator";
        case Phase::LateUpdate:
            return "LateUpdate";
        case Phase::Render:
            return "Render";
        case Phase::EndOfFrame:
            return "EndOfFrame";
    }
    return "?";
}

FrameLoop& FrameLoop::Instance() {
    // Never destroyed: hooks may belong to objects that are torn down at exit.
    static FrameLoop* loop = new FrameLoop();
    return *loop;
}

FrameLoop::FrameLoop() : _impl(new Impl()) {}

int FrameLoop::AddPhaseHook(Phase phase, std::function<void()> hook, int order) {
    const int id = _impl->nextId++;
    auto entry = std::make_unique<Hook>(Hook{id, order, std::move(hook)});
    PhaseHooks& hooks = _impl->phases[static_cast<int>(phase)];
    if (hooks.running) {
        hooks.pending.push_back(std::move(entry));
    } else {
        InsertSorted(hooks.hooks, std::move(entry));
    }
    return id;
}

void FrameLoop::RemovePhaseHook(int id) {
    // One counter numbers the hooks of all phases, so the first match is the only one.
    for (PhaseHooks& hooks : _impl->phases) {
        for (auto* list : {&hooks.hooks, &hooks.pending}) {
            auto it = std::find_if(list->begin(), list->end(),
                                   [id](const auto& h) { return h->id == id && !h->removed; });
            if (it == list->end()) {
                continue;
            }
            if (hooks.running) {
                // The hook may be the one running now: its closure must outlive the call.
                (*it)->removed = true;
                hooks.hasRemoved = true;
            } else {
                // A phase that is not running loses the hook at once, even if the call comes from
                // another phase's hook.
                list->erase(it);
            }
            return;
        }
    }
}

void FrameLoop::RunPhase(Phase phase) {
    _currentPhase = phase;
    PhaseHooks& hooks = _impl->phases[static_cast<int>(phase)];
    hooks.running = true;
    // Additions go to `pending` while running, so the vector does not move under us.
    for (std::size_t i = 0; i < hooks.hooks.size(); ++i) {
        Hook& hook = *hooks.hooks[i];
        if (hook.removed) {
            continue;
        }
        // Caught per hook, so one failure neither skips the remaining hooks nor leaves `running`
        // and _inFrame set, which would make later Steps be refused.
        try {
            hook.run();
        } catch (const std::exception& e) {
            log::Error("Frame phase {} hook failed: {}", PhaseName(phase), e.what());
        } catch (...) {
            log::Error("Frame phase {} hook failed with an unknown exception", PhaseName(phase));
        }
    }
    hooks.running = false;
    // Flagged hooks go before pending ones are merged, so a hook added and removed within one pass
    // never enters the sorted list.
    if (hooks.hasRemoved) {
        std::erase_if(hooks.hooks, [](const auto& h) { return h->removed; });
        std::erase_if(hooks.pending, [](const auto& h) { return h->removed; });
        hooks.hasRemoved = false;
    }
    for (auto& hook : hooks.pending) {
        InsertSorted(hooks.hooks, std::move(hook));
    }
    hooks.pending.clear();
}

void FrameLoop::Step(double frameDelta) {
    // A nested Step could rerun the phase being iterated and, at its end, change the hook list
    // under the outer pass.
    if (_inFrame) {
        log::Error("FrameLoop::Step called during a frame; ignored");
        return;
    }
    _inFrame = true;
    Clock::Instance().BeginFrame(frameDelta);
    RunPhase(Phase::Input);
    RunPhase(Phase::Update);
    RunPhase(Phase::Tween);
    // Set by hand because the routines resume before RunPhase would set it, and they may ask for
    // CurrentPhase.
    _currentPhase = Phase::Routines;
    RoutineScheduler::Instance().ResumeDue();
    RunPhase(Phase::Routines);
    RunPhase(Phase::Animator);
    RunPhase(Phase::LateUpdate);
    if (_renderEnabled) {
        RunPhase(Phase::Render);
    }
    _currentPhase = Phase::EndOfFrame;
    RoutineScheduler::Instance().ResumeEndOfFrame();
    RunPhase(Phase::EndOfFrame);
    _inFrame = false;
}

}  // namespace bb
