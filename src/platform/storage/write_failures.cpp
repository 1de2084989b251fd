/*
 * Tracks, for the whole process, the files whose latest reported write failed. A first failure
 * adds an entry and calls the listener; repeats only refresh the reason, until a success removes
 * the entry and the next failure notifies again. One mutex guards both the list and the listener.
 */
#include "platform/storage/write_failures.h"

#include <algorithm>
#include <mutex>

namespace bb::storage {
namespace {

struct State {
    std::mutex mutex;
    std::function<void(const WriteFailure&)> listener;
    std::vector<WriteFailure> failing;
};

State& GetState() {
    static State state;
    return state;
}

}  // namespace

void SetWriteFailureListener(std::function<void(const WriteFailure&)> listener) {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    s.listener = std::move(listener);
}

void NoteWriteFailed(const std::filesystem::path& file, std::string why) {
    State& s = GetState();
    std::function<void(const WriteFailure&)> listener;
    WriteFailure failure{file, std::move(why)};
    {
        std::lock_guard lock(s.mutex);
        auto it = std::find_if(s.failing.begin(), s.failing.end(),
                               [&](const WriteFailure& f) { return f.file == file; });
        if (it != s.failing.end()) {
            it->why = failure.why;
            return;
        }
        s.failing.push_back(failure);
        // Copied under the lock, so the call below keeps a valid function if another thread
        // replaces the listener meanwhile.
        listener = s.listener;
    }
    if (listener)
        listener(failure);  // outside the lock: it may write again (a log, a toast)
}

void NoteWriteSucceeded(const std::filesystem::path& file) {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    // Does nothing for an unlisted file, so successes need no earlier failure.
    std::erase_if(s.failing, [&](const WriteFailure& f) { return f.file == file; });
}

std::vector<WriteFailure> UnsavedFiles() {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    return s.failing;
}

}  // namespace bb::storage
