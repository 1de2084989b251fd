#include "platform/render/soft/band_threads.h"

namespace bb {

// The page is built without threads: every frame is drawn in one band.
int BandThreadLimit() {
    return 1;
}

}  // namespace bb
