/*
 * Binds a cell's data to a copy of the tile template and plays the ball animations on its icon.
 * The constructor finds the sub-parts and routes presses through OnPress to Click, which sends the
 * tap event. The animations first call StopMove, so one at a time drives the icon; the entry,
 * hint, flash and nudge keep their sequence in _curSequ, while a plain glide is a loose tween on
 * the icon node. The sparkle is a routine on the star node and is left out of StopMove.
 */
#include "board/views/tile.h"

#include <fmt/format.h>

#include <exception>

#include "board/const.h"
#include "board/tile_data.h"
#include "board/views/view_lookup.h"
#include "framework/core/event_bus.h"
#include "framework/ui/ui_binder.h"
#include "platform/log/log.h"
#include "platform/scene/graphic.h"
#include "platform/scene/pointer.h"
#include "platform/scene/text.h"
#include "platform/tween/node_tweens.h"

namespace bb {
namespace {

// Moves only the icon's local y; x and z stay where they are.
TweenHandle LocalMoveY(Node* node, float y, float duration) {
    // Both callbacks go through a weak reference, since the icon may be destroyed while the tween
    // is still running.
    NodeRef ref(node);
    return To<float>(
               [ref] {
                   Node* n = ref.Get();
                   return n != nullptr ? n->LocalPosition().y : 0.0f;
               },
               [ref](float value) {
                   if (Node* n = ref.Get()) {
                       // The position is read afresh on each step, so writing y keeps whatever x
                       // and z the icon has by then.
                       Vec3 p = n->LocalPosition();
                       p.y = value;
                       n->SetLocalPosition(p);
                   }
               },
               y, duration)
        .SetTarget(node)
        .SetLifetime(node->Weak());
}

// Moves only the icon's local x.
TweenHandle LocalMoveX(Node* node, float x, float duration) {
    NodeRef ref(node);
    return To<float>(
               [ref] {
                   Node* n = ref.Get();
                   return n != nullptr ? n->LocalPosition().x : 0.0f;
               },
               [ref](float value) {
                   if (Node* n = ref.Get()) {
                       Vec3 p = n->LocalPosition();
                       p.x = value;
                       n->SetLocalPosition(p);
                   }
               },
               x, duration)
        .SetTarget(node)
        .SetLifetime(node->Weak());
}

// The star is looked up again after the wait because the part may be destroyed in the meantime.
Routine Sparkle(NodeRef star, float seconds) {
    if (Node* n = star.Get())
        n->SetActive(true);
    co_await WaitSeconds(seconds);
    if (Node* n = star.Get())
        n->SetActive(false);
}

}  // namespace

Tile::Tile(Node* view, TileData& cell)
    : _view(view), _data(cell), _self(std::make_shared<Tile*>(this)) {
    if (view == nullptr)
        return;
    Image* icon = views::LookupComponent<Image>(view, "icon");
    _icon = WeakOf(icon);
    _iconNode = NodeRef(icon != nullptr ? icon->GetNode() : nullptr);
    Text* txtId = views::LookupComponent<Text>(view, "txt_id");
    _txtId = WeakOf(txtId);
    _star = NodeRef(views::LookupNode(view, "star"));
    if (icon == nullptr)
        log::Error("<color=red>Tile {}: the view has no icon image</color>", view->Name());
    if (txtId != nullptr)
        txtId->GetNode()->SetActive(false);
    if (Node* star = _star.Get())
        star->SetActive(false);

    // A Clickable that came with the template is reused, so the part does not end up with two.
    auto* clickable = view->GetComponent<Clickable>();
    if (clickable == nullptr)
        clickable = view->AddComponent<Clickable>();
    // The part can outlive this Tile. _self dies with the Tile, so lock() fails from then on and a
    // late press is ignored.
    std::weak_ptr<Tile*> self = _self;
    clickable->onPointerDown = [self](const PointerEvent&) {
        if (auto tile = self.lock())
            (*tile)->OnPress();
    };
}

// The nodes are not owned here and may live on, so the routines and tweens started on them are
// stopped by hand.
Tile::~Tile() {
    _routines.StopAll();
    _curSequ.Kill();
    if (Node* icon = _iconNode.Get())
        KillTweensOf(icon);
    if (Image* image = Icon())
        KillTweensOf(image);
}

// Null as soon as either the image or its node is gone, so a caller that gets an image may also
// rely on _iconNode.
Image* Tile::Icon() const {
    auto icon = _icon.lock();
    return icon != nullptr && _iconNode.Get() != nullptr ? icon.get() : nullptr;
}

void Tile::SetActive(bool active) {
    if (Node* view = _view.Get())
        view->SetActive(active);
}

void Tile::SetPos(float x, float y) {
    if (Node* view = _view.Get())
        view->SetLocalPosition({x, y, 0.0f});
}

Vec3 Tile::Position() const {
    Node* view = _view.Get();
    return view != nullptr ? view->WorldPosition() : Vec3{};
}

void Tile::SetIcons(const TileSpriteSet& icons) {
    _icons = icons;
}

// A negative index hides the icon. An index past the end of the set shows the icon with the sprite
// it already had.
void Tile::SetIcon(int index) {
    Node* iconNode = _iconNode.Get();
    Image* icon = Icon();
    if (iconNode == nullptr || icon == nullptr)
        return;
    if (index < 0) {
        iconNode->SetActive(false);
        return;
    }
    iconNode->SetActive(true);
    // A flash leaves the icon at alpha 0; without this reset a reused cell would stay invisible.
    icon->SetColor(Color::White());
    if (static_cast<std::size_t>(index) < _icons.size())
        icon->SetSprite(_icons[static_cast<std::size_t>(index)]);
}

void Tile::UpdateInfo() {
    if (Node* view = _view.Get())
        view->SetName(fmt::format("t_{}_{} ({})", _data.x, _data.y, _data.id));
}

void Tile::SetIconPos(float x, float y) {
    if (Node* icon = _iconNode.Get())
        icon->SetLocalPosition({x, y, 0.0f});
}

// Position and alpha stay as the stopped animation left them, so a caller that needs the icon
// centred must place it itself, as StopHint and ShowNudge do.
void Tile::StopMove() {
    if (Node* icon = _iconNode.Get()) {
        KillTweensOf(icon);
        icon->SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    if (Image* image = Icon())
        KillTweensOf(image);
    _curSequ.Kill();
    _curSequ = SequenceHandle();
    _hinting = false;
}

void Tile::MoveIcon(float x, float y, float time, std::function<void()> callback, Ease ease,
                    float delay) {
    StopMove();
    Node* icon = _iconNode.Get();
    // Without an icon the callback is dropped, not called.
    if (icon == nullptr)
        return;
    TweenHandle glide = LocalMove(icon, {x, y, 0.0f}, time).SetEase(ease).SetDelay(delay);
    if (callback)
        glide.OnComplete(std::move(callback));
}

void Tile::MoveOffsetBack(float tx, float ty, float time, std::function<void()> callback, Ease ease,
                          float delay) {
    // The icon jumps to the offset first and then glides to the cell's centre, so the ball seems
    // to arrive from elsewhere while the view stays put. StopMove inside MoveIcon does not undo
    // the jump.
    SetIconPos(tx, ty);
    MoveIcon(0.0f, 0.0f, time, std::move(callback), ease, delay);
}

void Tile::MoveOffsetBack(float tx, float ty, float time, Ease ease) {
    MoveOffsetBack(tx, ty, time, nullptr, ease, 0.0f);
}

// Returns when the ball first reaches its place, not when the bounces end. With t = 1 and delay =
// 0.2 it returns 1.2, while the four bounce steps add 0.5 and end at 1.7. The same figure is
// returned without an icon, so callers can still time the fall.
float Tile::OnTileEnter(float time, float delay) {
    StopMove();
    // A time of exactly 0 asks for the default length.
    const float t = time == 0.0f ? Const::TILE_ENTER_TIME : time;
    Node* icon = _iconNode.Get();
    Node* view = _view.Get();
    if (icon == nullptr || view == nullptr)
        return t + delay;
    // Relative to the view's own height, so every icon starts on one line above the board.
    icon->SetLocalPosition({0.0f, ENTER_HEIGHT - view->LocalPosition().y, 0.0f});
    SequenceHandle sequ = NewSequence();
    sequ.Append(LocalMoveY(icon, 0.0f, t))
        .Append(LocalMoveY(icon, 16.0f, 0.2f * t))
        .Append(LocalMoveY(icon, -8.0f, 0.1f * t))
        .Append(LocalMoveY(icon, 6.0f, 0.1f * t))
        .Append(LocalMoveY(icon, 0.0f, 0.1f * t));
    sequ.SetDelay(delay).SetLifetime(icon->Weak());
    _curSequ = sequ;
    return t + delay;
}

void Tile::ShowHint(float time) {
    StopMove();
    const float t = time == 0.0f ? Const::TILE_HINT_TIME : time;
    Node* icon = _iconNode.Get();
    if (icon == nullptr)
        return;
    // One bounce: squash, leap, two smaller hops, rest, pause. Each step's scale starts with
    // its move; the next step starts when the move ends.
    struct Step {
        float y, sx, sy, move, scale;
    };
    static constexpr Step kSteps[] = {
        {-2.0f, 1.1f, 0.9f, 0.2f, 0.2f},    {20.0f, 0.9f, 1.1f, 0.2f, 0.2f},
        {-4.0f, 1.05f, 0.95f, 0.15f, 0.1f}, {12.0f, 0.95f, 1.05f, 0.15f, 0.1f},
        {0.0f, 1.0f, 1.0f, 0.1f, 0.1f},
    };
    SequenceHandle sequ = NewSequence();
    for (const Step& s : kSteps) {
        sequ.Append(LocalMoveY(icon, s.y, s.move * t))
            .Join(Scale(icon, Vec3{s.sx, s.sy, 1.0f}, s.scale * t));
    }
    // The moves take 0.2 + 0.2 + 0.15 + 0.15 + 0.1 = 0.8 of t, so this pause makes one round last
    // exactly t.
    sequ.AppendInterval(0.2f * t);
    // Loops until StopMove kills it or the icon is gone.
    sequ.SetLoops(-1).SetLifetime(icon->Weak());
    _curSequ = sequ;
    _hinting = true;
}

// StopMove may catch the icon in mid-hop, so it is put back on the cell's centre afterwards.
void Tile::StopHint() {
    StopMove();
    SetIconPos(0.0f, 0.0f);
}

void Tile::SetFlash(float time) {
    StopMove();
    const float t = time == 0.0f ? FLASH_TIME : time;
    Image* icon = Icon();
    if (icon == nullptr)
        return;
    // Pause before each fade, in units of t; the icon ends invisible.
    struct Step {
        float pause, alpha;
    };
    // The pauses add up to t and the five fades come on top: with the default 1.5 the flash lasts
    // 1.5 + 5 * 0.02 = 1.6 seconds.
    static constexpr Step kSteps[] = {
        {0.3f, 0.0f}, {0.3f, 1.0f}, {0.2f, 0.0f}, {0.1f, 1.0f}, {0.1f, 0.0f}};
    static constexpr float kFadeSeconds = 0.02f;
    SequenceHandle sequ = NewSequence();
    for (const Step& s : kSteps)
        sequ.AppendInterval(s.pause * t).Append(Fade(icon, s.alpha, kFadeSeconds));
    // _iconNode is alive here, because Icon() returns null without it.
    sequ.SetLifetime(_iconNode.Get()->Weak());
    _curSequ = sequ;
}

void Tile::ShowMergeFX() {
    // A second removal on this cell within the sparkle's time restarts it rather than letting
    // the first one hide the second early.
    _sparkle.Stop();
    // The sparkle is larger than a cell: drawn after the neighbours so none of them covers it.
    if (Node* view = _view.Get())
        view->SetAsLastSibling();
    _sparkle = _routines.Start(Sparkle(_star, SPARKLE_TIME));
}

void Tile::ShowNudge() {
    StopMove();
    Node* icon = _iconNode.Get();
    if (icon == nullptr)
        return;
    // The shake swings around x = 0, so an icon stopped in mid-glide is centred first.
    SetIconPos(0.0f, 0.0f);
    // A shake that dies down, with a small squash on the first swing; fractions of NUDGE_TIME.
    struct Step {
        float x, sx, sy, share;
    };
    // The shares add up to 1, so the shake lasts NUDGE_TIME; the first swing takes 0.18 * 0.32,
    // about 0.058 seconds.
    static constexpr Step kSteps[] = {
        {-12.0f, 0.92f, 1.08f, 0.18f}, {11.0f, 1.06f, 0.94f, 0.24f}, {-7.0f, 0.97f, 1.03f, 0.2f},
        {4.0f, 1.0f, 1.0f, 0.18f},     {0.0f, 1.0f, 1.0f, 0.2f},
    };
    SequenceHandle sequ = NewSequence();
    for (const Step& s : kSteps) {
        const float seconds = s.share * NUDGE_TIME;
        sequ.Append(LocalMoveX(icon, s.x, seconds).SetEase(Ease::OutQuad))
            .Join(Scale(icon, Vec3{s.sx, s.sy, 1.0f}, seconds));
    }
    sequ.SetLifetime(icon->Weak());
    _curSequ = sequ;
}

void Tile::OnPress() {
    Click(_data);
}

// Static and driven by the cell's data, so the keyboard cursor can tap without holding a Tile. The
// cast gives null when the cell has no view, and the log then falls back to the cell's own name.
bool Tile::Click(TileData& cell) {
    if (cell.IsDisabled())
        return false;
    auto* tile = dynamic_cast<Tile*>(cell.view);
    Node* view = tile != nullptr ? tile->ViewNode() : nullptr;
    log::Info("Tile {} has been clicked", view != nullptr ? view->Name() : cell.name);
    GEvent::Send(Events::OnClickTile, &cell);
    return true;
}

std::unique_ptr<ITileView> CreateTileView(Node* tileTemplate, Node* tileRoot, TileData& cell) {
    if (tileTemplate == nullptr) {
        log::Error("<color=red>Tile {}: no tile template; the cell has no view</color>", cell.name);
        return nullptr;
    }
    std::shared_ptr<Node> view = Instantiate(*tileTemplate, tileRoot);
    view->SetName(cell.name);
    view->SetActive(true);
    return std::make_unique<Tile>(view.get(), cell);
}

}  // namespace bb
