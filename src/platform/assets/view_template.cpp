/*
 * Turns a JSON node tree into a detached prototype tree and copies that prototype for each
 * instance. Parsing only checks the outer shape; the tree is built when a prototype is first asked
 * for. BuildNode then walks the description depth first, and the loader registered for a
 * component's type name reads that component's fields. One TemplateContext goes along through the
 * walk, resolving sprites and nodes, logging problems and holding work that must wait until the
 * tree is complete. The loader table and the lazily built prototype are unlocked shared state.
 */
#include "platform/assets/view_template.h"

#include <nlohmann/json.hpp>

#include <map>

#include "platform/assets/asset_store.h"
#include "platform/assets/scene_loaders.h"
#include "platform/log/log.h"
#include "platform/math/hex_color.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"

namespace bb {

namespace {

using json = nlohmann::json;

using LoaderMap = std::map<std::string, ComponentLoader, std::less<>>;

// The scene's own loaders are registered before anything else touches the table, so a later
// registration can still replace one of them. Main thread only.
LoaderMap& Loaders() {
    // Allocated once and not deleted, so the table stays usable while other statics are being
    // destroyed at exit.
    static auto* loaders = new LoaderMap();
    static bool defaultsRegistered = false;
    if (!defaultsRegistered) {
        // Set before the call below, because registering a loader comes back into this function;
        // with the flag still false that inner call would start the registration again.
        defaultsRegistered = true;
        RegisterSceneComponentLoaders();
    }
    return *loaders;
}

// Reads the first `n` numbers of an array and ignores extra elements. On failure `out` may be
// partly written: [1, "x"] with n = 2 stores 1 and then answers false, so callers must not use
// `out` unless the answer is true.
bool ReadFloats(const json& j, const char* key, float* out, std::size_t n) {
    if (!j.is_object())
        return false;
    auto it = j.find(key);
    if (it == j.end() || !it->is_array() || it->size() < n)
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (!(*it)[i].is_number())
            return false;
        out[i] = (*it)[i].get<float>();
    }
    return true;
}

// Fills `node` from `desc`, then recurses into its children. Absent or malformed keys keep the
// value the node already has, and a `desc` that is not an object leaves a plain node, since the
// lookups then find nothing.
void BuildNode(Node& node, const json& desc, TemplateContext& ctx) {
    node.SetActive(JsonBool(desc, "active", true));
    node.SetAnchors(JsonVec2(desc, "anchorMin", node.AnchorMin()),
                    JsonVec2(desc, "anchorMax", node.AnchorMax()));
    node.SetPivot(JsonVec2(desc, "pivot", node.Pivot()));
    node.SetSizeDelta(JsonVec2(desc, "size", node.SizeDelta()));
    node.SetAnchoredPosition(JsonVec2(desc, "pos", node.AnchoredPosition()));
    node.SetLocalScale(JsonVec3(desc, "scale", node.LocalScale()));
    node.SetLocalRotation({0, 0, JsonFloat(desc, "rotation", 0)});

    if (auto it = desc.find("components"); it != desc.end() && it->is_array()) {
        for (const json& c : *it) {
            const std::string type = JsonString(c, "type");
            if (type.empty()) {
                ctx.Problem(fmt::format("node '{}' has a component without a type", node.Name()));
                continue;
            }
            // Created through the registry directly: an unknown name is this template's problem,
            // reported once below.
            Component* component = node.AddComponent(ComponentRegistry::Instance().Create(type));
            if (!component) {
                ctx.Problem(
                    fmt::format("node '{}': unknown component type '{}'", node.Name(), type));
                continue;
            }
            // Set before the loader runs, so a loader has the last word on the enabled state.
            component->SetEnabled(JsonBool(c, "enabled", true));
            auto& loaders = Loaders();
            if (auto l = loaders.find(type); l != loaders.end()) {
                // Deferred work runs after the whole walk, when Current() is no longer the node
                // that deferred it, so such work has to capture its own node.
                ctx.SetCurrent(node);
                try {
                    l->second(*component, c, ctx);
                } catch (const std::exception& e) {
                    // The component stays on the node with whatever fields were read before the
                    // exception, and the walk goes on with the next one.
                    ctx.Problem(
                        fmt::format("node '{}': bad {} fields: {}", node.Name(), type, e.what()));
                }
            }
        }
    }
    if (auto it = desc.find("children"); it != desc.end() && it->is_array()) {
        for (const json& childDesc : *it) {
            auto child = Node::CreateDetached(JsonString(childDesc, "name", "node"));
            // Attached before it is built, so the loaders of the child's components already run
            // inside the tree under the root.
            child->SetParent(&node);
            BuildNode(*child, childDesc, ctx);
        }
    }
}

}  // namespace

TemplateContext::TemplateContext(std::string templateName, Node& root)
    : _name(std::move(templateName)), _root(root), _current(&root) {}

std::shared_ptr<const Sprite> TemplateContext::FindSprite(std::string_view ref) {
    if (ref.empty())
        return nullptr;
    auto sprite = AssetStore::Instance().FindSprite(ref);
    if (!sprite)
        Problem(fmt::format("missing sprite '{}'", ref));
    return sprite;
}

