/*
 * Copies a finished key load's asset list for searches by name, and hands the load back to the
 * store once.
 */
#include "framework/ui/gres_map.h"

namespace bb {

GResMap::GResMap(std::string key, AssetLoadHandle loadHandle)
    : name(std::move(key)), handle(std::move(loadHandle)) {
    if (handle)
        objects = handle->assets;
}

void GResMap::Dispose() {
    if (handle && !handle->released)
        AssetStore::Instance().Release(handle);
}

}  // namespace bb
