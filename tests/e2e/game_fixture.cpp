/*
 * Runs the game inside the test process and steers it with text commands. SetUp gives every test a
 * new data directory and script driver, and Boot then starts the game from a seed. Commands go
 * through Ask, which sorts the driver's JSON lines into log lines, gathered in logLines, and the
 * answer it returns; Must also fails the test on an error answer. The play helpers repeat state,
 * tap and frame commands for a limited number of rounds, so a stuck game cannot hang the run.
 */
#include "game_fixture.h"

#include <filesystem>

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "app/automation/game/controller_probe.h"
#include "app/automation/game/game_boot.h"
#include "platform/log/log.h"
#include "platform/random/random.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "sdk/bridge/backend.h"

namespace bb::e2e {

void GameFixture::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bb_e2e_XXXXXX").string();
    // mkdtemp writes the final name over the X characters in pattern, so the path is read from it
    // only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    _dataDir = pattern;
    storage::SetDataDir(_dataDir);
    // Has to follow SetDataDir, so that the prefs come from the new directory and not from the
    // previous test.
    storage::Prefs::Reload();
    log::SetConsoleEnabled(false);
    SelectSdkBackend(SdkBackend::Stub);
    // The line is copied into _written, since a string_view does not own its text.
    _driver = std::make_unique<automation::ScriptDriver>(
        [this](std::string_view line) { _written.emplace_back(line); },
        automation::MakeControllerProbe());
    Must("log on");
    // The stub's sample offers would open a popup after every level; the tests of the red
    // packet loop turn them on.
    Must("stub DebugSimOffer false");
}

void GameFixture::TearDown() {
    std::error_code ignored;
    std::filesystem::remove_all(_dataDir, ignored);
}

void GameFixture::Boot(std::uint64_t seed) {
    // Seeded before the boot, so that random draws made while starting repeat from run to run.
    random::Seed(seed);
    automation::SetGameScreen(1080, 1920);
    automation::BootGame();
}

Json GameFixture::Ask(const std::string& command) {
    _written.clear();
    _driver->Execute(command);
    Json answer;
    for (const auto& line : _written) {
        Json parsed = Json::parse(line);
        // An object whose only key is "log" is a log line. Of the other lines the last one wins,
        // and with none the answer stays null.
        if (parsed.contains("log") && parsed.size() == 1)
            logLines.push_back(parsed["log"].get<std::string>());
        else
            answer = std::move(parsed);
    }
    return answer;
}

Json GameFixture::Must(const std::string& command) {
    Json answer = Ask(command);
    // EXPECT records the failure and lets the test go on. A null answer passes, as it contains no
    // "error".
    EXPECT_FALSE(answer.contains("error")) << command << " -> " << answer.dump();
    return answer;
}

void GameFixture::PlayUntilTappable() {
    // 600 steps of 6 frames are 3600 frames, the 60 s of the failure text at 60 frames a second.
    for (int step = 0; step < 600; ++step) {
        const Json state = State();
        bool guide = false;
        bool withdrawal = false;  // the first withdrawal opened after five won levels
        for (const auto& popup : state["popups"]) {
            guide = guide || popup == "popup_guide_money";
            withdrawal = withdrawal || popup == "popup_first_withdraw_claim";
        }
        // A click refused while the popup is still opening falls through to the frames below and
        // is tried again in the next step.
        if (guide && Ask("click popup_guide_money/btn_play").contains("ok"))
            continue;
        if (withdrawal && Ask("click popup_first_withdraw_claim/btn_go").contains("ok"))
            continue;
        if (Ask("until tappable 0").contains("ok"))
            return;
        Ask("frames 6");
    }
    FAIL() << "no tappable board within 60 s: " << State().dump();
}

int GameFixture::TapHintGroup() {
    const Json hint = Must("hint")["hint"];
    if (hint.empty())
        return 0;
    Must("tap " + std::to_string(hint[0][0].get<int>()) + " " +
         std::to_string(hint[0][1].get<int>()));
    // The size of the group tapped; 0 means there was no move and nothing was tapped.
    return static_cast<int>(hint.size());
}

void GameFixture::Settle(double labelSeconds) {
    for (int i = 0; i < 600; ++i) {
        const Json s = State();
        // The end of the level is tested too, because an ended board need not become tappable
        // again.
        if (!s["playing"].get<bool>() || Ask("until tappable 0").contains("ok"))
            break;
        Ask("frames 1");
    }
    Must("seconds " + std::to_string(labelSeconds));
}

int GameFixture::PlayLevelToEnd(const std::vector<Cell>& taps) {
    std::size_t next = 0;
    for (int i = 0; i < 200; ++i) {
        const Json s = State();
        if (!s["playing"].get<bool>()) {
            // Taken before the extra second, so it holds the time at which the end was noticed.
            levelEndedAt = s["time"].get<double>();
            Must("seconds 1");  // the last labels land
            return State()["score"].get<int>();
        }
        // The given taps are used up first, then the hint chooses.
        if (next < taps.size()) {
            const Cell c = taps[next++];
            Must("tap " + std::to_string(c.x) + " " + std::to_string(c.y));
        } else if (TapHintGroup() == 0) {
            // With no group left the level may still be ending, so time runs on and the state is
            // read again.
            Must("frames 10");
            continue;
        }
        Settle(0);
    }
    ADD_FAILURE() << "the level did not end";
    return -1;
}

BoardIds GameFixture::Board() {
    const Json rows = State()["board"];
    BoardIds board{};
    for (int y = 0; y < automation::kBoardSize; ++y) {
        for (int x = 0; x < automation::kBoardSize; ++x)
            board[y][x] = rows[y][x].get<int>();
    }
    return board;
}

int GameFixture::LogCount(const std::string& fragment) const {
    int n = 0;
    // Counts lines, not matches: a line holding the fragment twice adds 1.
    for (const auto& line : logLines)
        n += line.find(fragment) != std::string::npos;
    return n;
}

Json GameFixture::SavedRecord() const {
    std::ifstream in(SaveFile());
    if (!in)
        return nullptr;
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, text that is not JSON gives a discarded value, which is_null() does not
    // report as null. Only a file that cannot be opened gives null above.
    return Json::parse(text.str(), nullptr, false);
}

}  // namespace bb::e2e
