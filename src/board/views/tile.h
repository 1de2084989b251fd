#pragma once
// The view of one board cell: a copy of the tile template under the board root that shows the
// cell's ball as an icon, turns a pointer press into the tap event and plays the ball
// animations. Every animation moves, scales or fades the icon inside the cell; the view itself
// stays at the cell's centre. Any new animation replaces the running one (StopMove), except
// the removal sparkle, which runs beside it.
//
// The view part is looked up by reference name ("icon" image, "txt_id" text, "star" node),
// falling back to children of those names. The Tile refers to its nodes weakly: once the part
// is destroyed every call does nothing. Times are seconds of game time, positions UI units
// with y up.
#include <functional>
#include <memory>
#include <string_view>

#include "board/tile_sprite.h"
#include "board/tile_view.h"
#include "platform/loop/routine.h"
#include "platform/scene/node.h"
#include "platform/tween/tween.h"

namespace bb {

class Image;
class Text;
class TileData;

class Tile final : public ITileView {
  public:
    // Every icon starts its entry fall this far above the board's centre line.
    static constexpr float ENTER_HEIGHT = 1300.0f;
    static constexpr float FLASH_TIME = 1.5f;    // the no-move flash when none is given
    static constexpr float SPARKLE_TIME = 0.5f;  // how long the removal sparkle shows
    static constexpr float NUDGE_TIME = 0.32f;   // the wobble of a lone ball

    // Binds to the part whose root is `view` and to `cell`; hides the id label and the sparkle
    // and makes presses on the part reach OnPress.
    Tile(Node* view, TileData& cell);
    ~Tile() override;
    Tile(const Tile&) = delete;
    Tile& operator=(const Tile&) = delete;

    // ---- ITileView
    void SetActive(bool active) override;
    void SetPos(float x, float y) override;
    Vec3 Position() const override;
    void SetIcons(const TileSpriteSet& icons) override;
    void SetIcon(int index) override;
    void UpdateInfo() override;
    float OnTileEnter(float time, float delay) override;
    void MoveOffsetBack(float tx, float ty, float time, Ease ease) override;
    void ShowHint(float time) override;
    void StopHint() override;
    void SetFlash(float time) override;
    void ShowMergeFX() override;
    void ShowNudge() override;

    // ---- the rest of the view's animations
    void SetIconPos(float x, float y);
    // Kills every tween on the icon, resets its scale to 1 and drops the running sequence.
    void StopMove();
    // Glides the icon to local (x, y) over `time`, starting after `delay`; `callback` (may be
    // empty) runs on arrival.
    void MoveIcon(float x, float y, float time, std::function<void()> callback, Ease ease,
                  float delay);
    void MoveOffsetBack(float tx, float ty, float time, std::function<void()> callback, Ease ease,
                        float delay);

    // A pointer press (not the release): the tap event for a ball, nothing for an empty cell.
    void OnPress();
    // The tap of `cell`: logs and sends OnClickTile with it unless the cell is empty; true
    // when sent. Presses and the keyboard cursor both come here.
    static bool Click(TileData& cell);

    TileData& Data() const { return _data; }
    Node* ViewNode() const { return _view.Get(); }
    Node* IconNode() const { return _iconNode.Get(); }
    Image* Icon() const;
    Node* Star() const { return _star.Get(); }
    const TileSpriteSet& Icons() const { return _icons; }
    // The entry, hint or flash sequence is running.
    bool IsAnimating() const { return _curSequ.IsActive(); }
    // The running sequence is the hint bounce (not the entry fall or the no-move flash).
    bool IsShowingHint() const { return _hinting && _curSequ.IsActive(); }
    bool IsSparkling() const { return _sparkle.IsRunning(); }

  private:
    NodeRef _view;
    NodeRef _iconNode;
    std::weak_ptr<Image> _icon;
    std::weak_ptr<Text> _txtId;
    NodeRef _star;
    TileData& _data;
    TileSpriteSet _icons;
    SequenceHandle _curSequ;
    bool _hinting = false;  // _curSequ was started by ShowHint
    RoutineHandle _sparkle;
    // Lets the press callback on the part notice that this view is gone.
    std::shared_ptr<Tile*> _self;
    // Last member: destroyed first, so the sparkle never outlives what it uses.
    RoutineHost _routines;
};

// A cell's view: a copy of `tileTemplate` under `tileRoot` named after the cell, active,
// linked to `cell` (the caller stores it in cell.view). Null (one log line) without a template.
std::unique_ptr<ITileView> CreateTileView(Node* tileTemplate, Node* tileRoot, TileData& cell);

}  // namespace bb
