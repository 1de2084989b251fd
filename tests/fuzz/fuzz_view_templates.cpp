// libFuzzer target: arbitrary bytes as a view template. Parsing and building it never crash,
// whatever its nodes, components and references.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/ui/ui_binder.h"
#include "fuzz_support.h"
#include "platform/assets/view_template.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bb;
    static const bool ready = [] {
        log::SetConsoleEnabled(false);
        RegisterUiComponents();
        return true;
    }();
    (void)ready;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto view = ViewTemplate::Parse("fuzz/view", text);
    if (!view)
        return 0;
    auto root = Node::Create("root");
    auto first = view->Instantiate(root.get());
    auto second = view->Instantiate(nullptr);
    if (first)
        Destroy(first.get());
    Scene::Instance().Clear();
    return 0;
}
