#include "player/user_data_io.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <chrono>
#include <cmath>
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
    const std::string stem = fmt::format("{}.corrupt-{:%Y%m%d-%H%M%S}", file.string(), now);
    fs::path candidate = stem;
    std::error_code ec;
    for (int n = 1; fs::exists(candidate, ec); ++n) {
        candidate = fmt::format("{}-{}", stem, n);
    }
    return candidate;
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

UserDataIO::LoadResult UserDataIO::Load() {
    const fs::path file = UserDataSaveFile();
    // Only this process writes the save and it has not written yet: any temporary beside it is
    // left over from a write that was cut short.
    storage::RemoveStaleTemporaries(file);
    LoadResult result;
    result.data = Create();
    storage::ReadResult read = storage::ReadFileChecked(file);
    if (read.missing || (read.text && read.text->empty())) {
        return result;  // nothing stored yet; an empty file is replaced by the next save
    }
    if (!read.text) {
        // The file may hold the player's progress even though it cannot be read now: keep it,
        // and never write over it in this run.
        result.state = SaveReadState::ReadFailed;
        result.why = read.error;
        log::Error(
            "<color=red>--- Save file cannot be read ({}); left as it is and not written this "
            "run; playing with a fresh record ---</color>",
            result.why);
        return result;
    }
    std::string why;
    if (auto data = json::TryParse<UserData>(*read.text, why)) {
        if (data->level >= 0 && data->level <= UserData::MAX_LEVEL) {
            result.data = ValidateData(std::move(*data));
            result.state = SaveReadState::Loaded;
            return result;
        }
        why = fmt::format("level {} is out of range", data->level);
    }
    result.state = SaveReadState::SetAside;
    result.why = why;
    const fs::path aside = AsideName(file);
    std::error_code ec;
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
    return result;
}

UserData UserDataIO::LoadOrCreat(bool* unreadable) {
    LoadResult loaded = Load();
    if (unreadable) {
        *unreadable =
            loaded.state == SaveReadState::SetAside || loaded.state == SaveReadState::ReadFailed;
    }
    return std::move(loaded.data);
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

std::string UserDataIO::ToText(const UserData& data) {
    if (std::isfinite(data.flowerProgress) && std::isfinite(data.targetFlowerProgress))
        return JsonParser::ToJson(data);
    UserData storable = data;
    for (float* progress : {&storable.flowerProgress, &storable.targetFlowerProgress}) {
        if (!std::isfinite(*progress)) {
            log::Warning("--- Save UserData: flower progress {} stored as 0 ---", *progress);
            *progress = 0;
        }
    }
    return JsonParser::ToJson(storable);
}

bool UserDataIO::Save(const UserData& data) {
    GLog::M("--- Save UserData  ---");
    const std::string text = ToText(data);
    if (text.empty()) {
        return false;  // the writer logged why; an empty text would only destroy the old save
    }
    return storage::WriteFileAtomic(UserDataSaveFile(), text);
}

}  // namespace bb
