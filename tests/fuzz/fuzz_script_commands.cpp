// libFuzzer target: arbitrary bytes as an automation script. Every command line gets exactly
// one answer, each a JSON object, and no command crashes. Commands that would write files
// where the input says (screenshot) are left out, and numbers are kept short so no command
// runs frames for long.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/automation/script_driver.h"
#include "fuzz_support.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bb;
    static const bool ready = [] {
        storage::SetDataDir(fuzz::ScratchDir("bb_fuzz_script_commands"));
        storage::Prefs::Reload();
        return true;
    }();
    (void)ready;
    std::vector<std::string> answers;
    automation::ScriptDriver driver([&](std::string_view line) { answers.emplace_back(line); },
                                    nullptr);
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::size_t commands = 0;
    for (std::string line; std::getline(in, line);) {
        if (fuzz::StartsWithWord(line, "screenshot"))
            continue;
        for (const char* slow : {"frames", "seconds", "until", "profile"}) {
            if (fuzz::StartsWithWord(line, slow))
                line = fuzz::Tamed(line);
        }
        const auto text = line.find_first_not_of(" \t\r\n");
        if (text != std::string::npos && line[text] != '#')
            ++commands;
        answers.clear();
        driver.Execute(line);
        BB_FUZZ_CHECK(answers.size() == (text != std::string::npos && line[text] != '#' ? 1u : 0u));
        for (const auto& answer : answers) {
            const auto parsed = nlohmann::json::parse(answer, nullptr, false);
            BB_FUZZ_CHECK(parsed.is_object());
        }
    }
    (void)commands;
    driver.EndSession();
    return 0;
}
