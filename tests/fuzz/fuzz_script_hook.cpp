// libFuzzer target: arbitrary bytes as the page's script hook (Module.ballbloomScript): each
// piece of the input up to a NUL byte is one call, line breaks and all, as the page's script
// may pass them. Every call answers JSON objects joined by line breaks, exactly one of them the
// command's own answer (none for a blank line or a comment), and nothing crashes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/automation/script_driver.h"
#include "fuzz_support.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"

namespace {

// The page joins a call's answers with line breaks; split them back.
std::vector<std::string> Lines(const std::string& joined) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= joined.size() && !joined.empty()) {
        std::size_t end = joined.find('\n', start);
        if (end == std::string::npos)
            end = joined.size();
        lines.push_back(joined.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

constexpr int kSlowCallsPerInput = 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bb;
    static const bool ready = [] {
        storage::SetDataDir(fuzz::ScratchDir("bb_fuzz_script_hook"));
        storage::Prefs::Reload();
        return true;
    }();
    (void)ready;
    std::string answers;
    automation::ScriptDriver driver(
        [&](std::string_view line) {
            if (!answers.empty())
                answers += '\n';
            answers += line;
        },
        nullptr);
    std::vector<std::string> calls(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            calls.emplace_back();
        else
            calls.back() += static_cast<char>(data[i]);
    }
    int slowCalls = 0;
    for (std::string call : calls) {
        if (fuzz::StartsWithWord(call, "screenshot"))
            continue;  // it writes where the input says
        // Commands that run frames, tamed and only a few an input: an input of a hundred of
        // them is slow, not wrong.
        bool runsFrames = false;
        for (const char* slow : {"frames", "seconds", "until", "profile"})
            runsFrames = runsFrames || fuzz::StartsWithWord(call, slow);
        if (runsFrames && ++slowCalls > kSlowCallsPerInput)
            continue;
        if (runsFrames)
            call = fuzz::Tamed(call);
        const auto first = call.find_first_not_of(" \t\r\n");
        const bool command = first != std::string::npos && call[first] != '#';
        answers.clear();
        driver.Execute(call);
        std::size_t own = 0;
        for (const std::string& line : Lines(answers)) {
            const auto parsed = nlohmann::json::parse(line, nullptr, false);
            BB_FUZZ_CHECK(parsed.is_object());
            own += parsed.contains("log") ? 0 : 1;
        }
        BB_FUZZ_CHECK(own == (command ? 1u : 0u));
    }
    return 0;
}
