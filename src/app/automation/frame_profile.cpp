/*
 * Times frames of the fixed step one by one and reduces the times to a median, a 90th percentile
 * and a maximum. Each pass steps the shared frame loop, draws in software if a drawer was given,
 * and stores a CPU and a wall sample under the same frame number. The two lists are summarised
 * separately, so their costliest frames may differ.
 */
#include "app/automation/frame_profile.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "app/automation/process_stats.h"
#include "platform/loop/clock.h"
#include "platform/loop/drivers.h"
#include "platform/loop/frame_loop.h"
#include "platform/render/canvas.h"
#include "platform/render/draw_list.h"
#include "platform/render/overlay.h"
#include "platform/render/scene_drawer.h"
#include "platform/render/soft/soft_renderer.h"

namespace bb::automation {
namespace {

struct Sample {
    double ms;
    std::int64_t frame;
};

FrameCosts Summarise(std::vector<Sample> samples) {
    FrameCosts costs;
    if (samples.empty())
        return costs;
    // Of equally slow frames, max_element returns the first, so the earliest is reported. This has
    // to precede the sort, which does not keep equal samples in order.
    const auto worst = std::max_element(samples.begin(), samples.end(),
                                        [](Sample a, Sample b) { return a.ms < b.ms; });
    costs.maxMs = worst->ms;
    costs.maxFrame = worst->frame;
    std::sort(samples.begin(), samples.end(), [](Sample a, Sample b) { return a.ms < b.ms; });
    // With 10 samples this is index 5, the upper of the two middle ones, and the 90th percentile
    // is index 9; with 100 they are 50 and 90.
    costs.medianMs = samples[samples.size() / 2].ms;
    costs.p90Ms = samples[std::min(samples.size() - 1, samples.size() * 9 / 10)].ms;
    return costs;
}

}  // namespace

FrameProfile ProfileFrames(std::int64_t n, SceneDrawer* drawer) {
    FrameProfile profile;
    if (n <= 0)
        return profile;
    std::unique_ptr<SoftRenderer> renderer;
    if (drawer)
        renderer =
            std::make_unique<SoftRenderer>(Screen::Instance().Width(), Screen::Instance().Height());
    DrawList list;
    std::vector<Sample> cpu, wall;
    // Room is reserved up front so that growing the lists does not count towards a frame; the CPU
    // sample is stored inside the wall interval.
    cpu.reserve(static_cast<std::size_t>(n));
    wall.reserve(static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i) {
        const double cpuStart = ProcessCpuSeconds();
        const auto wallStart = std::chrono::steady_clock::now();
        FrameLoop::Instance().Step(kFrameStep);
        if (drawer) {
            drawer->Build(list);
            AppendScreenOverlay(list);
            renderer->Draw(list);
        }
        const auto frame = Clock::Instance().FrameCount();
        cpu.push_back({(ProcessCpuSeconds() - cpuStart) * 1000.0, frame});
        wall.push_back(
            {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart)
                 .count(),
             frame});
    }
    profile.frames = n;
    profile.cpu = Summarise(std::move(cpu));
    profile.wall = Summarise(std::move(wall));
    return profile;
}

}  // namespace bb::automation
