/*
 * Blocks until the driver's Run returns, then hands its frame count to onEnd if set.
 */
#include "platform/loop/drivers.h"

namespace bb {

void StartRealtimeLoop(RealtimeDriver& driver, std::function<void(std::int64_t frames)> onEnd) {
    const std::int64_t frames = driver.Run();
    if (onEnd)
        onEnd(frames);
}

}  // namespace bb
