#pragma once
// Puzzle constants shared by the board, the level lifecycle and the reward hooks. Times are
// seconds of game time; distances are UI units.

namespace bb {

struct Const {
    static constexpr int GRID_W = 10;  // columns
    static constexpr int GRID_H = 10;  // rows
    static constexpr int GRID_COUNT = GRID_W * GRID_H;
    static constexpr float TILE_WITH = 102.0f;  // horizontal cell pitch (the name is historical)
    static constexpr float TILE_HEIGHT = 102.0f;
    static constexpr float TILE_MOVE_TIME = 0.15f;  // one left shift
    static constexpr float TILE_DROP_TIME = 0.3f;   // one fall
    static constexpr float TILE_HINT_TIME = 1.6f;   // one hint bounce
    static constexpr float TILE_ENTER_TIME = 0.5f;  // a ball's entry fall
    static constexpr float SCORE_FLY_TIME = 0.2f;   // a score label's flight
    static constexpr int TILE_ID_EMPTY = 0;
    static constexpr int TILE_UNIT_SCORE = 5;       // score step per removed ball
    static constexpr float HINT_TIME = 4.0f;        // idleness before a hint
    static constexpr float SAVE_INTERVAL = 3.0f;    // minimum gap between throttled saves
    static constexpr float FLOWER_INC_NUM = 0.02f;  // default flower growth per level
};

}  // namespace bb
