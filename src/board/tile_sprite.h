#pragma once
// The handle by which the board passes ball sprites to the views. The board never looks
// inside a sprite; it only stores the level's set and hands it to each cell's view.
#include <memory>
#include <vector>

namespace bb {

struct Sprite;

using TileSprite = std::shared_ptr<const Sprite>;
using TileSpriteSet = std::vector<TileSprite>;

}  // namespace bb
