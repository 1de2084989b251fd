#pragma once
// Where the data directory's files are kept beyond the process: on the desktop the disk
// already holds them; the browser build copies them to IndexedDB.

namespace bb::storage {

// Called after every whole-file write into the data directory.
void PersistDataDir();

}  // namespace bb::storage
