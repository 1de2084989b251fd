#include "platform/scene/version.h"

namespace bb {

namespace {
// Main thread only, like the rest of the scene.
std::uint64_t g_sceneVersion = 1;
}  // namespace

std::uint64_t SceneVersion() {
    return g_sceneVersion;
}
void MarkSceneDirty() {
    ++g_sceneVersion;
}

}  // namespace bb
