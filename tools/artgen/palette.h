#pragma once
// The reward theme's colours, shared by the atlases so the pieces match.
#include "raster.h"

namespace artgen {

inline const Rgba kRed = Hex(0xD52B31);
inline const Rgba kGold = Hex(0xF4D405);
inline const Rgba kOrange = Hex(0xFB7E3D);
inline const Rgba kTan = Hex(0xDB8C4D);

}  // namespace artgen
