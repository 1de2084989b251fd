#pragma once
// The built ballbloom program run with `--headless --script -`, fed one command at a time
// through a pipe; for what only a real process shows (its standard output, its exit code, a
// second run on the same data directory).
#include <sys/types.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace bb::e2e {

class ScriptProcess {
  public:
    // Starts the program (the developers' game unless `program` names another) with `args`
    // after its own path; standard error goes to `stderrFile`.
    ScriptProcess(const std::vector<std::string>& args, const std::string& stderrFile,
                  const std::string& program = BB_BALLBLOOM);
    ~ScriptProcess();
    ScriptProcess(const ScriptProcess&) = delete;
    ScriptProcess& operator=(const ScriptProcess&) = delete;

    // Writes one line and returns the next answer that is not a log line (null at the end of
    // the output).
    nlohmann::json Ask(const std::string& line);
    // Closes the program's input, reads the rest of its output and returns its exit code.
    int Finish();

    // The program's process id (for a test that kills it); -1 when it did not start.
    pid_t Pid() const { return _pid; }

    // Every line the program wrote to standard output so far.
    const std::vector<std::string>& Lines() const { return _lines; }

  private:
    bool ReadLine(std::string& line);

    pid_t _pid = -1;
    int _in = -1;   // the program's standard input
    int _out = -1;  // the program's standard output
    std::string _buffer;
    std::vector<std::string> _lines;
    int _exitCode = -1;
};

// Asks `command` and expects an answer that is no error (the test goes on either way).
nlohmann::json Must(ScriptProcess& p, const std::string& command);

}  // namespace bb::e2e
