/*
 * Limits drawing threads to 1 through 8; an unknown core count, reported as 0, gives 1.
 */
#include "platform/render/soft/band_threads.h"

#include <algorithm>
#include <thread>

namespace bb {

int BandThreadLimit() {
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
}

}  // namespace bb
