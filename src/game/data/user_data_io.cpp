/*
 * Turns the save file into a usable player record and back. LoadOrCreat clears stale temporaries,
 * reads and parses the file, then either passes the parsed record through ValidateData or falls
 * back to Create. Filesystem errors on the way go into error codes that are mostly ignored, so a
 * failed clean-up or rename does not stop the load. Save goes the other way, from record to JSON
 * text to an atomic file replacement.
 */
#include "game/data/user_data_io.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <chrono>
#include <string>
#include <system_error>

#include "framework/core/glog.h"
#include "platform/device/guid/guid.h"
#include "platform/log/log.h"
#include "platform/storage/files.h"

namespace bb {

namespace fs = std::filesystem;

namespace {

// "<save>.corrupt-YYYYMMDD-HHMMSS", with "-N" added when that name is taken.
fs::path AsideName(const fs::path& file) {
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    // Whole seconds keep a fraction out of the %S field. A second unreadable save within the same
    // second gets "-1", a third "-2".
    const std::string stem = fmt::format("{}.corrupt-{:%Y%m%d-%H%M%S}", file.string(), now);
    fs::path candidate = stem;
    std::error_code ec;
    // With an error code, exists() answers false on failure, so the loop ends instead of throwing.
    for (int n = 1; fs::exists(candidate, ec); ++n) {
        candidate = fmt::format("{}-{}", stem, n);
    }
    return candidate;
}

// Temporary files of saves that were cut short (the process died mid-write). Only this
// process writes the save, and it has not started yet, so they are all stale.
void RemoveStaleTemporaries(const fs::path& file) {
    std::error_code ec;
    // Matches "block_saved_user_data.bin.tmp" plus any ending; the save itself and the ".corrupt-"
    // copies lack ".tmp" at that place and stay.
    const std::string prefix = file.filename().string() + ".tmp";
    for (const auto& entry : fs::directory_iterator(file.parent_path(), ec)) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0) {
            fs::remove(entry.path(), ec);
        }
    }
}

}  // namespace

fs::path UserDataIO::UserDataSaveDir() {
    const fs::path& dir = storage::DataDir();
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir;
}

fs::path UserDataIO::UserDataSaveFile() {
    return UserDataSaveDir() / SAVED_USER_DATA_NAME;
}

UserData UserDataIO::LoadOrCreat(bool* unreadable) {
    if (unreadable)
        *unreadable = false;
    const fs::path file = UserDataSaveFile();
    RemoveStaleTemporaries(file);
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        return Create();
    }
    // No value means the read failed and leads to the rename below; an empty string counts as no
    // save and leaves `unreadable` false.
    const std::optional<std::string> text = storage::ReadFile(file);
    if (text && text->empty()) {
        return Create();  // holds nothing; the next save replaces it
    }
    std::string why = "the file cannot be read";
    if (text) {
        if (auto data = json::TryParse<UserData>(*text, why)) {
            return ValidateData(std::move(*data));
        }
    }
    if (unreadable)
        *unreadable = true;
    const fs::path aside = AsideName(file);
    // The new name extends the full old path, so the file stays in its directory.
    fs::rename(file, aside, ec);
    if (ec) {
        log::Error(
            "<color=red>--- Save file unreadable ({}); could not keep it aside ({}); "
            "starting a fresh record ---</color>",
            why, ec.message());
    } else {
        log::Error(
            "<color=red>--- Save file unreadable ({}); kept as {}; starting a fresh "
            "record ---</color>",
            why, aside.filename().string());
    }
    return Create();
}

UserData UserDataIO::ValidateData(UserData data) {
    if (data.userName.empty()) {
        data.userName = UserData::DEFAULT_USER_NAME;
    }
    return data;
}

UserData UserDataIO::Create() {
    UserData data;
    data.uid = device::NewGuid();
    data.isGuide = true;
    data.userName = UserData::DEFAULT_USER_NAME;
    data.level = 1;
    return data;
}

bool UserDataIO::Save(const UserData& data) {
    GLog::M("--- Save UserData  ---");
    const std::string text = JsonParser::ToJson(data);
    if (text.empty()) {
        return false;  // the writer logged why; an empty text would only destroy the old save
    }
    // Asking for the path again also recreates a data directory that has gone since the load.
    return storage::WriteFileAtomic(UserDataSaveFile(), text);
}

}  // namespace bb
