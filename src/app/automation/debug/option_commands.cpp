/*
 * Adds two commands to a script driver: one lists the debug options as JSON, the other runs or
 * sets one of them by name. Both refuse until the game has loaded and then work on the shared
 * DebugOptions object. Its error text, empty on success, decides between an ok and an error
 * answer.
 */
#include "app/automation/debug/option_commands.h"

#include <charconv>
#include <cstdlib>

#include "debug/options/debug_options.h"

namespace bb::automation {
namespace {

using Json = ScriptDriver::Json;

Json Error(std::string why) {
    return Json{{"error", std::move(why)}};
}

// A float as the number its shortest text names (0.02f answers 0.02, not 0.0199999995...).
Json Number(float v) {
    char text[32];
    // to_chars adds no terminator, so one is written at end for strtod; the shortest text of a
    // float leaves room for it in 32 characters.
    const auto [end, ec] = std::to_chars(text, text + sizeof(text), v);
    if (ec != std::errc())
        return Json(static_cast<double>(v));
    *end = '\0';
    return Json(std::strtod(text, nullptr));
}

Json ValueOf(const DebugOption& option) {
    // Tested before the getter is called, so an option that can't be read is listed with null.
    if (option.kind == OptionKind::Action || !option.get)
        return nullptr;
    return std::visit(
        [](const auto& v) -> Json {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>)
                return Number(v);
            else
                return Json(v);
        },
        option.get());
}

Json Options(std::string_view, const ScriptDriver::Args& args) {
    if (args.size() != 1)
        return Error("options takes no arguments");
    if (!DebugOptions::GameLoaded())
        return Error("the game has not loaded yet");
    auto list = Json::array();
    for (const DebugOption& o : DebugOptions::Instance().Options()) {
        list.push_back(Json{{"name", o.name},
                            {"label", o.label},
                            {"category", o.category},
                            {"kind", OptionKindName(o.kind)},
                            {"value", ValueOf(o)},
                            {"min", o.min ? Number(*o.min) : Json(nullptr)},
                            {"max", o.max ? Number(*o.max) : Json(nullptr)}});
    }
    return Json{{"options", std::move(list)}};
}

Json Option(std::string_view rest, const ScriptDriver::Args& args) {
    if (args.size() < 2)
        return Error("option needs a name, and a value for a property");
    if (!DebugOptions::GameLoaded())
        return Error("the game has not loaded yet");
    const DebugOptions& options = DebugOptions::Instance();
    std::string error;
    if (args.size() == 2) {
        error = options.Run(args[1]);
    } else {
        // rest begins with the option's name, since the command word is already cut off. For
        // "option speed  2" it is "speed  2"; dropping five characters leaves "  2", and the next
        // step makes that "2". Blanks inside the value survive.
        std::string_view value = rest.substr(args[1].size());
        // find_first_not_of gives npos when nothing but blanks is left; the min keeps
        // remove_prefix within the text.
        value.remove_prefix(std::min(value.find_first_not_of(" \t"), value.size()));
        if (value == "\"\"")
            value = {};  // the empty text
        error = options.SetFromText(args[1], value);
    }
    return error.empty() ? Json{{"ok", true}} : Error(error);
}

}  // namespace

void AddOptionCommands(ScriptDriver& driver) {
    driver.AddCommand("options", &Options);
    driver.AddCommand("option", &Option);
}

}  // namespace bb::automation
