#pragma once
// The order in which the scene's graphics are drawn, bottom first: depth first through the
// roots and their children in sibling order, then stably by the sorting order of raised
// drawing layers. Input hit testing walks the same list from the top.
#include <cstddef>
#include <vector>

namespace bb {

class Node;
class Component;

struct OrderedGraphic {
    Node* node;
    Component* graphic;    // an enabled Image, RawImage, Text or Skeletal
    float groupAlpha;      // product of the CanvasGroup alphas above
    bool blocksRaycasts;   // false when a group above lets hits pass through
    int sortingOrder;      // of the nearest overriding DrawingLayer, else 0
    Node* clip = nullptr;  // the node of the nearest RectClip at or above, or null
};

// Graphics of active nodes in the scene, in drawing order.
std::vector<OrderedGraphic> CollectGraphics();
// The same into `out` (emptied first), reusing its storage.
void CollectGraphics(std::vector<OrderedGraphic>& out);
// The same for the subtree under `root` (its own order and groups apply).
std::vector<OrderedGraphic> CollectGraphics(Node* root);

}  // namespace bb
