/*
 * Relays a part's life and animation events to optional hooks and builds the part's variable table
 * from template JSON. Loading has two phases: plain values are encoded and stored at once, while
 * references to nodes and components are queued on the template context and filled in later. Each
 * variable gets its slot in the first phase, so the table follows the template's order even though
 * references arrive afterwards. Bad entries are reported to the context and do not stop the rest.
 */
#include "framework/ui/ui_binder.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <array>
#include <string_view>

#include "framework/core/data_converter.h"
#include "platform/assets/view_template.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"

namespace bb {

UIBinder::UIBinder(const UIBinder& other)
    : Behaviour(other), variables(other.variables), bindScriptPath(other.bindScriptPath) {}

void UIBinder::OnFrameEvent(const std::string& eventName) {
    if (OnAnimEvent)
        OnAnimEvent(eventName);
}

namespace {

// The parameters are taken by value because the coroutine has to own them across its wait. A zero
// or negative time still waits for the next frame, so the callback never runs inside OnDelay
// itself.
Routine DelayRoutine(double time, std::function<void()> callback) {
    if (time > 0) {
        co_await WaitSeconds(time);
    } else {
        co_await WaitNextFrame();
    }
    if (callback)
        callback();
}

}  // namespace

RoutineHandle UIBinder::OnDelay(float time, std::function<void()> callback) {
    return StartRoutine(DelayRoutine(time, std::move(callback)));
}

void UIBinder::Start() {
    if (OnViewStart)
        OnViewStart();
}
void UIBinder::OnEnable() {
    if (OnViewEnabled)
        OnViewEnabled();
}
void UIBinder::OnDisable() {
    if (OnViewDisabled)
        OnViewDisabled();
}
void UIBinder::OnDestroy() {
    if (OnViewDestroy)
        OnViewDestroy();
}
// Goes through OnFrameEvent so that both ways in reach the same hook.
void UIBinder::OnAnimationEvent(const std::string& eventName) {
    OnFrameEvent(eventName);
}

namespace {

using json = nlohmann::json;

// The order must match the values of VariableType, because a position found here is cast to it.
// The loader also relies on the reference kinds standing before "Boolean" and the plain values
// from there on.
constexpr std::array<std::string_view, 11> kKinds = {
    "Object", "SceneObject", "Component", "Boolean", "Integer", "Float",
    "String", "Color",       "Vector2",   "Vector3", "Vector4"};

// A plain JSON value written as the kind's DataConverter text.
std::string EncodePlain(VariableType kind, const json& v) {
    // Reads at most `n` numbers and leaves the others 0: [1, 2] read as a Vector3 gives (1, 2, 0).
    auto floats = [&](std::size_t n) {
        std::array<float, 4> f{};
        for (std::size_t i = 0; i < n && i < v.size(); ++i)
            f[i] = v[i].get<float>();
        return f;
    };
    switch (kind) {
        case VariableType::Boolean:
            return DataConverter::GetString(v.get<bool>());
        case VariableType::Integer:
            return DataConverter::GetString(v.get<std::int32_t>());
        case VariableType::Float:
            return DataConverter::GetString(v.get<float>());
        case VariableType::String:
            return DataConverter::GetString(v.get<std::string>());
        case VariableType::Color: {
            // A missing alpha means opaque: [1, 0, 0] becomes (1, 0, 0, 1), not the 0 that
            // `floats` leaves in the fourth place.
            auto f = floats(4);
            return DataConverter::GetString(Color{f[0], f[1], f[2], v.size() > 3 ? f[3] : 1.0f});
        }
        case VariableType::Vector2: {
            auto f = floats(2);
            return DataConverter::GetString(Vec2{f[0], f[1]});
        }
        case VariableType::Vector3: {
            auto f = floats(3);
            return DataConverter::GetString(Vec3{f[0], f[1], f[2]});
        }
        case VariableType::Vector4: {
            auto f = floats(4);
            return DataConverter::GetString(Vec4{f[0], f[1], f[2], f[3]});
        }
        default:
            return {};
    }
}

// Destroyed components can still be in the node's list, so they are passed over.
Component* FindComponentByType(Node& node, std::string_view type) {
    for (const auto& c : node.Components()) {
        if (!c->IsDestroyed() && type == c->TypeName())
            return c.get();
    }
    return nullptr;
}

}  // namespace

// The cast is unchecked, so `c` has to be a UIBinder. When "variables" is absent or not an array,
// the table is left as it is.
void LoadUIBinderFields(Component& c, const json& j, TemplateContext& ctx) {
    auto& binder = static_cast<UIBinder&>(c);
    binder.bindScriptPath = JsonString(j, "bindScriptPath");
    auto list = j.find("variables");
    if (list == j.end() || !list->is_array())
        return;
    auto& vars = binder.variables.MutableVariables();
    Node* base = &ctx.Current();
    for (const json& v : *list) {
        const std::string name = JsonString(v, "name");
        const std::string kindName = JsonString(v, "kind", "Object");
        // Stops at the matching position, or at kKinds.size() when no name matches, which the test
        // below reports as a bad kind.
        std::size_t kind = 0;
        while (kind < kKinds.size() && kKinds[kind] != kindName)
            ++kind;
        if (name.empty() || kind == kKinds.size()) {
            ctx.Problem(fmt::format("binder on '{}': bad variable '{}' of kind '{}'", base->Name(),
                                    name, kindName));
            continue;
        }
        const auto type = static_cast<VariableType>(kind);
        // The deferred step keeps this index rather than a reference, since adding later variables
        // may move the entries in memory.
        const std::size_t index = vars.size();
        vars.emplace_back(name, type);
        if (kind >= static_cast<std::size_t>(VariableType::Boolean)) {
            // "value" holds plain JSON and is encoded here; "dataValue" is already encoded text
            // and is stored unchanged. When both are present, "value" wins.
            if (auto plain = v.find("value"); plain != v.end()) {
                vars[index].SetDataValue(EncodePlain(type, *plain));
            } else {
                vars[index].SetDataValue(JsonString(v, "dataValue"));
            }
            continue;
        }
        // Object references resolve once the whole tree exists.
        const std::string path = JsonString(v, "path");
        const std::string component = JsonString(v, "component");
        // The loop's locals are gone when this runs, so they are captured by copy. The context,
        // the binder and the base node are not copied and must outlive the deferred call.
        ctx.Defer([&ctx, &binder, base, index, name, path, component, type] {
            Node* target = base->Find(path);
            if (!target) {
                ctx.Problem(fmt::format("binder on '{}': variable '{}' refers to missing node '{}'",
                                        base->Name(), name, path));
                return;
            }
            Variable& var = binder.variables.MutableVariables()[index];
            // An Object entry without a component name means the node itself, while a Component
            // entry goes on to the search by type.
            if (type == VariableType::SceneObject ||
                (type == VariableType::Object && component.empty())) {
                var.SetObjectValue(target);
                return;
            }
            Component* found = FindComponentByType(*target, component);
            if (!found) {
                ctx.Problem(fmt::format(
                    "binder on '{}': variable '{}' refers to missing component '{}' on '{}'",
                    base->Name(), name, component, path));
                return;
            }
            var.SetObjectValue(found);
        });
    }
}

}  // namespace bb
