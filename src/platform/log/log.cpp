/*
 * Sends each log line to stderr through spdlog and to the registered listeners, on the calling
 * thread. One State, made on first use, holds the logger, the listener map and the console switch.
 * The mutex guards the map and the id counter, while the switch is atomic and read without it.
 */
#include "platform/log/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <map>
#include <mutex>

namespace bb::log {
namespace {

struct State {
    std::mutex mutex;
    std::map<int, Listener> listeners;
    int nextId = 1;
    std::atomic<bool> console{true};
    std::shared_ptr<spdlog::logger> logger;

    State() {
        logger = spdlog::stderr_color_mt("ballbloom");
        logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    }
};

State& GetState() {
    static State state;
    return state;
}

spdlog::level::level_enum ToSpd(Level level) {
    switch (level) {
        case Level::Warning:
            return spdlog::level::warn;
        case Level::Error:
            return spdlog::level::err;
        default:
            return spdlog::level::info;
    }
}

}  // namespace

void Write(Level level, std::string_view message) {
    State& s = GetState();
    // The message is passed as an argument, not as the format, so braces in it print unchanged.
    if (s.console) s.logger->log(ToSpd(level), "{}", message);
    std::map<int, Listener> listeners;
    {
        std::lock_guard lock(s.mutex);
        // Copied under the lock and called outside it, so a listener may add or remove listeners
        // without deadlock. One removed meanwhile may still get this line.
        listeners = s.listeners;
    }
    for (auto& [id, listener] : listeners) listener(level, message);
}

int AddListener(Listener listener) {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.listeners.emplace(id, std::move(listener));
    return id;
}

void RemoveListener(int id) {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    s.listeners.erase(id);
}

void SetConsoleEnabled(bool enabled) { GetState().console = enabled; }

Capture::Capture() {
    _id = AddListener([this](Level level, std::string_view text) {
        _lines.push_back({level, std::string(text)});
    });
}

Capture::~Capture() { RemoveListener(_id); }

std::size_t Capture::CountContaining(std::string_view fragment) const {
    std::size_t n = 0;
    for (const Line& line : _lines) {
        if (line.text.find(fragment) != std::string::npos) ++n;
    }
    return n;
}

}  // namespace bb::log
