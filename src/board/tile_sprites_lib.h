#pragma once
// The library of ball sprites from which each level draws its colour set. Sprites are handed
// out in a fixed order (the configured one on the first pass, a new shuffle on every later
// pass), so consecutive levels show different colours.
#include <algorithm>
#include <cstddef>
#include <numeric>
#include <utility>
#include <vector>

#include "board/tile_sprite.h"
#include "platform/log/log.h"
#include "platform/random/random.h"

namespace bb {

// TSprite must be copyable and equality-comparable (two equal values are the same sprite).
template <class TSprite>
class BasicTileSpritesLib {
  public:
    BasicTileSpritesLib() = default;
    explicit BasicTileSpritesLib(std::vector<TSprite> sprites) : _sprites(std::move(sprites)) {}

    void SetSprites(std::vector<TSprite> sprites) { _sprites = std::move(sprites); }
    const std::vector<TSprite>& Sprites() const { return _sprites; }
    int Count() const { return static_cast<int>(_sprites.size()); }
    int CurIndex() const { return _curIndex; }
    const std::vector<int>& Orders() const { return _orders; }

    // Restarts at the configured order.
    void Init() {
        _curIndex = -1;
        _orders.resize(_sprites.size());
        std::iota(_orders.begin(), _orders.end(), 0);
    }

    // Each position but the last two is swapped with a uniform draw from itself to the end.
    void Shuffle() {
        const int count = static_cast<int>(_orders.size());
        for (int i = 0; i < count - 2; ++i) {
            const int j = random::Range(i, count);
            std::swap(_orders[i], _orders[j]);
        }
    }

    // The next sprite in order; past the end a new pass starts with a fresh shuffle. An empty
    // library gives a default-constructed sprite.
    TSprite GetNextSprite() {
        if (_orders.size() != _sprites.size())
            Init();
        if (_sprites.empty())
            return TSprite{};
        ++_curIndex;
        if (_curIndex < 0 || _curIndex >= Count()) {
            _curIndex = 0;
            Shuffle();
        }
        return _sprites[_orders[_curIndex]];
    }

    // `count` distinct sprites in the order drawn. Asking for more sprites than the library
    // holds would never end; the request is capped at the library's size instead.
    std::vector<TSprite> GetSprites(int count) {
        if (count > Count()) {
            log::Error("<color=red>TileSpritesLib: {} sprites asked, only {} configured</color>",
                       count, Count());
            count = Count();
        }
        std::vector<TSprite> result;
        result.reserve(count > 0 ? static_cast<std::size_t>(count) : 0);
        // Every distinct sprite shows up within two passes; equal entries in the library could
        // otherwise keep the loop from ever reaching `count`.
        for (int draws = 0; static_cast<int>(result.size()) < count; ++draws) {
            if (draws >= 2 * Count()) {
                log::Error("<color=red>TileSpritesLib: only {} distinct sprites</color>",
                           result.size());
                break;
            }
            TSprite next = GetNextSprite();
            if (std::find(result.begin(), result.end(), next) == result.end()) {
                result.push_back(std::move(next));
            }
        }
        return result;
    }

  private:
    std::vector<TSprite> _sprites;
    int _curIndex = -1;
    std::vector<int> _orders;
};

using TileSpritesLib = BasicTileSpritesLib<TileSprite>;

}  // namespace bb
