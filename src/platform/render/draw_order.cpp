#include "platform/render/draw_order.h"

#include <algorithm>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>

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

// What a component is to the walk, by its class.
enum Kind : std::uint8_t { kGroup = 1, kLayer = 2, kClip = 4, kDrawable = 8 };

// Worked out once per class: the walk meets every component of the scene in every frame, and
// a chain of casts that fail costs more than the rest of its visit.
std::uint8_t KindOf(const Component& c) {
    thread_local std::unordered_map<const std::type_info*, std::uint8_t> kinds;
    const std::type_info* type = &typeid(c);
    if (const auto it = kinds.find(type); it != kinds.end())
        return it->second;
    std::uint8_t kind = 0;
    if (dynamic_cast<const CanvasGroup*>(&c))
        kind |= kGroup;
    if (dynamic_cast<const DrawingLayer*>(&c))
        kind |= kLayer;
    if (dynamic_cast<const RectClip*>(&c))
        kind |= kClip;
    if (dynamic_cast<const Graphic*>(&c) || dynamic_cast<const Skeletal*>(&c))
        kind |= kDrawable;
    kinds.emplace(type, kind);
    return kind;
}

void Walk(Node* node, WalkState state, std::vector<OrderedGraphic>& out) {
    if (!node->ActiveInHierarchy() || node->IsDestroyed()) {
        return;
    }
    for (const auto& c : node->Components()) {
        if (c->IsDestroyed() || !c->Enabled())
            continue;
        const std::uint8_t kind = KindOf(*c);
        if (kind & kGroup) {
            const auto* group = static_cast<const CanvasGroup*>(c.get());
            if (group->IgnoreParentGroups()) {
                state.alpha = group->Alpha();
                state.blocks = group->BlocksRaycasts();
            } else {
                state.alpha *= group->Alpha();
                state.blocks = state.blocks && group->BlocksRaycasts();
            }
        } else if (kind & kLayer) {
            const auto* layer = static_cast<const DrawingLayer*>(c.get());
            if (layer->OverrideSorting())
                state.order = layer->SortingOrder();
        } else if (kind & kClip) {
            state.clip = node;
        }
    }
    for (const auto& c : node->Components()) {
        if (!c->IsDestroyed() && c->Enabled() && (KindOf(*c) & kDrawable)) {
            out.push_back({node, c.get(), state.alpha, state.blocks, state.order, state.clip});
        }
    }
    for (const auto& child : node->Children()) {
        Walk(child.get(), state, out);
    }
}

void SortByLayer(std::vector<OrderedGraphic>& list) {
    const auto below = [](const OrderedGraphic& a, const OrderedGraphic& b) {
        return a.sortingOrder < b.sortingOrder;
    };
    // Most frames raise no layer: then there is nothing to move, and no buffer to allocate.
    if (std::is_sorted(list.begin(), list.end(), below))
        return;
    std::stable_sort(list.begin(), list.end(), below);
}

}  // namespace

std::vector<OrderedGraphic> CollectGraphics() {
    std::vector<OrderedGraphic> out;
    CollectGraphics(out);
    return out;
}

void CollectGraphics(std::vector<OrderedGraphic>& out) {
    out.clear();
    const auto roots = Scene::Instance().Roots();  // a copy: hooks never run here, but be safe
    for (const auto& root : roots) {
        Walk(root.get(), {}, out);
    }
    SortByLayer(out);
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
