#include "platform/net/main_thread_queue.h"

#include <exception>

#include "platform/log/log.h"

namespace bb::net {

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard lock(_mutex);
    _pending.push_back(std::move(work));
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(_mutex);
        batch.swap(_pending);
    }
    for (auto& work : batch) {
        // A throwing callback must not take the rest of the batch (or the frame) with it.
        try {
            work();
        } catch (const std::exception& e) {
            log::Error("main thread work failed: {}", e.what());
        } catch (...) {
            log::Error("main thread work failed: unknown exception");
        }
    }
}

bool MainThreadQueue::Empty() const {
    std::lock_guard lock(_mutex);
    return _pending.empty();
}

}  // namespace bb::net
