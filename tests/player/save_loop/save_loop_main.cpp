// Saves the player record in a loop until killed: save_loop <data-dir> <first-counter>.
// After each completed save it writes the counter (8 bytes, native order) to stdout, which
// the fault test reads through a pipe.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/log/log.h"
#include "platform/storage/files.h"
#include "player/user_data_io.h"
#include "save_record.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        return 2;
    }
    bb::log::SetConsoleEnabled(false);
    bb::storage::SetDataDir(argv[1]);
    for (std::int64_t n = std::stoll(argv[2]);; ++n) {
        if (!bb::UserDataIO::Save(bb::testing::SaveLoopRecord(n))) {
            return 1;
        }
        if (::write(STDOUT_FILENO, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) {
            return 1;
        }
    }
}
