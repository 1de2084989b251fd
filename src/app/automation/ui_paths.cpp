/*
 * Turns a script's path into a live node and dumps a node's subtree as JSON. ResolveNodePath looks
 * among the open views first, and only a first part that names none of them sends the whole path
 * to the scene. A miss inside a matched view therefore ends as null, with no second try in the
 * scene.
 */
#include "app/automation/ui_paths.h"

#include <string>

#include "framework/ui/ui_binder.h"
#include "framework/ui/ui_man.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/scene/text.h"

namespace bb::automation {
namespace {

// The root node of the open window or popup called `name`, the last opened first.
Node* OpenViewNamed(std::string_view name) {
    UIMan* ui = UIMan::Existing();
    if (!ui)
        return nullptr;
    // Popups are searched before windows, so a popup hides a window of the same name. A view
    // without a node is passed over.
    const auto& popups = ui->Popups();
    for (auto it = popups.rbegin(); it != popups.rend(); ++it) {
        if ((*it)->Name() == name && (*it)->GetNode())
            return (*it)->GetNode();
    }
    const auto& windows = ui->Windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if ((*it)->Name() == name && (*it)->GetNode())
            return (*it)->GetNode();
    }
    return nullptr;
}

// The node a named reference of the part at `view` points to (a node, or a component's node).
Node* NamedReference(Node& view, std::string_view name) {
    const UIBinder* binder = view.GetComponent<UIBinder>();
    const Variable* variable = binder ? binder->variables.Find(name) : nullptr;
    if (!variable)
        return nullptr;
    // The copy must stay in a local: get_if returns pointers into it.
    const VariableValue value = variable->GetValue();
    if (Node* const* node = std::get_if<Node*>(&value))
        return *node;
    if (Component* const* component = std::get_if<Component*>(&value))
        return *component ? (*component)->GetNode() : nullptr;
    return nullptr;
}

// Below a view part: the child path, else a named reference of the part followed by the rest.
Node* FindInView(Node& view, std::string_view rest) {
    if (Node* child = view.Find(rest))
        return child;
    // With "btn_close/icon" the slash is at 9: "btn_close" is the reference and "icon" is looked
    // up below it. Without a slash the whole text is the reference.
    const auto slash = rest.find('/');
    Node* named = NamedReference(view, rest.substr(0, slash));
    if (!named || slash == std::string_view::npos)
        return named;
    return named->Find(rest.substr(slash + 1));
}

}  // namespace

Node* ResolveNodePath(std::string_view path) {
    // "//UIRoot/loading" reads as "UIRoot/loading", while "/" alone ends empty and gives null.
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    if (path.empty())
        return nullptr;
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    if (Node* view = OpenViewNamed(head)) {
        return slash == std::string_view::npos ? view : FindInView(*view, path.substr(slash + 1));
    }
    return Scene::Instance().Find(path);
}

Node* UiRoot() {
    UIMan* ui = UIMan::Existing();
    return ui ? ui->GetNode() : nullptr;
}

nlohmann::ordered_json NodeTree(const Node& node) {
    nlohmann::ordered_json out;
    out["name"] = node.Name();
    out["active"] = node.ActiveSelf();
    out["visible"] = node.ActiveInHierarchy();
    if (const Text* text = node.GetComponent<Text>())
        out["text"] = text->GetText();
    auto children = nlohmann::ordered_json::array();
    for (const auto& child : node.Children()) {
        // A destroyed child can still be in the list; it is left out with everything below it.
        if (child && !child->IsDestroyed())
            children.push_back(NodeTree(*child));
    }
    out["children"] = std::move(children);
    return out;
}

}  // namespace bb::automation
