#pragma once
// Stored integer preferences: one JSON object of key -> int in the data directory. Reads come
// from memory; Flush writes the whole file atomically.
#include <filesystem>
#include <map>
#include <string>

namespace bb::storage {

class Prefs {
  public:
    // The process-wide store, loaded from DataDir()/"prefs.json" on first use.
    static Prefs& Instance();
    // Drops the in-memory state and reloads from the current data directory (tests, --data-dir).
    static void Reload();

    explicit Prefs(std::filesystem::path file);

    int GetInt(const std::string& key, int fallback = 0) const;
    void SetInt(const std::string& key, int value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    // Writes the file if anything changed since the last flush. False when the write failed,
    // or when the file exists but could not be read at load (it is then left as it is).
    bool Flush();

    const std::map<std::string, int>& All() const { return _values; }

  private:
    void Load();

    std::filesystem::path _file;
    std::map<std::string, int> _values;
    bool _dirty = false;
    std::string _readError;  // set when the file exists but could not be read
};

}  // namespace bb::storage
