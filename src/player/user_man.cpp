/*
 * Holds the player record between one load and many saves, the load's outcome deciding whether
 * saves may touch the file. Init must run before Save, which would otherwise write the default
 * record, level 0, over the stored one.
 */
#include "player/user_man.h"

#include "platform/log/log.h"
#include "platform/storage/write_failures.h"
#include "player/user_data_io.h"

namespace bb {

void UserMan::Init() {
    UserDataIO::LoadResult loaded = UserDataIO::Load();
    _userData = std::move(loaded.data);
    _readState = loaded.state;
    _readError = std::move(loaded.why);
    _timers.Clear();
}

bool UserMan::Save() {
    // The state lasts until the next Init, so every save before then is refused. SetAside does not
    // block: there the fresh record takes the old file's place.
    if (_readState == SaveReadState::ReadFailed) {
        log::Error(
            "--- Save skipped: the save file could not be read at start ({}); it is kept "
            "as it is ---",
            _readError);
        storage::NoteWriteFailed(UserDataIO::UserDataSaveFile(),
                                 "the save could not be read at start (" + _readError + ")");
        return false;
    }
    return UserDataIO::Save(_userData);
}

void UserMan::AddTimerData(std::shared_ptr<TimerData> data) {
    _timers.AddTimerData(std::move(data));
}

std::shared_ptr<TimerData> UserMan::GetTimerData(const std::string& id) const {
    return _timers.GetTimerData(id);
}

}  // namespace bb
