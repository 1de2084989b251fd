/*
 * Flattens the node tree into one list of drawable components, each with the alpha, hit blocking,
 * sorting order and clip node in force there. Walk visits a node before its children and passes
 * the state down by value, so a change reaches the subtree but not the siblings. SortByLayer then
 * reorders the finished list.
 */
#include "platform/render/draw_order.h"

#include <algorithm>

#include "platform/scene/canvas_group.h"
#include "platform/scene/graphic.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/scene/skeletal.h"
#include "platform/scene/text.h"

namespace bb {
namespace {

struct WalkState {
    float alpha = 1;
    bool blocks = true;
    int order = 0;
    Node* clip = nullptr;
};

bool IsDrawable(const Component* c) {
    return dynamic_cast<const Graphic*>(c) || dynamic_cast<const Skeletal*>(c);
}

void Walk(Node* node, WalkState state, std::vector<OrderedGraphic>& out) {
    if (!node->ActiveInHierarchy() || node->IsDestroyed()) {
        return;
    }
    // A first pass over all components settles the state before the second emits graphics, so a
    // group, layer or clip also governs graphics listed before it on the same node.
    for (const auto& c : node->Components()) {
        if (c->IsDestroyed() || !c->Enabled())
            continue;
        if (auto* group = dynamic_cast<const CanvasGroup*>(c.get())) {
            if (group->IgnoreParentGroups()) {
                // Under a parent alpha of 0.5, a group of 0.5 gives 0.25, or 0.5 when it ignores
                // parents.
                state.alpha = group->Alpha();
                state.blocks = group->BlocksRaycasts();
            } else {
                state.alpha *= group->Alpha();
                state.blocks = state.blocks && group->BlocksRaycasts();
            }
        } else if (auto* layer = dynamic_cast<const DrawingLayer*>(c.get())) {
            if (layer->OverrideSorting())
                state.order = layer->SortingOrder();
        } else if (dynamic_cast<const RectClip*>(c.get())) {
            // The nearest clip node replaces an inherited one; the two areas are not intersected.
            state.clip = node;
        }
    }
    for (const auto& c : node->Components()) {
        if (!c->IsDestroyed() && c->Enabled() && IsDrawable(c.get())) {
            out.push_back({node, c.get(), state.alpha, state.blocks, state.order, state.clip});
        }
    }
    for (const auto& child : node->Children()) {
        Walk(child.get(), state, out);
    }
}

void SortByLayer(std::vector<OrderedGraphic>& list) {
    // Stability keeps tree order among equals: orders 0, 5, 0 come out as first, third, second.
    std::stable_sort(list.begin(), list.end(),
                     [](const OrderedGraphic& a, const OrderedGraphic& b) {
                         return a.sortingOrder < b.sortingOrder;
                     });
}

}  // namespace

std::vector<OrderedGraphic> CollectGraphics() {
    std::vector<OrderedGraphic> out;
    const auto roots = Scene::Instance().Roots();  // a copy: hooks never run here, but be safe
    for (const auto& root : roots) {
        Walk(root.get(), {}, out);
    }
    SortByLayer(out);
    return out;
}

std::vector<OrderedGraphic> CollectGraphics(Node* root) {
    std::vector<OrderedGraphic> out;
    if (root) {
        Walk(root, {}, out);
    }
    SortByLayer(out);
    return out;
}

}  // namespace bb
