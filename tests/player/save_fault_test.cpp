// Kills a process that saves in a loop at random moments; the save file must always read
// back as the last completed save or the one being written, never anything else.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/storage/files.h"
#include "save_loop/save_record.h"
#include "sdk/json/json_parser.h"
#include "temp_data_dir.h"

namespace bb {
namespace {

struct Child {
    pid_t pid = -1;
    int reports = -1;  // read end of the child's stdout
};

Child StartSaveLoop(const std::string& dataDir, std::int64_t first) {
    int fds[2];
    if (::pipe(fds) != 0) {
        return {};
    }
    const std::string counter = std::to_string(first);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        ::execl(BB_SAVE_LOOP_HELPER, BB_SAVE_LOOP_HELPER, dataDir.c_str(), counter.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    return {pid, fds[0]};
}

// Reads one counter; none at end of stream.
std::optional<std::int64_t> ReadReport(int fd) {
    std::int64_t n = 0;
    std::size_t got = 0;
    auto* bytes = reinterpret_cast<char*>(&n);
    while (got < sizeof n) {
        const ssize_t r = ::read(fd, bytes + got, sizeof n - got);
        if (r < 0 && errno == EINTR) {
            continue;
        }
        if (r <= 0) {
            return std::nullopt;
        }
        got += static_cast<std::size_t>(r);
    }
    return n;
}

// The counter of the record in the file; none when there is no file. Fails the test when the
// file exists but does not hold one of the loop's records.
std::optional<std::int64_t> CounterInFile(const std::filesystem::path& file) {
    const auto text = storage::ReadFile(file);
    if (!text) {
        return std::nullopt;
    }
    std::string error;
    const auto data = json::TryParse<UserData>(*text, error);
    EXPECT_TRUE(data.has_value()) << "save file does not parse: " << error << "\n" << *text;
    if (!data || data->uid.rfind("run-", 0) != 0) {
        ADD_FAILURE() << "not a save-loop record: " << *text;
        return -1;
    }
    const std::int64_t n = std::stoll(data->uid.substr(4));
    EXPECT_EQ(*data, testing::SaveLoopRecord(n)) << "record mixes two saves: " << *text;
    return n;
}

TEST(SaveFaultTest, KilledMidSaveLeavesTheLastOrTheNextRecord) {
    testing::TempDataDir dir;
    const auto file = dir.Path() / "block_saved_user_data.bin";
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> delayMicros(0, 3000);
    std::optional<std::int64_t> inFile;
    constexpr int kKills = 120;
    for (int run = 0; run < kKills; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const std::int64_t first = std::int64_t{run} * 1'000'000;
        Child child = StartSaveLoop(dir.Path().string(), first);
        ASSERT_GT(child.pid, 0);
        // Most runs wait for a first completed save so the kill lands in the loop; some kill
        // straight away, before or during the first save.
        std::optional<std::int64_t> last;
        if (run % 8 != 0) {
            last = ReadReport(child.reports);
            ASSERT_TRUE(last.has_value()) << "helper stopped before its first save";
        }
        ::usleep(static_cast<useconds_t>(delayMicros(rng)));
        ::kill(child.pid, SIGKILL);
        int status = 0;
        ::waitpid(child.pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "helper exited on its own, status " << status;
        while (auto n = ReadReport(child.reports)) {
            last = n;
        }
        ::close(child.reports);

        const auto now = CounterInFile(file);
        if (last) {
            ASSERT_TRUE(now.has_value());
            EXPECT_TRUE(*now == *last || *now == *last + 1)
                << "file holds " << *now << ", last completed " << *last;
        } else {
            // Nothing completed in this run: the previous content, or this run's first save.
            EXPECT_TRUE(now == inFile || now == first)
                << "file holds " << now.value_or(-2) << ", before " << inFile.value_or(-2);
        }
        inFile = now;
    }
}

}  // namespace
}  // namespace bb
