#pragma once
// Reads and writes the player record: one JSON object in one file in the data directory,
// replaced atomically at every save.
#include <filesystem>
#include <string>

#include "player/user_data.h"

namespace bb {

// How the stored record was found at start.
enum class SaveReadState {
    NoFile,     // no save (or an empty one): a fresh record
    Loaded,     // the stored record is in use
    SetAside,   // its content did not parse (or held a level out of range): renamed aside
    ReadFailed  // the file could not be read (permission, I/O): left where it is, not written
};

class UserDataIO {
  public:
    static constexpr const char* SAVED_USER_DATA_NAME = "block_saved_user_data.bin";

    struct LoadResult {
        UserData data;
        SaveReadState state = SaveReadState::NoFile;
        std::string why;  // for SetAside and ReadFailed: what was wrong
    };

    // The app's data directory (created if missing) and the save file inside it.
    static std::filesystem::path UserDataSaveDir();
    static std::filesystem::path UserDataSaveFile();

    // The stored record, validated, or a fresh one. Content that fails to parse (or holds a
    // level outside 0..MAX_LEVEL) is renamed aside first, one log line, so nothing the player
    // had is destroyed. A file that exists but cannot be read is left where it is (one log
    // line). A fresh record is not written until the first Save.
    static LoadResult Load();
    // `unreadable` (may be null) is set to whether a stored save could not be used.
    static UserData LoadOrCreat(bool* unreadable = nullptr);
    // Fills an empty userName with the default name.
    static UserData ValidateData(UserData data);
    // A fresh install's record: new GUID, isGuide, default name, level 1.
    static UserData Create();
    // The save file's text for a record. A float JSON cannot carry (NaN, infinity) is stored
    // as 0, so one bad value never makes the whole save unreadable. Empty when the writer
    // failed (logged).
    static std::string ToText(const UserData& data);
    // Writes the record; false (and a log line) when it could not, the old file then intact.
    static bool Save(const UserData& data);
};

}  // namespace bb
