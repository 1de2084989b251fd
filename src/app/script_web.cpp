// The automation commands from the page: Module.ballbloomScript(line) (the page's script)
// runs one line as `--script` would and answers its JSON lines, joined by line breaks.
#include <emscripten/emscripten.h>

#include <memory>
#include <string>

#include "app/automation/debug/option_commands.h"
#include "app/automation/game/controller_probe.h"
#include "app/automation/script_driver.h"

namespace {

std::string& Answers() {
    static std::string answers;
    return answers;
}

// Made on the first command, after the game has started; it lives as long as the page. The
// page's quit stays the page's: a command asking to quit only says so in its answer.
bb::automation::ScriptDriver& Driver() {
    static std::unique_ptr<bb::automation::ScriptDriver> driver = [] {
        auto made = std::make_unique<bb::automation::ScriptDriver>(
            [](std::string_view line) {
                if (!Answers().empty())
                    Answers() += '\n';
                Answers() += line;
            },
            bb::automation::MakeControllerProbe());
        bb::automation::AddOptionCommands(*made);
        return made;
    }();
    return *driver;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* bb_script(const char* line) {
    Answers().clear();
    Driver().Execute(line ? line : "");
    return Answers().c_str();
}
