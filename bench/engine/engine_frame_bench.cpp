// Cost of one engine frame (FrameLoop::Step at 1/60 s) with 1 000 live tweens and 1 000
// routines that are waiting. Target: <= 0.25 ms median.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/loop/drivers.h"
#include "platform/loop/frame_loop.h"
#include "platform/loop/routine.h"
#include "platform/scene/node.h"
#include "platform/tween/node_tweens.h"
#include "platform/tween/tween.h"

namespace bb {
namespace {

constexpr int kTweens = 1000;
constexpr int kRoutines = 1000;

Routine WaitLong(int* resumed) {
    for (;;) {
        co_await WaitSeconds(3600);
        ++*resumed;
    }
}

Routine EveryFrame(int* resumed) {
    for (;;) {
        co_await WaitNextFrame();
        ++*resumed;
    }
}

void StartRoutines(RoutineHost& host, bool everyFrame, int* resumed) {
    for (int i = 0; i < kRoutines; ++i) {
        host.Start(everyFrame ? EveryFrame(resumed) : WaitLong(resumed));
    }
}

void RunFrames(benchmark::State& state) {
    FrameLoop& loop = FrameLoop::Instance();
    for (auto _ : state) {
        loop.Step(kFrameStep);
    }
}

// Number tweens on plain floats; routines waiting on a long timed wait.
void BM_EngineFrame(benchmark::State& state) {
    std::vector<float> values(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        float* v = &values[i];
        To<float>([v] { return *v; }, [v](float x) { *v = x; }, 100.0f, 1.0f + i % 7)
            .SetLoops(-1, LoopType::Yoyo);
    }
    RoutineHost host;
    int resumed = 0;
    StartRoutines(host, state.range(0) != 0, &resumed);
    RunFrames(state);
    benchmark::DoNotOptimize(values.data());
    host.StopAll();
    TweenManager::Instance().KillAll();
    FrameLoop::Instance().Step(kFrameStep);
}

// Node tweens (local move through the scene's transform setters) instead of plain floats.
void BM_EngineFrameNodeTweens(benchmark::State& state) {
    auto root = Node::Create("bench_root");
    for (int i = 0; i < kTweens; ++i) {
        Node* node = Node::Create("n", root.get()).get();
        LocalMove(node, Vec3{100.0f + i, 50.0f, 0}, 1.0f + i % 7).SetLoops(-1, LoopType::Yoyo);
    }
    RoutineHost host;
    int resumed = 0;
    StartRoutines(host, state.range(0) != 0, &resumed);
    RunFrames(state);
    host.StopAll();
    TweenManager::Instance().KillAll();
    Destroy(root.get());
    FrameLoop::Instance().Step(kFrameStep);
}

// Arg 0: routines wait on a long timed wait; arg 1: they resume every frame.
BENCHMARK(BM_EngineFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineFrameNodeTweens)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bb
