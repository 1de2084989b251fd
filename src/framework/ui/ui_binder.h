#pragma once
// The relay on a view part: forwards the part's life events (start, enable, disable, destroy,
// animation events) to the element bound to it, carries the part's named-reference table and
// hosts the part's routines (they stop when the part is deactivated or destroyed).
//
// Template fields: {"type": "UIBinder", "bindScriptPath": "...", "variables": [
//     {"name": "label", "kind": "Component", "path": "content/label", "component": "Text"},
//     {"name": "content", "kind": "SceneObject", "path": "content"},
//     {"name": "count", "kind": "Integer", "dataValue": "BQAAAA=="}]}
// "path" is relative to the binder's node; "component" names the component type on that node
// (the first component of that registry name). Kinds are VariableType member names.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "framework/core/variable.h"
#include "platform/scene/behaviour.h"

namespace bb {

class UIElementBase;

class UIBinder final : public Behaviour {
  public:
    UIBinder() = default;
    // Hooks and the bound element are runtime wiring: a copy starts without them.
    UIBinder(const UIBinder& other);
    const char* TypeName() const override { return "UIBinder"; }
    std::shared_ptr<Component> Clone() const override { return std::make_shared<UIBinder>(*this); }
    void RemapAfterClone(const CloneMap& map) override { variables.RemapAfterClone(map); }

    VariableArray variables;
    std::string bindScriptPath;  // authoring note; nothing reads it

    std::function<void()> OnViewEnabled;
    std::function<void()> OnViewDisabled;
    std::function<void()> OnViewStart;
    std::function<void()> OnViewDestroy;
    std::function<void(const std::string&)> OnAnimEvent;

    // Called by the part's animations at authored frames.
    void OnFrameEvent(const std::string& eventName);
    // Runs `callback` after `time` seconds of game time (> 0), else in the next frame; stops
    // with the part.
    RoutineHandle OnDelay(float time, std::function<void()> callback);

    // The element bound to this part; the binder keeps it alive as long as the part lives.
    const std::shared_ptr<UIElementBase>& Element() const { return _element; }
    void SetElement(std::shared_ptr<UIElementBase> element) { _element = std::move(element); }

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnAnimationEvent(const std::string& eventName) override;

  private:
    std::shared_ptr<UIElementBase> _element;
};

class TemplateContext;
// Template field reader of UIBinder (see above).
void LoadUIBinderFields(Component& component, const nlohmann::json& fields, TemplateContext& ctx);

// Registers the UI framework's components (UIBinder, UIClickable, UISimpleToggle, the canvas
// scaler) with the component registry and the template loader. Idempotent.
void RegisterUiComponents();

}  // namespace bb
