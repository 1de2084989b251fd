#include "platform/assets/asset_arrival.h"

namespace bb {

// The desktop's assets are installed with the program.
bool AssetsArrived() {
    return true;
}

float AssetsArrivedShare() {
    return 1.0f;
}

}  // namespace bb
