#pragma once
// Group controls over a subtree: CanvasGroup multiplies alpha and gates input for everything
// below it; DrawingLayer lifts a subtree into its own drawing order.
#include <memory>

#include "platform/scene/component.h"

namespace bb {

class Node;

class CanvasGroup final : public Component {
  public:
    const char* TypeName() const override { return "CanvasGroup"; }
    std::shared_ptr<Component> Clone() const override {
        return std::make_shared<CanvasGroup>(*this);
    }

    // In [0, 1] (clamped; NaN counts as 0).
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    // False: pointer hits pass through the subtree.
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks);
    // True: groups above this one are ignored.
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool ignore);

  private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

// Product of the alphas of the enabled groups on the node and its ancestors (up to and
// including one that ignores its parents). 1 for null.
float EffectiveGroupAlpha(const Node* node);
// Every enabled group on the node and above allows interaction / blocks raycasts.
bool GroupsAllowInteraction(const Node* node);
bool GroupsBlockRaycasts(const Node* node);

// A raised drawing layer: with overrideSorting the subtree draws in the global order of
// sortingOrder (higher above; the rest of the tree is order 0) and receives input first.
class DrawingLayer final : public Component {
  public:
    const char* TypeName() const override { return "DrawingLayer"; }
    std::shared_ptr<Component> Clone() const override {
        return std::make_shared<DrawingLayer>(*this);
    }

    bool OverrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool override);
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order);

  private:
    bool _overrideSorting = false;
    int _sortingOrder = 0;
};

// Graphics of this node and of everything below it are drawn only inside the node's own
// rectangle (the nearest clip above a graphic counts; clips do not combine). Drawing only:
// hit testing is not affected. Template: {"type": "RectClip"}.
class RectClip final : public Component {
  public:
    const char* TypeName() const override { return "RectClip"; }
    std::shared_ptr<Component> Clone() const override { return std::make_shared<RectClip>(*this); }
};

// The sorting order in force for the node: the nearest enabled overriding DrawingLayer on it
// or above, else 0.
int EffectiveSortingOrder(const Node* node);

}  // namespace bb
