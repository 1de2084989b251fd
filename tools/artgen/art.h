#pragma once
// The game's generated art, one function per atlas. Each writes into `dir`.
#include <string>

#include "raster.h"

namespace artgen {

// The ball sprite of colour `index` (0..7), 128 x 128 pixels times `scale`.
Canvas BallArt(int index, float scale = 1.0f);

// Eight glossy balls "ball_1" .. "ball_8", each hue with its own white symbol, plus the
// removal sparkle; atlas "balls".
bool WriteBalls(const std::string& dir);
// Buttons, cards, the toast background and small icons of the reward theme; atlas "ui_common".
bool WriteUiCommon(const std::string& dir);
// The reward layer's HUD pieces (gauges, tulip, bubble, barrage card, avatars, settings
// icons); atlas "hud".
bool WriteHud(const std::string& dir);
// The loading screen: night-sky background, title lettering, gold loading bar; atlas "loading".
bool WriteLoading(const std::string& dir, const std::string& fontPath);
// The game screen's pieces: night sky, board frame and cells, top bar, plaques, icons, gauges,
// banner, bubble, barrage card, praise words; atlases "main_bg" and "main_view".
bool WriteMainView(const std::string& dir, const std::string& fontPath);

// The keyboard cursor ring and the three praise words; atlas "board_fx".
bool WriteBoardFx(const std::string& dir, const std::string& fontPath);
// The game's icon, a square of balls on the reward theme's red, at each size the desktop
// menus ask for: "ballbloom_<size>.png".
bool WriteIcons(const std::string& dir);
// The web page's loading-screen icon, <dir>/loading_icon.jpg.
bool WritePageIcon(const std::string& dir);
// Illustrations of the one-off popups: red packet, tulip, cash; atlas "popup_fx".
bool WritePopupFx(const std::string& dir);
// The lucky draw's prize wheel (eight lettered segments, gold rim with bulbs), its fixed
// pointer and the centre button; atlas "luckydraw".
bool WriteLuckyDraw(const std::string& dir, const std::string& fontPath);

}  // namespace artgen
