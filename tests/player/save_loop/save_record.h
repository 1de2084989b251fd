#pragma once
// The record the save-loop helper writes for counter n: every member derives from n, so a
// file read back names exactly one save.
#include <cstdint>
#include <string>

#include "player/user_data.h"

namespace bb::testing {

inline UserData SaveLoopRecord(std::int64_t n) {
    UserData data;
    data.uid = "run-" + std::to_string(n);
    data.isGuide = n % 2 == 0;
    data.userName = "User" + std::to_string(n % 97);
    data.level = static_cast<int>(n % 100000) + 1;
    data.score = static_cast<int>(n % 7919) * 5;
    data.goalScore = 4000 + static_cast<int>(n % 4000);
    data.gameState = static_cast<int>(n % 3);
    data.luckyScore = static_cast<int>(n % 13);
    data.userLevel = static_cast<int>(n % 28);
    data.userLevelExp = static_cast<int>(n % 1000);
    data.flowerProgress = static_cast<float>(n % 1000) / 999.0f;
    data.targetFlowerProgress = static_cast<float>(n % 333) / 333.0f;
    return data;
}

}  // namespace bb::testing
