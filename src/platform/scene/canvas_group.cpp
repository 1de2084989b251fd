/*
 * Combines group and layer settings by walking from a node up through its parents. ForEachGroup
 * feeds the alpha, interaction and raycast queries, while the sorting query stops at the first
 * overriding layer. Results are not stored, so a setter has only to mark the change and the next
 * query sees it.
 */
#include "platform/scene/canvas_group.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/node.h"

namespace bb {

void CanvasGroup::SetAlpha(float alpha) {
    // NaN is caught first because std::clamp would return it, and it would then differ from _alpha
    // on each call.
    alpha = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
    if (alpha != _alpha) {
        _alpha = alpha;
        MarkChanged();
    }
}

void CanvasGroup::SetInteractable(bool interactable) {
    _interactable = interactable;
    MarkChanged();
}

void CanvasGroup::SetBlocksRaycasts(bool blocks) {
    _blocksRaycasts = blocks;
    MarkChanged();
}

void CanvasGroup::SetIgnoreParentGroups(bool ignore) {
    _ignoreParentGroups = ignore;
    MarkChanged();
}

namespace {
// Visits the enabled groups from the node upwards, stopping after one that ignores its
// parents or when the visitor returns false.
template <class F>
void ForEachGroup(const Node* node, F&& visit) {
    for (const Node* n = node; n; n = n->Parent()) {
        bool stop = false;
        for (auto* group : n->GetComponents<CanvasGroup>()) {
            if (!group->Enabled()) {
                continue;
            }
            if (!visit(*group) || group->IgnoreParentGroups()) {
                // Only the climb ends here: other groups on the same node are still visited.
                stop = true;
            }
        }
        if (stop) {
            return;
        }
    }
}
}  // namespace

float EffectiveGroupAlpha(const Node* node) {
    float alpha = 1;
    ForEachGroup(node, [&](const CanvasGroup& g) {
        // Alphas of 0.5 and 0.5 give 0.25, or 0.5 if the lower group ignores its parents.
        alpha *= g.Alpha();
        return true;
    });
    return alpha;
}

bool GroupsAllowInteraction(const Node* node) {
    bool allowed = true;
    ForEachGroup(node, [&](const CanvasGroup& g) {
        // An earlier false must stick, since further groups on that node are visited after it.
        allowed = allowed && g.Interactable();
        return allowed;
    });
    return allowed;
}

bool GroupsBlockRaycasts(const Node* node) {
    bool blocks = true;
    ForEachGroup(node, [&](const CanvasGroup& g) {
        blocks = blocks && g.BlocksRaycasts();
        return blocks;
    });
    return blocks;
}

void DrawingLayer::SetOverrideSorting(bool override) {
    _overrideSorting = override;
    MarkChanged();
}

void DrawingLayer::SetSortingOrder(int order) {
    _sortingOrder = order;
    MarkChanged();
}

int EffectiveSortingOrder(const Node* node) {
    for (const Node* n = node; n; n = n->Parent()) {
        for (auto* layer : n->GetComponents<DrawingLayer>()) {
            if (layer->Enabled() && layer->OverrideSorting()) {
                // The nearest layer wins and orders do not add up: 2 below 10 gives 2.
                return layer->SortingOrder();
            }
        }
    }
    return 0;
}

}  // namespace bb
