/*
 * Holds the player record that Init loads and Save writes back; timer calls go straight to a timer
 * collection, which Init empties.
 */
#include "game/data/user_man.h"

#include "game/data/user_data_io.h"

namespace bb {

void UserMan::Init() {
    _userData = UserDataIO::LoadOrCreat(&_saveUnreadable);
    _timers.Clear();
}

bool UserMan::Save() {
    return UserDataIO::Save(_userData);
}

void UserMan::AddTimerData(std::shared_ptr<TimerData> data) {
    _timers.AddTimerData(std::move(data));
}

std::shared_ptr<TimerData> UserMan::GetTimerData(const std::string& id) const {
    return _timers.GetTimerData(id);
}

}  // namespace bb
