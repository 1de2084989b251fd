#include "app/automation/ui_paths.h"

#include <string>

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

}  // namespace

Node* ResolveNodePath(std::string_view path) {
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    if (path.empty())
        return nullptr;
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    if (Node* view = OpenViewNamed(head)) {
        return slash == std::string_view::npos ? view : view->Find(path.substr(slash + 1));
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
        if (child && !child->IsDestroyed())
            children.push_back(NodeTree(*child));
    }
    out["children"] = std::move(children);
    return out;
}

}  // namespace bb::automation
