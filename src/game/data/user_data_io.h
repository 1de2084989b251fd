#pragma once
// Reads and writes the player record: one JSON object in one file in the data directory,
// replaced atomically at every save.
#include <filesystem>

#include "game/data/user_data.h"

namespace bb {

class UserDataIO {
  public:
    static constexpr const char* SAVED_USER_DATA_NAME = "block_saved_user_data.bin";

    // The app's data directory (created if missing) and the save file inside it.
    static std::filesystem::path UserDataSaveDir();
    static std::filesystem::path UserDataSaveFile();

    // The stored record, validated; a fresh one when there is no file, it is empty, or it
    // cannot be read. An unreadable file is first renamed aside (one log line) so nothing the
    // player had is destroyed. A fresh record is not written until the first Save.
    // `unreadable` (may be null) is set to whether a stored file could not be read.
    static UserData LoadOrCreat(bool* unreadable = nullptr);
    // Fills an empty userName with the default name.
    static UserData ValidateData(UserData data);
    // A fresh install's record: new GUID, isGuide, default name, level 1.
    static UserData Create();
    // Writes the record; false (and a log line) when it could not, the old file then intact.
    static bool Save(const UserData& data);
};

}  // namespace bb
