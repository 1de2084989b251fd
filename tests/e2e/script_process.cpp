/*
 * Runs a program as a child process with its stdin and stdout on pipes. Ask writes one command and
 * reads lines until a reply that is not a log line; Finish closes the input, drains the output and
 * collects the exit code, which later calls return again.
 */
#include "script_process.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace bb::e2e {

ScriptProcess::ScriptProcess(const std::vector<std::string>& args, const std::string& stderrFile,
                             const std::string& program) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0)
        return;
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (auto& a : argv)
        cargv.push_back(a.data());
    cargv.push_back(nullptr);
    _pid = fork();
    if (_pid == 0) {
        dup2(toChild[0], STDIN_FILENO);
        dup2(fromChild[1], STDOUT_FILENO);
        const int err = open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (err >= 0)
            dup2(err, STDERR_FILENO);
        // A child still holding toChild[1] would never see end of file on its own stdin.
        for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]})
            close(fd);
        execv(cargv[0], cargv.data());
        _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    _in = toChild[1];
    _out = fromChild[0];
    signal(SIGPIPE, SIG_IGN);  // a program that died early must fail the test, not kill it
}

ScriptProcess::~ScriptProcess() {
    // Finish reads until the output closes, so a child still running is killed first.
    if (_pid > 0 && _exitCode < 0) {
        kill(_pid, SIGKILL);
        Finish();
    }
    if (_out >= 0)
        close(_out);
}

bool ScriptProcess::ReadLine(std::string& line) {
    for (;;) {
        // One read may bring several lines or part of one; the remainder waits in _buffer. An
        // unterminated tail at end of file is not returned.
        const auto nl = _buffer.find('\n');
        if (nl != std::string::npos) {
            line = _buffer.substr(0, nl);
            _buffer.erase(0, nl + 1);
            _lines.push_back(line);
            return true;
        }
        char chunk[4096];
        const ssize_t n = read(_out, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        _buffer.append(chunk, static_cast<std::size_t>(n));
    }
}

nlohmann::json ScriptProcess::Ask(const std::string& command) {
    const std::string line = command + "\n";
    if (_in < 0 || write(_in, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        return nullptr;
    std::string answer;
    while (ReadLine(answer)) {
        auto parsed = nlohmann::json::parse(answer, nullptr, false);
        // {"log":"x"} is skipped, {"ok":true} is returned; a line that is not JSON comes back as a
        // discarded value.
        if (!(parsed.is_object() && parsed.size() == 1 && parsed.contains("log")))
            return parsed;
    }
    return nullptr;
}

int ScriptProcess::Finish() {
    if (_in >= 0) {
        close(_in);
        _in = -1;
    }
    // Drained before waiting, since a child blocked on a full pipe could not exit.
    std::string line;
    while (_out >= 0 && ReadLine(line)) {
    }
    if (_pid > 0 && _exitCode < 0) {
        int status = 0;
        while (waitpid(_pid, &status, 0) < 0 && errno == EINTR) {
        }
        // Death by SIGKILL (9) gives 128 + 9 = 137.
        _exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return _exitCode;
}

nlohmann::json Must(ScriptProcess& p, const std::string& command) {
    nlohmann::json answer = p.Ask(command);
    EXPECT_TRUE(answer.is_object() && !answer.contains("error"))
        << command << " -> " << answer.dump();
    return answer;
}

}  // namespace bb::e2e
