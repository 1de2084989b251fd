/*
 * Chooses the layout for each level and keeps the number shown to the player apart from the
 * position in the tables. InitLoopLevels has to run first: it loads the tables, picks the head
 * table from the saved level and selects the opening layout. GotoNextLevel then advances both
 * counters, taking layouts from the head table until it runs out and from the loop table after
 * that. The game state in the player record is updated on the way.
 */
#include "game/flow/levels/level_progression.h"

#include <fmt/format.h>

#include "game/flow/levels/level_validator.h"
#include "platform/log/log.h"

namespace bb {

LevelProgression::LevelProgression(UserMan& user, TableSource source)
    : _user(user), _source(std::move(source)) {
    if (!_source) {
        _source = [](std::string_view address, std::string& error) {
            return LocalLevelConfig::Load(address, error);
        };
    }
}

LocalLevelConfig LevelProgression::FallbackTable() {
    LevelConfig level;
    level.id = 1;
    level.colors = 4;
    for (int r = 0; r < LevelConfig::ROWS; ++r) {
        std::string row;
        // Row 0 becomes 1,1,2,2,3,3,4,4,1,1 and so does row 1; row 2 starts one colour later with
        // 2,2,3,3.
        for (int c = 0; c < LevelConfig::COLUMNS; ++c) {
            // 2 x 2 blocks of one colour: every block is a move.
            row += fmt::format("{}{}", c == 0 ? "" : ",", (r / 2 + c / 2) % 4 + 1);
        }
        level.stage.push_back(std::move(row));
    }
    LocalLevelConfig table;
    table.configs.push_back(std::move(level));
    return table;
}

// One problem anywhere rejects the whole table, so a table returned from here has at least one
// entry and ids that run from 1 without gaps.
LocalLevelConfig LevelProgression::LoadUsableTable(std::string_view address) {
    std::string why;
    std::optional<LocalLevelConfig> table = _source(address, why);
    if (table) {
        const auto problems = ValidateLevelTable(address, *table);
        if (problems.empty()) {
            return std::move(*table);
        }
        // Text() already begins with the table's address, so only the load failure below adds it.
        why = problems.front().Text();
        if (problems.size() > 1) {
            why += fmt::format(" (and {} more)", problems.size() - 1);
        }
    } else {
        why = fmt::format("{}: {}", address, why);
    }
    log::Error("<color=red>--- Level table unusable, {}; playing the built-in layout ---</color>",
               why);
    return FallbackTable();
}

void LevelProgression::InitLoopLevels() {
    _headLevelId = 1;
    _loopLevelId = 0;
    _firstConfig = LoadUsableTable(LevelJson1);
    _secondConfig = LoadUsableTable(LevelJson2);
    _loopConfig = LoadUsableTable(LevelJson3);

    // With five entries in the first table, a saved 5 resumes at its entry 5, while a saved 6
    // moves on to the second table.
    const int saved = _user.GameLevel();
    if (saved == 0) {
        _user.SetGameLevel(1);
        _user.SetGameState(GAME_STATE_START);
        _headConfig = _firstConfig;
        LoadFirstLevels();
    } else if (saved > _firstConfig.Count()) {
        _user.SetGameState(GAME_STATE_LOOP);
        _headConfig = _secondConfig;
        LoadNormalLevels();
    } else {
        _user.SetGameState(GAME_STATE_CONTINUE);
        _headConfig = _firstConfig;
        LoadFirstLevels();
    }
}

void LevelProgression::SelectFrom(const LocalLevelConfig& table, int levelId) {
    const LevelConfig* config = table.Get(levelId);
    // The entry is copied, so the selection does not depend on the table it came from. An id
    // without an entry clears the previous selection.
    _curLevelConfig = config ? std::optional<LevelConfig>(*config) : std::nullopt;
}

void LevelProgression::LoadFirstLevels() {
    _headLevelId = _user.GameLevel();
    _loopLevelId = 0;
    log::Info("---- LoadFirstLevels ----");
    _curLevelId = _user.GameLevel() == 0 ? 1 : _user.GameLevel();
    SelectFrom(_headConfig, _curLevelId);
}

void LevelProgression::LoadNormalLevels() {
    _headLevelId = 1;
    _loopLevelId = 0;
    log::Info("---- LoadNormalLevels ----");
    // The shown number carries on while the head table starts over: a saved 37 plays entry 1, and
    // the next level is 38 with entry 2.
    _curLevelId = _user.GameLevel();
    SelectFrom(_headConfig, 1);
}

// The new level number stays in this object; only the game state is written to the player record
// here.
void LevelProgression::GotoNextLevel() {
    // The counters stop at the highest level a record may hold rather than overflow; the loop
    // table keeps serving layouts there.
    if (_curLevelId < UserData::MAX_LEVEL)
        ++_curLevelId;
    if (_headLevelId < UserData::MAX_LEVEL)
        ++_headLevelId;
    if (_user.GameState() != GAME_STATE_START) {
        if (_headLevelId <= _headConfig.Count()) {
            SelectFrom(_headConfig, _headLevelId);
            log::Info("------- Normal goto Head: <color=cyan>{}/{}</color>", _headLevelId,
                      _headConfig.Count());
        } else {
            // With three loop entries the position runs 1, 2, 3, 1. Starting from 0, the first
            // step gives 1.
            _loopLevelId = _loopLevelId < _loopConfig.Count() ? _loopLevelId + 1 : 1;
            SelectFrom(_loopConfig, _loopLevelId);
            log::Info("------- Normal goto Loop: <color=cyan>{}/{}</color>", _loopLevelId,
                      _loopConfig.Count());
            _user.SetGameState(GAME_STATE_LOOP);
        }
    } else if (_headLevelId <= _headConfig.Count()) {
        SelectFrom(_headConfig, _headLevelId);
        _user.SetGameState(GAME_STATE_CONTINUE);
        log::Info("------- Set to Continue: <color=cyan>{}/{}</color>", _headLevelId,
                  _headConfig.Count());
    } else {
        _user.SetGameState(GAME_STATE_LOOP);
        _loopLevelId = 1;
        SelectFrom(_loopConfig, 1);
        log::Info("------- Set to Loop: <color=cyan>{}/{}</color>", _loopLevelId,
                  _loopConfig.Count());
    }
}

}  // namespace bb
