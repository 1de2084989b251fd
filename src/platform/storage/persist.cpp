/*
 * Runs the ready callback at once and copies nothing anywhere afterwards.
 */
#include "platform/storage/persist.h"

#include "platform/storage/files.h"

namespace bb::storage {

void OpenDataDir(std::function<void()> ready) {
    if (ready)
        ready();
}

void PersistDataDir() {}

}  // namespace bb::storage
