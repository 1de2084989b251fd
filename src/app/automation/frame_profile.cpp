#include "app/automation/frame_profile.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "app/automation/process_stats.h"
#include "platform/loop/clock.h"
#include "platform/loop/drivers.h"
#include "platform/loop/frame_loop.h"
#include "platform/render/canvas.h"
#include "platform/render/draw_list.h"
#include "platform/render/scene_drawer.h"
#include "platform/render/soft/soft_renderer.h"

namespace bb::automation {

FrameProfile ProfileFrames(std::int64_t n, SceneDrawer* drawer) {
    FrameProfile profile;
    if (n <= 0)
        return profile;
    std::unique_ptr<SoftRenderer> renderer;
    if (drawer)
        renderer =
            std::make_unique<SoftRenderer>(Screen::Instance().Width(), Screen::Instance().Height());
    DrawList list;
    std::vector<double> costs;
    costs.reserve(static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i) {
        const double start = ThreadCpuSeconds();
        FrameLoop::Instance().Step(kFrameStep);
        if (drawer) {
            drawer->Build(list);
            renderer->Draw(list);
        }
        const double ms = (ThreadCpuSeconds() - start) * 1000.0;
        if (ms > profile.maxMs) {
            profile.maxMs = ms;
            profile.maxFrame = Clock::Instance().FrameCount();
        }
        costs.push_back(ms);
    }
    std::sort(costs.begin(), costs.end());
    profile.frames = n;
    profile.medianMs = costs[costs.size() / 2];
    profile.p90Ms = costs[std::min(costs.size() - 1, costs.size() * 9 / 10)];
    return profile;
}

}  // namespace bb::automation