Node* TemplateContext::FindNode(std::string_view path) {
    Node* node = _root.Find(path);
    if (!node)
        Problem(fmt::format("broken reference to node '{}'", path));
    return node;
}

void TemplateContext::Problem(std::string_view what) {
    ++_problems;
    log::Warning("<color=orange>--- Template {}: {}</color>", _name, what);
}

void TemplateContext::RunDeferred() {
    // Deferred work may defer more; run until none is left.
    for (std::size_t i = 0; i < _deferred.size(); ++i) {
        // Moved out before it is called: work that defers more can make the vector reallocate,
        // which would move the function while it runs. The index and the size read afresh on each
        // pass stay valid for the same reason.
        auto work = std::move(_deferred[i]);
        try {
            work();
        } catch (const std::exception& e) {
            Problem(e.what());
        }
    }
    _deferred.clear();
}

void RegisterComponentLoader(std::string typeName, ComponentLoader loader) {
    Loaders()[std::move(typeName)] = std::move(loader);
}

Vec2 JsonVec2(const json& j, const char* key, Vec2 fallback) {
    float v[2];
    return ReadFloats(j, key, v, 2) ? Vec2{v[0], v[1]} : fallback;
}

Vec3 JsonVec3(const json& j, const char* key, Vec3 fallback) {
    float v[3];
    if (ReadFloats(j, key, v, 3))
        return {v[0], v[1], v[2]};
    // Two numbers are enough: "scale": [2, 3] gives (2, 3, 1), so a flat scale does not collapse z
    // to 0.
    if (ReadFloats(j, key, v, 2))
        return {v[0], v[1], 1};
    return fallback;
}

Color JsonColor(const json& j, const char* key, Color fallback) {
    if (!j.is_object())
        return fallback;
    auto it = j.find(key);
    if (it == j.end())
        return fallback;
    if (it->is_array()) {
        float v[4] = {1, 1, 1, 1};
        // Four numbers are tried first, then three. With [1, 0, 0] the second read leaves v[3] at
        // its initial 1, so the colour is opaque.
        if (ReadFloats(j, key, v, 4) || ReadFloats(j, key, v, 3))
            return {v[0], v[1], v[2], v[3]};
        return fallback;
    }
    if (!it->is_string())
        return fallback;
    // Only the full forms: "#RRGGBB" or "#RRGGBBAA".
    const std::string& s = it->get_ref<const std::string&>();
    // The length counts the '#', so 7 and 9 mean six or eight digits; the short form "#fff" has 4
    // characters and gives the fallback.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
        return fallback;
    return ParseHexColor(std::string_view(s).substr(1)).value_or(fallback);
}

float JsonFloat(const json& j, const char* key, float fallback) {
    if (!j.is_object())
        return fallback;
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

int JsonInt(const json& j, const char* key, int fallback) {
    if (!j.is_object())
        return fallback;
    auto it = j.find(key);
    // A number written with a fraction part, even 3.0, is not an integer to the JSON library and
    // gives the fallback; JsonFloat takes both kinds.
    return it != j.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

bool JsonBool(const json& j, const char* key, bool fallback) {
    if (!j.is_object())
        return fallback;
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

std::string JsonString(const json& j, const char* key, std::string fallback) {
    if (!j.is_object())
        return fallback;
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

ViewTemplate::ViewTemplate(std::string name, std::unique_ptr<json> doc)
    : _name(std::move(name)), _doc(std::move(doc)) {}

// Defined here because the header only forward-declares the JSON type, and destroying `_doc` needs
// the complete one.
ViewTemplate::~ViewTemplate() = default;

std::shared_ptr<ViewTemplate> ViewTemplate::Parse(std::string name, std::string_view text) {
    // With exceptions turned off, bad JSON yields a discarded value, which is tested first below.
    // The object test must come before the "root" lookup, since indexing an array or a number by
    // key throws.
    auto doc = std::make_unique<json>(json::parse(text, nullptr, false));
    if (doc->is_discarded() || !doc->is_object() || !(*doc)["root"].is_object()) {
        log::Warning(
            "<color=orange>--- Template {}: not a view template (bad JSON or no root)</color>",
            name);
        return nullptr;
    }
    return std::shared_ptr<ViewTemplate>(new ViewTemplate(std::move(name), std::move(doc)));
}

const std::shared_ptr<Node>& ViewTemplate::Prototype() const {
    if (!_prototype) {
        const json& rootSpec = (*_doc)["root"];
        // The template's own name stands in when the root has none. The prototype is kept, so its
        // content problems are logged on the first build and not for each instance.
        _prototype = Node::CreateDetached(JsonString(rootSpec, "name", _name));
        TemplateContext ctx(_name, *_prototype);
        BuildNode(*_prototype, rootSpec, ctx);
        // Has to run while `ctx` is alive, as deferred work may refer to it.
        ctx.RunDeferred();
    }
    return _prototype;
}

std::shared_ptr<Node> ViewTemplate::Instantiate(Node* parent) const {
    // Qualified because the member function of the same name hides the free one.
    return bb::Instantiate(*Prototype(), parent);
}

}  // namespace bb
