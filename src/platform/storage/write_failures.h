#pragma once
// Which of the player's files could not be written the last time they were, so that the game
// can tell the player at once and automation can answer it: a lost save must never go
// unnoticed.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace bb::storage {

struct WriteFailure {
    std::filesystem::path file;
    std::string why;
};

// Called on the first failed write of a file after it last wrote fine (or since the start),
// so the player hears once per trouble, not at every save. Set none to stop listening.
void SetWriteFailureListener(std::function<void(const WriteFailure&)> listener);

// A write of `file` failed, or succeeded.
void NoteWriteFailed(const std::filesystem::path& file, std::string why);
void NoteWriteSucceeded(const std::filesystem::path& file);

// The files whose last write failed, in the order they first failed.
std::vector<WriteFailure> UnsavedFiles();

}  // namespace bb::storage
