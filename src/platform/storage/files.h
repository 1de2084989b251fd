#pragma once
// The app's data directory and whole-file text reads and writes.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace bb::storage {

// $XDG_DATA_HOME/ballbloom, else ~/.local/share/ballbloom, else (no home at all) a directory
// of mode 0700 of this user's own in the temporary folder; unless SetDataDir overrode it.
// Created on first use. Empty when there is none to take (see DataDirProblem).
const std::filesystem::path& DataDir();
void SetDataDir(const std::filesystem::path& dir);
// Why there is no data directory: without a home, the temporary folder's one was planted by
// someone else (or cannot be made). The game then refuses to start rather than write there.
std::optional<std::string> DataDirProblem();

// Makes the data directory's files readable, then runs `ready`. In the browser they live in
// the page's IndexedDB: the directory is mounted there and filled from it first, so `ready`
// runs later, from the page's event loop; if the page has no IndexedDB, one log line and the
// files live only as long as the page. Elsewhere `ready` runs before this returns. Call it
// once, before anything reads the directory.
void OpenDataDir(std::function<void()> ready);

// Only regular files are read: a FIFO, device or directory in the file's place is an error.
// None when the file is missing or unreadable.
std::optional<std::string> ReadFile(const std::filesystem::path& path);

// A whole-file read that tells a missing file from one that exists but cannot be read
// (permission, I/O error, a directory in its place).
struct ReadResult {
    std::optional<std::string> text;  // set when the read succeeded
    bool missing = false;             // no file at all
    std::string error;                // why an existing file could not be read
};
ReadResult ReadFileChecked(const std::filesystem::path& path);

// Removes the temporary files WriteFileAtomic leaves beside `path` when the process dies
// mid-write ("<name>.tmp..."). Call it before the first write of a run, when no write of
// this process can be in flight.
void RemoveStaleTemporaries(const std::filesystem::path& path);

// Replaces the file as a whole: writes a temporary file beside it, flushes it to disk and
// renames it over the target, so a crash leaves either the old or the new content. False (and
// one log line) when it could not; the old file is then untouched. Failures and successes are
// noted for UnsavedFiles (write_failures.h). In the browser a written
// file is then copied to IndexedDB (in the background), so a reload finds it.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view content);

}  // namespace bb::storage
