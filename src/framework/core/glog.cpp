/*
 * Funnels the four log calls into one Write, so they differ in name only. The debug test is made
 * there at compile time, which leaves Write empty in a release build.
 */
#include "framework/core/glog.h"

#include "platform/log/log.h"

namespace bb {
namespace {

void Write(std::string_view content) {
    if constexpr (GDebug::IsDebug) {
        log::Info(content);
    }
}

}  // namespace

void GLog::M(std::string_view content, std::string_view) {
    Write(content);
}
void GLog::D(std::string_view content, std::string_view) {
    Write(content);
}
void GLog::W(std::string_view content, std::string_view) {
    Write(content);
}
void GLog::E(std::string_view content, std::string_view) {
    Write(content);
}

}  // namespace bb
