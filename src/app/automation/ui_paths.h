#pragma once
// Node paths as scripts write them, and the node tree as scripts read it.
//
// A path starts at a window or popup instance name ("popup_setting/btn_close",
// "window_main_view/btn_settings"); when several open instances share the name, the one opened
// last wins. Below it, the rest is a child path ("root/btn_play"), else its first part is a
// named reference of the view part (its binder's variable, a node or a component's node) and
// the rest a child path below that. A path whose first part names no open window or popup is
// looked up in the scene from its roots ("UIRoot/loading").
#include <string_view>

#include <nlohmann/json.hpp>

namespace bb {
class Node;
}

namespace bb::automation {

// Null when nothing is at that path.
Node* ResolveNodePath(std::string_view path);

// The UI root ("UIRoot"), or null before the UI manager made it.
Node* UiRoot();

// {"name", "active" (own flag), "visible" (active in the hierarchy), "text" (only when the
// node has a Text: the string as set, rich-text tags included), "children": [...]}.
nlohmann::ordered_json NodeTree(const Node& node);

}  // namespace bb::automation
