/*
 * Keeps a bounded history and a running count of requests, and calls the listener directly from
 * Play.
 */
#include "platform/device/haptics/haptics.h"

#include <utility>

namespace bb {

Haptics& Haptics::Instance() {
    // Never deleted, so it stays usable while other static objects are destroyed at exit.
    static Haptics* haptics = new Haptics();
    return *haptics;
}

void Haptics::Play(const HapticRequest& request) {
    ++_count;
    _recent.push_back(request);
    if (_recent.size() > kKeptRequests) {
        _recent.pop_front();
    }
    // Runs after recording, so the listener already finds the request in Recent.
    if (_listener) {
        _listener(request);
    }
}

void Haptics::Clear() {
    _recent.clear();
    _count = 0;
}

void Haptics::SetListener(std::function<void(const HapticRequest&)> listener) {
    _listener = std::move(listener);
}

}  // namespace bb
