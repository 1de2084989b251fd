#pragma once
// The scene's change counter: bumped by every visible modification (tree, transform, activity,
// component data). A windowed loop compares it with the value it last drew to skip frames in
// which nothing changed. It only grows.
#include <cstdint>

namespace bb {

std::uint64_t SceneVersion();
void MarkSceneDirty();

}  // namespace bb
