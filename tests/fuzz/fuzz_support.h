#pragma once
// Shared set-up of the fuzz targets: a quiet log and a scratch directory in memory (when the
// machine has one), emptied between inputs.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/log/log.h"

namespace bb::fuzz {

inline std::filesystem::path ScratchDir(const char* name) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path base =
        fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path dir = base / (std::string(name) + "-" + std::to_string(::getpid()));
    fs::create_directories(dir, ec);
    log::SetConsoleEnabled(false);
    // The scratch directory goes with the process.
    static std::filesystem::path toRemove;
    toRemove = dir;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(toRemove, ignored);
    });
    return dir;
}

// Removes everything in `dir` but `dir` itself.
inline void Empty(const std::filesystem::path& dir) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        std::filesystem::remove_all(it->path(), ec);
}

// The line with every run of digits cut to two and exponents defused, for the commands that
// run frames.
inline std::string Tamed(std::string line) {
    std::string out;
    int digits = 0;
    for (const char c : line) {
        if (c >= '0' && c <= '9') {
            if (++digits > 2)
                continue;
        } else {
            digits = 0;
        }
        out += (c == 'e' || c == 'E') ? '_' : c;
    }
    return out;
}

// Whether the command's first word is `word`, past the blanks and line breaks the driver skips.
inline bool StartsWithWord(const std::string& line, const char* word) {
    const auto first = line.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return false;
    return line.compare(first, std::char_traits<char>::length(word), word) == 0;
}

// A crash the sanitizers would not see: a broken promise of the code under test.
#define BB_FUZZ_CHECK(cond)                                                                     \
    do {                                                                                        \
        if (!(cond)) {                                                                          \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
            std::abort();                                                                       \
        }                                                                                       \
    } while (0)

}  // namespace bb::fuzz
