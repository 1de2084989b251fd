/*
 * Answers time requests from one process-wide replaceable function, and from the machine's clock
 * while that function is empty.
 */
#include "framework/core/wall_clock.h"

namespace bb {
namespace {

WallClock::Source& CurrentSource() {
    static WallClock::Source* source = new WallClock::Source();
    return *source;
}

}  // namespace

DateTime WallClock::Now() {
    const Source& source = CurrentSource();
    return source ? source() : DateTime::Now();
}

void WallClock::SetSource(Source source) {
    CurrentSource() = std::move(source);
}

}  // namespace bb
