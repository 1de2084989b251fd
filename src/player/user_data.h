#pragma once
// The player record. Every member is a key of the save file under its own name. The member
// defaults are those of a record read from a file that lacks the key (level 0: a new player);
// UserDataIO::Create gives the values of a fresh install.
#include <string>

#include "sdk/json/json_parser.h"

namespace bb {

struct UserData {
    static constexpr const char* DEFAULT_USER_NAME = "User01";
    // The highest level a record may hold. A saved level outside 0..MAX_LEVEL is not one the
    // game wrote; the level counter stops here instead of overflowing.
    static constexpr int MAX_LEVEL = 1'000'000'000;

    std::string uid;  // install identity, a random GUID; not read by the game
    bool isGuide = false;
    std::string userName;  // never left empty once validated
    int level = 0;         // level number the player is on
    int score = 0;         // score of that level at the last save
    int goalScore = 0;     // goal of that level at the last save
    int gameState = 0;     // progression state: start 0, continue 1, loop 2
    int luckyScore = 0;
    int userLevel = 0;  // account level; above 27 the reward hub treats it as the limit
    int userLevelExp = 0;
    float flowerProgress = 0;        // 0..1
    float targetFlowerProgress = 0;  // 0..1

    bool operator==(const UserData&) const = default;

    BB_JSON_FIELDS(UserData, uid, isGuide, userName, level, score, goalScore, gameState, luckyScore,
                   userLevel, userLevelExp, flowerProgress, targetFlowerProgress)
};

}  // namespace bb
