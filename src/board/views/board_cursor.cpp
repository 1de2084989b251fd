/*
 * Turns key presses into moves and taps on the board and marks the current cell with a ring node
 * made on first use. OnEnable registers the two input listeners and OnDisable takes them back. In
 * between, OnKey changes _pos and PlaceRing brings the ring to it, while OnPointer hides the ring.
 * _shown decides whether a key reveals the ring or acts, and _pos survives hiding, so the ring
 * comes back on the cell it left.
 */
#include "board/views/board_cursor.h"

#include <algorithm>

#include "board/const.h"
#include "board/grid.h"
#include "board/views/tile.h"
#include "framework/ui/ui_man.h"
#include "platform/assets/asset_store.h"
#include "platform/scene/graphic.h"
#include "platform/tween/node_tweens.h"

namespace bb {
namespace {

constexpr const char* kRingSprite = "board_fx/cursor_ring";
constexpr float kPopScale = 1.18f;
constexpr float kPopSeconds = 0.12f;

bool PopupShowing() {
    UIMan* ui = UIMan::Existing();
    return ui != nullptr && ui->IsPopupShowing();
}

}  // namespace

BoardCursor* BoardCursor::Attach(Node* tileRoot, Grid* grid) {
    if (tileRoot == nullptr)
        return nullptr;
    auto* cursor = tileRoot->GetComponent<BoardCursor>();
    if (cursor == nullptr)
        cursor = tileRoot->AddComponent<BoardCursor>();
    cursor->SetGrid(grid);
    return cursor;
}

void BoardCursor::OnEnable() {
    // A nonzero id means the listeners are in place; a second key listener would move the ring two
    // cells per press.
    if (_listener != 0)
        return;
    std::weak_ptr<Component> self = weak_from_this();
    _listener = InputRouter::Instance().AddKeyListener([self](Key key) {
        // The router holds this callback, so it captures a weak pointer: the callback neither
        // keeps the cursor alive nor calls into one that is gone.
        auto alive = self.lock();
        if (alive != nullptr && !alive->IsDestroyed())
            static_cast<BoardCursor*>(alive.get())->OnKey(key);
    });
    if (_pointerListener == 0) {
        _pointerListener = InputRouter::Instance().AddPointerListener([self] {
            auto alive = self.lock();
            if (alive != nullptr && !alive->IsDestroyed())
                static_cast<BoardCursor*>(alive.get())->OnPointer();
        });
    }
}

void BoardCursor::OnDisable() {
    if (_listener != 0)
        InputRouter::Instance().RemoveKeyListener(_listener);
    if (_pointerListener != 0)
        InputRouter::Instance().RemovePointerListener(_pointerListener);
    _listener = _pointerListener = 0;
}

void BoardCursor::OnPointer() {
    if (!_shown)
        return;
    _shown = false;
    if (Node* ring = _ring.Get())
        ring->SetActive(false);
}

void BoardCursor::LateUpdate() {
    Node* ring = _ring.Get();
    Node* board = GetNode();
    if (ring == nullptr || board == nullptr || !_shown)
        return;
    // Child indices start at 0, so among 101 children the ring belongs at 100. The test avoids
    // reordering the children on frames where it is already there.
    if (ring->SiblingIndex() != static_cast<int>(board->ChildCount()) - 1)
        ring->SetAsLastSibling();
}

void BoardCursor::OnKey(Key key) {
    int dx = 0, dy = 0;
    switch (key) {
        case Key::Left:
            dx = -1;
            break;
        case Key::Right:
            dx = 1;
            break;
        case Key::Up:
            dy = -1;
            break;
        case Key::Down:
            dy = 1;
            break;
        case Key::Enter:
        case Key::Space:
            break;
        default:
            return;
    }
    if (PopupShowing())
        return;
    if (!_shown) {
        Reveal();
        return;
    }
    if (dx != 0 || dy != 0) {
        // At the start cell (0, 9) Left gives x = -1, which is clamped back to 0; next then equals
        // _pos and the ring does not pop.
        const TilePos next{std::clamp(_pos.x + dx, 0, Const::GRID_W - 1),
                           std::clamp(_pos.y + dy, 0, Const::GRID_H - 1)};
        if (next != _pos) {
            _pos = next;
            PlaceRing(true);
        }
        return;
    }
    if (_grid == nullptr)
        return;
    if (TileData* cell = _grid->Find(_pos.x, _pos.y)) {
        // Click returns false for an empty cell, so the pop here confirms that a tap was sent.
        if (Tile::Click(*cell))
            PlaceRing(true);
    }
}

void BoardCursor::Reveal() {
    _shown = true;
    PlaceRing(true);
}

Node* BoardCursor::EnsureRing() {
    // The reference goes null once the ring node is destroyed, and the next call then builds a new
    // ring.
    if (Node* ring = _ring.Get())
        return ring;
    Node* board = GetNode();
    if (board == nullptr)
        return nullptr;
    std::shared_ptr<Node> ring = Node::Create("cursor_ring", board);
    ring->SetSizeDelta({RING_SIZE, RING_SIZE});
    auto* image = ring->AddComponent<Image>();
    // The ring lies over the cells, so it must let pointer presses through to the tile beneath.
    image->SetRaycastTarget(false);
    if (auto sprite = AssetStore::Instance().FindSprite(kRingSprite)) {
        image->SetSprite(std::move(sprite));
    } else {
        image->SetColor({1.0f, 0.85f, 0.2f, 0.35f});  // a plain marker still shows the cell
    }
    _ring = NodeRef(ring);
    return ring.get();
}

void BoardCursor::PlaceRing(bool pop) {
    Node* ring = EnsureRing();
    if (ring == nullptr)
        return;
    const Vec2 centre = Grid::GetTileCenter(_pos.x, _pos.y);
    ring->SetLocalPosition({centre.x, centre.y, 0.0f});
    ring->SetActive(_shown);
    ring->SetAsLastSibling();  // above every cell view
    if (!pop)
        return;
    // A pop still running from the last move would keep writing the scale, so it ends before the
    // new one starts.
    KillTweensOf(ring);
    ring->SetLocalScale({kPopScale, kPopScale, 1.0f});
    Scale(ring, Vec3{1.0f, 1.0f, 1.0f}, kPopSeconds).SetEase(Ease::OutQuad);
}

}  // namespace bb
