/*
 * Fills scene components from the JSON objects of a view template. RegisterSceneComponentLoaders
 * ties a component name to a reader; a reader casts the component it is given to the matching type
 * and passes the JSON fields to its setters. Most readers pass the component's current value as
 * the fallback, so a template needs to name only what differs. Enumerated fields go through one
 * shared name lookup, which reports unknown names to the template context and carries on. Animator
 * takes the longest path: an optional preset first, then states with their clips, then the default
 * state and the transitions.
 */
#include "platform/assets/scene_loaders.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <array>
#include <string_view>

#include "platform/assets/view_template.h"
#include "platform/scene/animator.h"
#include "platform/scene/button.h"
#include "platform/scene/canvas_group.h"
#include "platform/scene/graphic.h"
#include "platform/scene/node.h"
#include "platform/scene/skeletal.h"
#include "platform/scene/text.h"

namespace bb {

namespace {

using json = nlohmann::json;

// Index of `value` in `names`, or `fallback` (with a problem line) when it is not there.
template <class E, std::size_t N>
E Enum(const json& j, const char* key, const std::array<std::string_view, N>& names, E fallback,
       TemplateContext& ctx) {
    // An empty value keeps the fallback silently; only a name that is present but unknown is worth
    // a problem line.
    const std::string value = JsonString(j, key);
    if (value.empty())
        return fallback;
    for (std::size_t i = 0; i < N; ++i) {
        // The position in the table becomes the enumerator's value, so a table must list its names
        // in the order of the enum, counted from 0. "Filled" is at index 3 of kImageTypes and
        // yields the ImageType value 3. The match is exact, including case.
        if (names[i] == value)
            return static_cast<E>(i);
    }
    // A misspelt name does not stop the template: the node is named in the report and the field
    // takes the fallback.
    ctx.Problem(fmt::format("node '{}': unknown {} '{}'", ctx.Current().Name(), key, value));
    return fallback;
}

// Shared by the Image, RawImage and Text readers. The getters supply the fallbacks, so this only
// overrides what the component already has.
void ReadGraphic(Graphic& g, const json& j) {
    g.SetColor(JsonColor(j, "color", g.GetColor()));
    g.SetRaycastTarget(JsonBool(j, "raycastTarget", g.RaycastTarget()));
}

constexpr std::array<std::string_view, 4> kImageTypes = {"Simple", "Sliced", "Tiled", "Filled"};
constexpr std::array<std::string_view, 5> kFillMethods = {"Horizontal", "Vertical", "Radial90",
                                                          "Radial180", "Radial360"};
// Row by row from the top, three to a row: "MiddleCenter" is row 1, column 1, hence index 1 * 3 +
// 1 = 4.
constexpr std::array<std::string_view, 9> kAnchors = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                      "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                      "LowerLeft",  "LowerCenter",  "LowerRight"};

// Reordering these names without the AnimProperty enumerators would make curves drive the wrong
// property.
constexpr std::array<std::string_view, 5> kAnimProperties = {"Scale", "ScaleX", "ScaleY",
                                                             "GroupAlpha", "GraphicAlpha"};

AnimClip ReadClip(const json& j, TemplateContext& ctx) {
    AnimClip clip;
    clip.name = JsonString(j, "name");
    clip.length = JsonFloat(j, "length", 0);
    clip.loop = JsonBool(j, "loop", false);
    if (auto it = j.find("curves"); it != j.end() && it->is_array()) {
        for (const json& c : *it) {
            AnimCurve curve;
            curve.path = JsonString(c, "path");
            // The fallback here is fixed, since a new curve has no earlier value: a curve with an
            // unknown property is reported and then kept as a Scale curve.
            curve.property = Enum(c, "property", kAnimProperties, AnimProperty::Scale, ctx);
            if (auto k = c.find("keys"); k != c.end() && k->is_array()) {
                for (const json& key : *k) {
                    // A key must be exactly a pair of numbers, time then value: [0.2, 1.06] is
                    // taken, while [0.2] or ["a", 1] is skipped without a report. Keys stay in the
                    // order of the file; nothing here sorts them.
                    if (key.is_array() && key.size() == 2 && key[0].is_number() &&
                        key[1].is_number()) {
                        curve.keys.push_back({key[0].get<float>(), key[1].get<float>()});
                    }
                }
            }
            // Added even when no key was usable, so a curve can arrive with an empty key list.
            clip.curves.push_back(std::move(curve));
        }
    }
    if (auto it = j.find("events"); it != j.end() && it->is_array()) {
        for (const json& e : *it)
            clip.events.push_back({JsonFloat(e, "time", 0), JsonString(e, "name")});
    }
    return clip;
}

// The standard popup transition: a 0.3 s pop-in (scale 0.6 -> 1.06 -> 1, group alpha 0 -> 1)
// ending in "open_end", and a 0.2 s shrink-and-fade ending in "close_end".
void AddPopupPreset(Animator& animator, const std::string& target) {
    // Builds a state whose clip has one scale and one group alpha curve on the same target, played
    // at speed 1 and not set to loop here.
    auto clip = [&](std::string name, float length, std::vector<Keyframe> scale,
                    std::vector<Keyframe> alpha, std::string event) {
        AnimClip c;
        // Copied, not moved, because the state built at the end takes the same name.
        c.name = name;
        c.length = length;
        c.curves.push_back({target, AnimProperty::Scale, std::move(scale)});
        c.curves.push_back({target, AnimProperty::GroupAlpha, std::move(alpha)});
        // The event sits at the clip's very end: "open_end" gets time 0.3 and "close_end" time
        // 0.2. The resting states pass an empty name and so get no event.
        if (!event.empty())
            c.events.push_back({length, std::move(event)});
        return AnimState{std::move(name), std::move(c), 1};
    };
    // A resting pose: zero length with a single key at time 0, giving scale 1 and alpha 1.
    animator.AddState(clip("idle", 0, {{0, 1}}, {{0, 1}}, ""));
    // Alpha is full at 0.15 s, before the scale peaks at 1.06 at 0.2 s, so the overshoot is seen
    // fully opaque; the last 0.1 s settles to 1.
    animator.AddState(clip("open", 0.3f, {{0, 0.6f}, {0.2f, 1.06f}, {0.3f, 1}},
                           {{0, 0}, {0.15f, 1}}, "open_end"));
    animator.AddState(clip("shown", 0, {{0, 1}}, {{0, 1}}, ""));
    animator.AddState(
        clip("close", 0.2f, {{0, 1}, {0.2f, 0.85f}}, {{0, 1}, {0.2f, 0}}, "close_end"));
    animator.SetDefaultState("idle");
    // The fields are from, to and trigger, as in the JSON transitions. Opening and closing name no
    // source state; the step from "open" to "shown" names no trigger.
    animator.AddTransition({"", "open", "Open"});
    animator.AddTransition({"", "close", "Close"});
    animator.AddTransition({"open", "shown", ""});
}

}  // namespace

void RegisterSceneComponentLoaders() {
    // {"states": [{"name", "speed", "clip": {"length", "loop", "curves": [{"path", "property",
    //  "keys": [[t, v], ...]}], "events": [{"time", "name"}]}}], "default": "name",
    //  "transitions": [{"from", "to", "trigger"}]}
    RegisterComponentLoader("Animator", [](Component& c, const json& j, TemplateContext& ctx) {
        auto& animator = static_cast<Animator&>(c);
        // A preset does not exclude the other fields: states, default and transitions below are
        // still read and come on top of it. An unknown preset is reported and adds nothing itself.
        if (const std::string preset = JsonString(j, "preset"); preset == "popup") {
            AddPopupPreset(animator, JsonString(j, "target"));
        } else if (!preset.empty()) {
            ctx.Problem(fmt::format("node '{}': unknown animator preset '{}'", ctx.Current().Name(),
                                    preset));
        }
        if (auto it = j.find("states"); it != j.end() && it->is_array()) {
            for (const json& s : *it) {
                AnimState state;
                state.name = JsonString(s, "name");
                state.speed = JsonFloat(s, "speed", 1);
                if (auto clip = s.find("clip"); clip != s.end())
                    state.clip = ReadClip(*clip, ctx);
                // Lets a template name only the state: a state "spin" with an unnamed clip gets a
                // clip called "spin". It must run before the state is moved into the animator.
                if (state.clip.name.empty())
                    state.clip.name = state.name;
                animator.AddState(std::move(state));
            }
        }
        // Read after the preset, so a given name replaces the preset's "idle"; without one, the
        // earlier choice stands.
        if (auto name = JsonString(j, "default"); !name.empty())
            animator.SetDefaultState(name);
        if (auto it = j.find("transitions"); it != j.end() && it->is_array()) {
            for (const json& t : *it) {
                animator.AddTransition(
                    {JsonString(t, "from"), JsonString(t, "to"), JsonString(t, "trigger")});
            }
        }
    });
    // {"clips": [{"name", "duration"}], "sprite": "atlas/name", "color"}
    RegisterComponentLoader("Skeletal", [](Component& c, const json& j, TemplateContext& ctx) {
        auto& skeletal = static_cast<Skeletal&>(c);
        if (auto it = j.find("clips"); it != j.end() && it->is_array()) {
            for (const json& clip : *it) {
                skeletal.AddClip({JsonString(clip, "name"), JsonFloat(clip, "duration", 1)});
            }
        }
        // Set unconditionally, unlike the fields that fall back to the current value: the result
        // of the lookup replaces whatever sprite was there.
        skeletal.SetSprite(ctx.FindSprite(JsonString(j, "sprite")));
        skeletal.SetColor(JsonColor(j, "color", skeletal.GetColor()));
    });
    RegisterComponentLoader("Image", [](Component& c, const json& j, TemplateContext& ctx) {
        auto& image = static_cast<Image&>(c);
        ReadGraphic(image, j);
        image.SetSprite(ctx.FindSprite(JsonString(j, "sprite")));
        image.SetType(Enum(j, "imageType", kImageTypes, image.Type(), ctx));
        image.SetFillMethod(Enum(j, "fillMethod", kFillMethods, image.GetFillMethod(), ctx));
        image.SetFillOrigin(JsonInt(j, "fillOrigin", image.FillOrigin()));
        image.SetFillAmount(JsonFloat(j, "fillAmount", image.FillAmount()));
        image.SetFillClockwise(JsonBool(j, "fillClockwise", image.FillClockwise()));
        image.SetPreserveAspect(JsonBool(j, "preserveAspect", image.PreserveAspect()));
        // An action rather than a stored setting, so it runs last, after the sprite has been set.
        if (JsonBool(j, "nativeSize", false))
            image.SetNativeSize();
    });
    RegisterComponentLoader("RawImage", [](Component& c, const json& j, TemplateContext&) {
        auto& raw = static_cast<RawImage&>(c);
        ReadGraphic(raw, j);
        const Vec2 xy = JsonVec2(j, "uvRect", {0, 0});
        // The rectangle changes only for an array of exactly four entries; with any other shape
        // the component keeps the one it has.
        if (auto it = j.find("uvRect"); it != j.end() && it->is_array() && it->size() == 4) {
            raw.SetUvRect({xy.x, xy.y, (*it)[2].get<float>(), (*it)[3].get<float>()});
        }
    });
    RegisterComponentLoader("Text", [](Component& c, const json& j, TemplateContext& ctx) {
        auto& text = static_cast<Text&>(c);
        ReadGraphic(text, j);
        text.SetText(JsonString(j, "text", text.GetText()));
        text.SetFontSize(JsonInt(j, "fontSize", text.FontSize()));
        text.SetFont(JsonString(j, "font", text.Font()));
        text.SetAlignment(Enum(j, "alignment", kAnchors, text.Alignment(), ctx));
        text.SetLineSpacing(JsonFloat(j, "lineSpacing", text.LineSpacing()));
        text.SetRichText(JsonBool(j, "richText", text.RichText()));
        text.SetBestFit(JsonBool(j, "bestFit", text.BestFit()));
        // These two-name tables follow the same index rule: "Wrap" is 0 and "Overflow" is 1, while
        // the vertical table below has "Truncate" at 0.
        text.SetHorizontalOverflow(Enum(j, "horizontalOverflow",
                                        std::array<std::string_view, 2>{"Wrap", "Overflow"},
                                        text.HorizontalOverflow(), ctx));
        text.SetVerticalOverflow(Enum(j, "verticalOverflow",
                                      std::array<std::string_view, 2>{"Truncate", "Overflow"},
                                      text.VerticalOverflow(), ctx));
    });
    RegisterComponentLoader("Button", [](Component& c, const json& j, TemplateContext&) {
        auto& button = static_cast<Button&>(c);
        button.SetInteractable(JsonBool(j, "interactable", button.Interactable()));
        button.SetPressFeedback(JsonBool(j, "pressFeedback", button.PressFeedback()));
    });
    RegisterComponentLoader("CanvasGroup", [](Component& c, const json& j, TemplateContext&) {
        auto& group = static_cast<CanvasGroup&>(c);
        group.SetAlpha(JsonFloat(j, "alpha", group.Alpha()));
        group.SetInteractable(JsonBool(j, "interactable", group.Interactable()));
        group.SetBlocksRaycasts(JsonBool(j, "blocksRaycasts", group.BlocksRaycasts()));
        group.SetIgnoreParentGroups(JsonBool(j, "ignoreParentGroups", group.IgnoreParentGroups()));
    });
    RegisterComponentLoader("DrawingLayer", [](Component& c, const json& j, TemplateContext&) {
        auto& layer = static_cast<DrawingLayer&>(c);
        layer.SetOverrideSorting(JsonBool(j, "overrideSorting", layer.OverrideSorting()));
        layer.SetSortingOrder(JsonInt(j, "sortingOrder", layer.SortingOrder()));
    });
}

}  // namespace bb
