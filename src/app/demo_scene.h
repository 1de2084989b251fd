#pragma once
// A small stand-in scene for running the window before the game's own views exist: a night
// sky, a row of glossy balls, a title, a filling loading bar and a button that shows a toast.
// Built from engine parts only.
#include <memory>

namespace bb {
class Node;
}

namespace bb::app {

// Builds the scene under a new canvas root and returns the root.
std::shared_ptr<Node> BuildDemoScene();

}  // namespace bb::app
