/*
 * Turns the command line into Options and runs the game with them; the exit code is 2 for a
 * refused command line, 0 after the help or version text, 1 for an escaped std::exception,
 * otherwise whatever Run returns.
 */
#include <cstdio>
#include <exception>

#include "app/app.h"
#include "app/options.h"
#include "platform/log/log.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto parsed = bb::app::ParseOptions(args);
    if (!parsed.ok()) {
        std::fprintf(stderr, "ballbloom: %s\n%s", parsed.error.c_str(), bb::app::Usage().c_str());
        return 2;
    }
    if (parsed.options.help || parsed.options.version) {
        std::fputs((parsed.options.help ? bb::app::Usage() : bb::app::VersionText()).c_str(),
                   stdout);
        return 0;
    }
    try {
        return bb::app::Run(parsed.options);
    } catch (const std::exception& e) {
        bb::log::Error("app: stopped by an unexpected error: {}", e.what());
        return 1;
    }
}
