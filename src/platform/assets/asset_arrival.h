#pragma once
// Whether the packaged assets are all there yet. The page downloads the loading screen's first
// and the rest while that screen shows; on the desktop everything is there from the start.
namespace bb {

// True once every packaged asset can be read.
bool AssetsArrived();
// How much of the assets' download has arrived, 0..1 (1 once they have all arrived).
float AssetsArrivedShare();

}  // namespace bb
