/*
 * Keeps integer settings in a map that is filled from a JSON file once, when the object is built,
 * and answers reads from that map. Setting and deleting change only the map and mark it dirty;
 * Flush then rewrites the whole file. A read error met while loading is remembered and blocks
 * later writes, so a file that could not be read is not replaced by defaults.
 */
#include "platform/storage/prefs.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <memory>

#include "platform/log/log.h"
#include "platform/storage/files.h"
#include "platform/storage/write_failures.h"

namespace bb::storage {
namespace {

std::unique_ptr<Prefs>& Slot() {
    static std::unique_ptr<Prefs> prefs;
    return prefs;
}

}  // namespace

Prefs& Prefs::Instance() {
    auto& slot = Slot();
    if (!slot)
        slot = std::make_unique<Prefs>(DataDir() / "prefs.json");
    return *slot;
}

void Prefs::Reload() {
    // Unflushed changes are lost and references from Instance() dangle; the next Instance() call
    // does the loading.
    Slot().reset();
}

Prefs::Prefs(std::filesystem::path file) : _file(std::move(file)) {
    Load();
}

void Prefs::Load() {
    // Nothing of this process writes the file yet, so any temporary beside it is stale.
    RemoveStaleTemporaries(_file);
    ReadResult read = ReadFileChecked(_file);
    if (read.missing)
        return;  // first start: no preferences yet
    if (!read.text) {
        // Not unreadable content but an unreadable file: keep it for a later run.
        _readError = read.error;
        log::Warning("prefs: {} cannot be read ({}), using defaults and leaving it as it is",
                     _file.string(), _readError);
        return;
    }
    const std::optional<std::string>& text = read.text;
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    // A failed parse yields a discarded value, which is not an object either. _readError stays
    // empty, so a later Flush may replace this file.
    if (!doc.is_object()) {
        log::Warning("prefs: {} is unreadable, using defaults", _file.string());
        return;
    }
    for (auto& [key, value] : doc.items()) {
        // 2147483648 fails the upper bound and is skipped, so the next rewrite drops it from the
        // file.
        if (value.is_number_integer() &&
            value.get<long long>() >= std::numeric_limits<int>::min() &&
            value.get<long long>() <= std::numeric_limits<int>::max()) {
            _values[key] = value.get<int>();
        }
    }
}

int Prefs::GetInt(const std::string& key, int fallback) const {
    auto it = _values.find(key);
    return it == _values.end() ? fallback : it->second;
}

void Prefs::SetInt(const std::string& key, int value) {
    // A new key counts as a change, even with value 0.
    auto [it, inserted] = _values.try_emplace(key, value);
    if (!inserted && it->second == value)
        return;
    it->second = value;
    _dirty = true;
}

bool Prefs::HasKey(const std::string& key) const {
    return _values.count(key) > 0;
}

void Prefs::DeleteKey(const std::string& key) {
    if (_values.erase(key) > 0)
        _dirty = true;
}

bool Prefs::Flush() {
    if (!_dirty)
        return true;
    if (!_readError.empty()) {
        log::Warning("prefs: not written, {} could not be read at start ({})", _file.string(),
                     _readError);
        NoteWriteFailed(_file, "could not be read at start (" + _readError + ")");
        return false;
    }
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [key, value] : _values)
        doc[key] = value;
    // On failure _dirty stays set, so the next Flush tries again.
    if (!WriteFileAtomic(_file, doc.dump(2)))
        return false;
    _dirty = false;
    return true;
}

}  // namespace bb::storage
