/*
 * Puts the tag before each message and passes it to the engine log while Enabled is set:
 * D("ready") is written at Info level as "[TS] ready".
 */
#include "sdk/bridge/log.h"

#include "platform/log/log.h"

namespace bb {
namespace {

void WriteTagged(log::Level level, std::string_view message) {
    if (!Log::Enabled)
        return;
    log::Write(level, fmt::format("[{}] {}", Log::LOG_HEADER, message));
}

}  // namespace

void Log::D(std::string_view message) {
    WriteTagged(log::Level::Info, message);
}
void Log::W(std::string_view message) {
    WriteTagged(log::Level::Warning, message);
}
void Log::E(std::string_view message) {
    WriteTagged(log::Level::Error, message);
}

}  // namespace bb
