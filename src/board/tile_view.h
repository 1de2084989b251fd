#pragma once
// The seam between the board rules and a cell's view. The rules call these and nothing else;
// a board without views (tests, benchmarks) simply has none attached. All animations move or
// scale the icon inside the cell; the view itself stays at its cell's centre. Times are
// seconds of game time, offsets UI units with y up.
#include <functional>

#include "board/tile_sprite.h"
#include "platform/math/vec.h"
#include "platform/tween/easing.h"

namespace bb {

class ITileView {
  public:
    virtual ~ITileView() = default;

    // Shown or hidden as a whole.
    virtual void SetActive(bool active) = 0;
    // Places the view at local (x, y) in the board.
    virtual void SetPos(float x, float y) = 0;
    // World position of the view; score labels start there.
    virtual Vec3 Position() const = 0;

    // The level's sprite set; SetIcon indexes into it.
    virtual void SetIcons(const TileSpriteSet& icons) = 0;
    // index < 0 hides the icon; otherwise shows it in opaque white, with sprite `index` when
    // the set has one (an index beyond the set keeps the previous sprite).
    virtual void SetIcon(int index) = 0;
    // Refreshes the debug name "t_x_y (id)" from the cell.
    virtual void UpdateInfo() = 0;

    // Entry fall of a new level, starting after `delay` (time 0 means the default entry
    // time); returns entry time + delay.
    virtual float OnTileEnter(float time, float delay) = 0;
    // Places the icon at offset (tx, ty) and glides it back to the centre over `time` with
    // `ease`; replaces any running animation.
    virtual void MoveOffsetBack(float tx, float ty, float time, Ease ease) = 0;
    // Endless hint bounce of period `time` (0 means the default); StopHint returns the icon to
    // rest at the centre with scale 1.
    virtual void ShowHint(float time) = 0;
    virtual void StopHint() = 0;
    // The no-move flash over `time` seconds; the icon ends invisible.
    virtual void SetFlash(float time) = 0;
    // The removal sparkle; runs beside any other animation.
    virtual void ShowMergeFX() = 0;
    // A short wobble answering a tap on a ball that has no partner; replaces any running
    // animation. Views without one do nothing.
    virtual void ShowNudge() {}
};

}  // namespace bb
