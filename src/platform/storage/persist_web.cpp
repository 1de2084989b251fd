#include <emscripten/emscripten.h>

#include <utility>

#include "platform/log/log.h"
#include "platform/storage/files.h"
#include "platform/storage/persist.h"

// Mounts IndexedDB's file system at `dir` and fills it from the database, then calls back
// bb_data_dir_loaded (1: loaded, 0: no IndexedDB, the reason on the console). It also sets up
// Module.ballbloomStorage, the copies back to the database: one at a time; a write during a
// copy asks for one more afterwards, which takes all later writes with it. `synced` counts
// the copies done (the browser test waits on it).
// clang-format off
EM_JS(void, bb_mount_data_dir, (const char* dir), {
    var path = UTF8ToString(dir);
    var state = {syncing: false, again: false, synced: 0, failed: 0};
    state.persist = function() {
        if (state.syncing) {
            state.again = true;
            return;
        }
        state.syncing = true;
        FS.syncfs(false, function(error) {
            state.syncing = false;
            if (error) {
                state.failed++;
                console.warn("storage: the saves could not be copied to IndexedDB: " + (error.message || error));
            } else {
                state.synced++;
            }
            if (state.again) {
                state.again = false;
                state.persist();
            }
        });
    };
    Module["ballbloomStorage"] = state;
    var done = function(error) {
        if (error) {
            state.persist = function() {};
            console.warn("storage: IndexedDB is not available: " + (error.message || error));
        }
        Module["_bb_data_dir_loaded"](error ? 0 : 1);
    };
    try {
        FS.mkdirTree(path);
        FS.mount(IDBFS, {}, path);
    } catch (e) {
        done(e);
        return;
    }
    FS.syncfs(true, done);
});

EM_JS(void, bb_persist_data_dir, (), {
    var state = Module["ballbloomStorage"];
    if (state) state.persist();
});
// clang-format on

namespace bb::storage {
namespace {

std::function<void()>& ReadySlot() {
    static std::function<void()> ready;
    return ready;
}

}  // namespace

void OpenDataDir(std::function<void()> ready) {
    ReadySlot() = std::move(ready);
    bb_mount_data_dir(DataDir().c_str());
}

void PersistDataDir() {
    bb_persist_data_dir();
}

}  // namespace bb::storage

extern "C" EMSCRIPTEN_KEEPALIVE void bb_data_dir_loaded(int loaded) {
    if (!loaded)
        bb::log::Warning("storage: no IndexedDB; saves last only while the page is open");
    auto ready = std::move(bb::storage::ReadySlot());
    if (ready)
        ready();
}
