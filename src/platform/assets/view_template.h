#pragma once
// View-part templates: a JSON node tree with components, built once into a detached prototype
// tree and copied for every instance (the scene's Instantiate, which remaps references).
//
//   {"name": "popup_toast",
//    "root": {"name": "popup_toast", "active": true,
//             "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
//             "pos": [0, 0], "size": [100, 100], "scale": [1, 1, 1], "rotation": 0,
//             "components": [{"type": "Image", "sprite": "ui_common/toast_bg", ...}],
//             "children": [ ... ]}}
// "pos" is the anchored position, "size" the size delta (design units, y up). Every key but
// "name" is optional. Component fields are read by the loader registered for the type name;
// a type with no loader is added with its defaults.
//
// Broken content (an unknown component type, a missing sprite, a reference to a node that is
// not there) gives one log line when the prototype is built; the rest of the view still works.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/math/vec.h"

namespace bb {

class Node;
class Component;
struct Sprite;

// What a component loader gets while a template is built.
class TemplateContext {
  public:
    TemplateContext(std::string templateName, Node& root);

    const std::string& TemplateName() const { return _name; }
    Node& Root() { return _root; }
    // The node whose components are being read.
    Node& Current() { return *_current; }
    void SetCurrent(Node& node) { _current = &node; }

    // "atlas/sprite"; null and one log line when no loaded atlas has it (empty: null, silent).
    std::shared_ptr<const Sprite> FindSprite(std::string_view ref);
    // The node at `path` below the root ("" is the root); null and one log line when missing.
    Node* FindNode(std::string_view path);
    // Runs after the whole tree is built (references to nodes that come later in the file).
    void Defer(std::function<void()> work) { _deferred.push_back(std::move(work)); }
    // One log line naming the template.
    void Problem(std::string_view what);

    void RunDeferred();
    int ProblemCount() const { return _problems; }

  private:
    std::string _name;
    Node& _root;
    Node* _current;
    std::vector<std::function<void()>> _deferred;
    int _problems = 0;
};

using ComponentLoader =
    std::function<void(Component& component, const nlohmann::json& fields, TemplateContext& ctx)>;
// Registers the field reader of a component type; a later registration replaces the earlier.
void RegisterComponentLoader(std::string typeName, ComponentLoader loader);

// JSON helpers for loaders: absent or malformed values give the fallback.
Vec2 JsonVec2(const nlohmann::json& j, const char* key, Vec2 fallback);
Vec3 JsonVec3(const nlohmann::json& j, const char* key, Vec3 fallback);
// "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] with components 0..1.
Color JsonColor(const nlohmann::json& j, const char* key, Color fallback);
float JsonFloat(const nlohmann::json& j, const char* key, float fallback);
int JsonInt(const nlohmann::json& j, const char* key, int fallback);
bool JsonBool(const nlohmann::json& j, const char* key, bool fallback);
std::string JsonString(const nlohmann::json& j, const char* key, std::string fallback = {});

class ViewTemplate {
  public:
    // None and one log line when `text` is not a template document.
    static std::shared_ptr<ViewTemplate> Parse(std::string name, std::string_view text);
    ~ViewTemplate();

    const std::string& Name() const { return _name; }
    const nlohmann::json& Document() const { return *_doc; }

    // The detached prototype, built on first use (main thread only).
    const std::shared_ptr<Node>& Prototype() const;
    // A copy of the prototype placed under `parent` (a new scene root when null).
    std::shared_ptr<Node> Instantiate(Node* parent) const;

  private:
    ViewTemplate(std::string name, std::unique_ptr<nlohmann::json> doc);
    std::string _name;
    std::unique_ptr<nlohmann::json> _doc;
    mutable std::shared_ptr<Node> _prototype;
};

}  // namespace bb
