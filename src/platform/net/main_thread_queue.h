#pragma once
// Work posted from any thread, run later on the main thread. The owner drains it once per frame
// (from the frame loop's update phase), so callbacks never run on a worker thread.
#include <functional>
#include <mutex>
#include <vector>

namespace bb::net {

class MainThreadQueue {
  public:
    void Post(std::function<void()> work);
    // Runs everything posted before this call, in posting order. Work posted while draining
    // waits for the next drain, so a callback that posts again cannot spin the frame.
    void Drain();
    bool Empty() const;

  private:
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _pending;
};

}  // namespace bb::net
