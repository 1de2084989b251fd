#pragma once
// Which table entry each level uses: a run of opening levels from a head table, then an
// endless cycle through the loop table. The level lifecycle asks for the first level when it
// is created and for the next one after each finished level, then starts it.
//
// The game state (start 0, continue 1, loop 2) lives in the player record and is recomputed
// from the saved level here at every start-up.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/flow/levels/level_config.h"
#include "player/user_man.h"

namespace bb {

class LevelProgression {
  public:
    static constexpr int GAME_STATE_START = 0;
    static constexpr int GAME_STATE_CONTINUE = 1;
    static constexpr int GAME_STATE_LOOP = 2;

    static constexpr std::string_view LevelJson1 = "Config/Loop/Sheet1";  // head, new players
    static constexpr std::string_view LevelJson2 = "Config/Loop/Sheet2";  // head, returning
    static constexpr std::string_view LevelJson3 = "Config/Loop/Sheet3";  // loop

    // Reads a table by address; none with a reason when it cannot.
    using TableSource =
        std::function<std::optional<LocalLevelConfig>(std::string_view address, std::string&)>;

    // Default source: LocalLevelConfig::Load (the packaged tables).
    explicit LevelProgression(UserMan& user = UserMan::Instance(), TableSource source = {});

    // Loads the three tables and picks the first level from the saved level. A table that is
    // missing or fails validation is replaced by a one-level built-in table (one log line), so
    // the game can always go on.
    void InitLoopLevels();
    void LoadFirstLevels();
    void LoadNormalLevels();
    // Picks the next level's layout (and the game state); the caller then starts the level.
    void GotoNextLevel();

    int HeadLevelId() const { return _headLevelId; }
    int LoopLevelId() const { return _loopLevelId; }  // 0 before the loop has begun
    int CurLevelId() const { return _curLevelId; }    // shown to the player and saved
    // The selected layout; none when the table had no entry with the wanted id.
    const std::optional<LevelConfig>& CurLevelConfig() const { return _curLevelConfig; }
    const LocalLevelConfig& HeadConfig() const { return _headConfig; }
    const LocalLevelConfig& LoopConfig() const { return _loopConfig; }

    // The stand-in for an unusable table: one full board of four colours.
    static LocalLevelConfig FallbackTable();

  private:
    LocalLevelConfig LoadUsableTable(std::string_view address);
    void SelectFrom(const LocalLevelConfig& table, int levelId);

    UserMan& _user;
    TableSource _source;
    LocalLevelConfig _firstConfig;
    LocalLevelConfig _secondConfig;
    LocalLevelConfig _headConfig;
    LocalLevelConfig _loopConfig;
    int _headLevelId = 1;
    int _loopLevelId = 0;
    int _curLevelId = 0;
    std::optional<LevelConfig> _curLevelConfig;
};

}  // namespace bb
