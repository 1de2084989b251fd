// The real program in a real window on a virtual X display: unmapping its window (what a
// window manager does on minimising) must pause the game and write the save at once, and under
// a real window manager a minimise and a restore pause and resume it once each.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Looks a tool up as a shell would, without running it: with PATH "/a:/b" it tries /a/tool, then
// /b/tool. An unset PATH falls back to two standard directories, and empty entries are skipped.
bool OnPath(const char* tool) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (!dir.empty() && ::access((fs::path(dir) / tool).c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

// Starts a program; its standard error (and output) go to `logFile`.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
            const fs::path& logFile) {
    // The child does not leave the block below: execvp replaces it, or _exit(127) ends it without
    // running the exit handlers inherited from the test. The parent goes on with the child's pid,
    // or -1 when fork failed.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // putenv keeps the pointer instead of copying the text; the strings of `env` live on in
        // the child until execvp. The test's own environment is untouched.
        for (const std::string& kv : env)
            ::putenv(const_cast<char*>(kv.c_str()));
        const int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (log >= 0) {
            ::dup2(log, STDOUT_FILENO);
            ::dup2(log, STDERR_FILENO);
        }
        // Reading standard input then gives end of file instead of waiting on a terminal.
        const int null = ::open("/dev/null", O_RDONLY);
        if (null >= 0)
            ::dup2(null, STDIN_FILENO);
        std::vector<char*> argv;
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        // execvp finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

// Asks politely, polls for about 2 s (200 times 10 ms), then kills and waits, so no zombie stays
// behind. The guard matters: kill would take 0 as the whole process group and -1 as every process
// it may signal.
void Stop(pid_t pid) {
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

// A missing file reads as empty text, which suits its use in failure messages.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The save is replaced whole at every write, so a new write shows as a new inode.
ino_t Inode(const fs::path& file) {
    // 0 stands for "no such file", so a wait for a value other than 0 is a wait for the file to
    // appear.
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Tests the condition about every 10 ms, and once more after the limit, so that a change during
// the last sleep still counts.
template <class Pred>
bool WaitFor(Pred pred, std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        if (pred())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return pred();
}

class WindowPauseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!OnPath("Xvfb") || !OnPath("xdotool"))
            GTEST_SKIP() << "needs Xvfb and xdotool (scripts/deps.sh installs them)";
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bb_e2e_window_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        // Xvfb picks a free display itself and writes its number to this pipe.
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        xvfb = ::fork();
        if (xvfb == 0) {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x1000x24",
                     "-nolisten", "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string number;
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start";
        display = ":" + number;
    }
    void TearDown() override {
        Stop(game);
        Stop(windowManager);
        Stop(xvfb);
        if (!dir.empty())
            fs::remove_all(dir);
    }

    // A returning player's data folder (no first-run guide over the board).
    fs::path ReturningPlayerData() const {
        const fs::path data = dir / "data";
        fs::create_directories(data);
        std::ofstream(data / "prefs.json") << R"({"has_show_guide_money": 1})";
        return data;
    }
    std::vector<std::string> Env() const {
        return {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                "ALSOFT_DRIVERS=null"};
    }

    fs::path dir;
    std::string display;
    pid_t xvfb = -1;
    pid_t windowManager = -1;
    pid_t game = -1;
};

// Runs xdotool with `args` on the display; true when it exits 0 within `limit`.
bool Xdotool(const std::vector<std::string>& args, const std::vector<std::string>& env,
             const fs::path& logFile, std::chrono::milliseconds limit) {
    std::vector<std::string> command{"xdotool"};
    command.insert(command.end(), args.begin(), args.end());
    const pid_t pid = Spawn(command, env, logFile);
    int status = 0;
    const bool exited = WaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, limit);
    if (!exited) {
        Stop(pid);
        return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

size_t CountOf(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST_F(WindowPauseTest, UnmappingTheWindowSavesWithinASecond) {
    const fs::path data = ReturningPlayerData();
    const fs::path save = data / "block_saved_user_data.bin";
    const fs::path log = dir / "game.log";
    const std::vector<std::string> env = Env();
    const auto launched = Clock::now();
    game = Spawn({BB_BALLBLOOM, "--data-dir", data.string(), "--seed", "5"}, env, log);
    ASSERT_GT(game, 0);
    // The first level's board entry writes the save (a forced save).
    ASSERT_TRUE(WaitFor([&] { return Inode(save) != 0; }, std::chrono::seconds(40)))
        << ReadText(log);
    // Pause saves are throttled to one per 3 s of run time; be past the first 3 s, and 3 s past
    // that first save (which a slow, emulated run makes late).
    const auto firstSave = Clock::now();
    std::this_thread::sleep_until(std::max(launched + std::chrono::milliseconds(4500),
                                           firstSave + std::chrono::milliseconds(3500)));
    const ino_t before = Inode(save);
    const fs::path unmapLog = dir / "xdotool.log";
    ASSERT_TRUE(Xdotool({"search", "--sync", "--name", "Ball Bloom", "windowunmap", "--sync", "%@"},
                        env, unmapLog, std::chrono::seconds(40)))
        << ReadText(unmapLog);
    const auto unmapped = Clock::now();
    // Under an emulator (the ARM build under qemu-user) the game runs many times slower than on
    // the machine it is built for; its second there is ten here.
#if defined(BB_EMULATED)
    constexpr int kSlower = 10;
#else
    constexpr int kSlower = 1;
#endif
    EXPECT_TRUE(WaitFor([&] { return Inode(save) != before; }, std::chrono::seconds(kSlower)))
        << "no save within a second of unmapping\n"
        << ReadText(log);
    EXPECT_LE(Clock::now() - unmapped, std::chrono::milliseconds(1100 * kSlower));
    EXPECT_NE(ReadText(log).find("window: app paused"), std::string::npos);
    const auto saved = nlohmann::json::parse(ReadText(save), nullptr, false);
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved["level"], 1);
}

// Window managers restore a window with their own mix of shown, restored, exposed and focus
// events; each minimise must still pause once and each restore resume once.
TEST_F(WindowPauseTest, MinimiseAndRestoreUnderAWindowManagerPauseAndResumeOnceEach) {
    if (!OnPath("openbox"))
        GTEST_SKIP() << "needs openbox (scripts/deps.sh installs it)";
    const fs::path data = ReturningPlayerData();
    const fs::path log = dir / "game.log";
    const fs::path toolLog = dir / "xdotool.log";
    const std::vector<std::string> env = Env();
    // A window mapped while the manager is still starting can be lost between the two (SDL then
    // waits for it for ever): start the game once openbox runs its start-up command.
    const fs::path managing = dir / "managing";
    windowManager =
        Spawn({"openbox", "--startup", "touch " + managing.string()}, env, dir / "openbox.log");
    ASSERT_GT(windowManager, 0);
    ASSERT_TRUE(WaitFor([&] { return fs::exists(managing); }, std::chrono::seconds(20)))
        << ReadText(dir / "openbox.log");
    game = Spawn({BB_BALLBLOOM, "--data-dir", data.string(), "--seed", "5"}, env, log);
    ASSERT_GT(game, 0);
    ASSERT_TRUE(
        WaitFor([&] { return ReadText(log).find("first frame shown") != std::string::npos; },
                std::chrono::seconds(40)))
        << ReadText(log);
    const auto limit = std::chrono::seconds(20);
    for (size_t cycle = 1; cycle <= 2; ++cycle) {
        SCOPED_TRACE("minimise and restore " + std::to_string(cycle));
        ASSERT_TRUE(
            Xdotool({"search", "--sync", "--name", "Ball Bloom", "windowminimize", "--sync", "%@"},
                    env, toolLog, limit))
            << ReadText(toolLog);
        ASSERT_TRUE(WaitFor([&] { return CountOf(ReadText(log), "app paused") == cycle; }, limit))
            << ReadText(log);
        ASSERT_TRUE(Xdotool({"search", "--name", "Ball Bloom", "windowactivate", "--sync", "%@"},
                            env, toolLog, limit))
            << ReadText(toolLog);
        ASSERT_TRUE(WaitFor([&] { return CountOf(ReadText(log), "app resumed") == cycle; }, limit))
            << ReadText(log);
        // The rest of the restore's events (exposed, focus) come within a few frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const std::string text = ReadText(log);
        EXPECT_EQ(CountOf(text, "app paused"), cycle) << text;
        EXPECT_EQ(CountOf(text, "app resumed"), cycle) << text;
    }
}

}  // namespace
