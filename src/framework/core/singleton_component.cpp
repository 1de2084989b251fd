/*
 * Holds the one template loader of the process and calls it by path.
 */
#include "framework/core/singleton_component.h"

namespace bb {
namespace {

BuiltinTemplateLoader& Loader() {
    static BuiltinTemplateLoader* loader = new BuiltinTemplateLoader();
    return *loader;
}

}  // namespace

void SetBuiltinTemplateLoader(BuiltinTemplateLoader loader) {
    Loader() = std::move(loader);
}

std::shared_ptr<Node> LoadBuiltinTemplate(std::string_view path) {
    // An empty std::function throws when called, so a missing loader gives null and is logged like
    // an unknown path.
    auto templ = Loader() ? Loader()(path) : nullptr;
    if (!templ) {
        log::Error("GSingletonComponent: no built-in template \"{}\"", path);
    }
    return templ;
}

}  // namespace bb
