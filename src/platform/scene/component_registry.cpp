/*
 * Maps type names to factories, so that nodes can be built from names in data. The first Instance
 * call builds the registry with the engine's components already in it, so a later Register under
 * one of those names replaces the built-in factory.
 */
#include "platform/scene/component_registry.h"

#include <algorithm>

#include "platform/scene/animator.h"
#include "platform/scene/button.h"
#include "platform/scene/canvas_group.h"
#include "platform/scene/graphic.h"
#include "platform/scene/pointer.h"
#include "platform/scene/skeletal.h"
#include "platform/scene/text.h"

namespace bb {

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

ComponentRegistry::ComponentRegistry() {
    Register<Image>("Image");
    Register<RawImage>("RawImage");
    Register<Text>("Text");
    Register<Button>("Button");
    Register<Clickable>("Clickable");
    Register<CanvasGroup>("CanvasGroup");
    Register<DrawingLayer>("DrawingLayer");
    Register<RectClip>("RectClip");
    Register<Animator>("Animator");
    Register<Skeletal>("Skeletal");
}

void ComponentRegistry::Register(std::string name, Factory factory) {
    _factories[std::move(name)] = std::move(factory);
}

bool ComponentRegistry::Has(std::string_view name) const {
    // The map is keyed by std::string with no lookup by view, so the name is copied first.
    return _factories.find(std::string(name)) != _factories.end();
}

std::shared_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
    auto it = _factories.find(std::string(name));
    // An empty factory counts as registered for Has, but gives null here, as calling it would
    // throw.
    return it != _factories.end() && it->second ? it->second() : nullptr;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, factory] : _factories) {
        names.push_back(name);
    }
    // Map order is unspecified; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace bb
