#pragma once
// The game's generated art, one function per atlas. Each writes into `dir`.
#include <string>

#include "raster.h"

namespace artgen {

// The ball sprite of colour `index` (0..7), 128 x 128 pixels.
Canvas BallArt(int index);

// Eight glossy balls "ball_1" .. "ball_8", each hue with its own white symbol, plus the
// removal sparkle; atlas "balls".
bool WriteBalls(const std::string& dir);
// Buttons, cards, the toast background and small icons of the reward theme; atlas "ui_common".
bool WriteUiCommon(const std::string& dir);
// The loading screen: night-sky background, title lettering, gold loading bar; atlas "loading".
bool WriteLoading(const std::string& dir, const std::string& fontPath);

}  // namespace artgen
