/*
 * Makes five UI component types known to the component registry by name and gives four of them a
 * loader that turns template JSON into component fields. The scaler and cover loaders set plain
 * numbers at once, while the toggle loader refers to other nodes and so postpones its lookups
 * through the template context.
 */
#include <nlohmann/json.hpp>

#include "framework/ui/cover_fit.h"
#include "framework/ui/canvas_scaler.h"
#include "framework/ui/ui_binder.h"
#include "framework/ui/ui_clickable.h"
#include "framework/ui/ui_simple_toggle.h"
#include "platform/assets/view_template.h"
#include "platform/scene/component_registry.h"

namespace bb {

namespace {

using json = nlohmann::json;

void LoadToggle(Component& c, const json& j, TemplateContext& ctx) {
    auto& toggle = static_cast<UISimpleToggle&>(c);
    // Taken now, since the context may stand at another node when the deferred step runs.
    Node* base = &ctx.Current();
    const bool value = JsonBool(j, "value", false);
    const std::string on = JsonString(j, "iconOn"), off = JsonString(j, "iconOff");
    const std::string button = JsonString(j, "button");
    // The strings are copied so that the step does not depend on `j`; `ctx` and `toggle` are held
    // by reference and must still exist when it runs.
    ctx.Defer([&ctx, &toggle, base, value, on, off, button] {
        auto find = [&](const std::string& path) -> Node* {
            if (path.empty())
                return nullptr;
            Node* n = base->Find(path);
            if (!n)
                ctx.Problem("toggle on '" + base->Name() + "' refers to missing node '" + path +
                            "'");
            return n;
        };
        toggle.SetIcons(find(on), find(off));
        // Without a "button" field the toggle's own node supplies the Button; a path that names a
        // missing node gives null, not that fallback.
        Node* b = button.empty() ? base : find(button);
        toggle.SetButton(b ? b->GetComponent<Button>() : nullptr);
        if (Node* on = toggle.IconOn())
            on->SetActive(value);
        if (Node* off = toggle.IconOff())
            off->SetActive(!value);
    });
}

void LoadScaler(Component& c, const json& j, TemplateContext&) {
    auto& scaler = static_cast<CanvasScaler&>(c);
    scaler.SetReferenceResolution(JsonVec2(j, "referenceResolution", {1080, 1920}));
    scaler.SetMatchWidthOrHeight(JsonFloat(j, "matchWidthOrHeight", 0));
}

void LoadCover(Component& c, const json& j, TemplateContext&) {
    auto& cover = static_cast<CoverFit&>(c);
    // The current ratio is the default, so a template without the field leaves it unchanged.
    cover.SetAspectRatio(JsonFloat(j, "aspectRatio", cover.AspectRatio()));
}

}  // namespace

void RegisterUiComponents() {
    static bool done = false;
    if (done)
        return;
    done = true;
    auto& registry = ComponentRegistry::Instance();
    registry.Register<UIBinder>("UIBinder");
    registry.Register<UIClickable>("UIClickable");
    registry.Register<UISimpleToggle>("UISimpleToggle");
    registry.Register<CanvasScaler>("CanvasScaler");
    registry.Register<CoverFit>("CoverFit");
    RegisterComponentLoader("UIBinder", LoadUIBinderFields);
    RegisterComponentLoader("UISimpleToggle", LoadToggle);
    RegisterComponentLoader("CanvasScaler", LoadScaler);
    RegisterComponentLoader("CoverFit", LoadCover);
}

}  // namespace bb
