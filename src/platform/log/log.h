#pragma once
// The engine log: one process-wide log with three levels. Texts are kept exactly as given
// (rich-text tags included). Listeners see every line, which is how tests and the automation
// driver capture it.
#include <fmt/format.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bb::log {

enum class Level { Info, Warning, Error };

void Write(Level level, std::string_view message);

inline void Info(std::string_view message) { Write(Level::Info, message); }
inline void Warning(std::string_view message) { Write(Level::Warning, message); }
inline void Error(std::string_view message) { Write(Level::Error, message); }

template <class... Args>
void Info(fmt::format_string<Args...> f, Args&&... args) {
    Write(Level::Info, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void Warning(fmt::format_string<Args...> f, Args&&... args) {
    Write(Level::Warning, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void Error(fmt::format_string<Args...> f, Args&&... args) {
    Write(Level::Error, fmt::format(f, std::forward<Args>(args)...));
}

using Listener = std::function<void(Level, std::string_view)>;
// Returns an id for RemoveListener. Listeners run on the thread that logged.
int AddListener(Listener listener);
void RemoveListener(int id);

// Console output (stderr) is on by default; tests and the automation driver may mute it.
void SetConsoleEnabled(bool enabled);

struct Line {
    Level level;
    std::string text;
};

// Collects every line logged while it lives; for tests.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    const std::vector<Line>& Lines() const { return _lines; }
    std::size_t Count() const { return _lines.size(); }
    // Number of lines that contain `fragment`.
    std::size_t CountContaining(std::string_view fragment) const;
    bool Contains(std::string_view fragment) const { return CountContaining(fragment) > 0; }
    void Clear() { _lines.clear(); }

private:
    std::vector<Line> _lines;
    int _id;
};

}  // namespace bb::log
