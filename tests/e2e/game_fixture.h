#pragma once
// The whole game booted headless in this test's process and driven through the script driver:
// a fresh temporary data directory, a seeded generator, the offline stub SDK, fixed 1/60 s
// steps. Each test case runs in its own process, so every singleton starts fresh.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/automation/script_driver.h"
#include "board_model.h"

namespace bb::e2e {

using Json = nlohmann::json;

class GameFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Boots the game; call once per test (after writing any files into DataDir()).
    void Boot(std::uint64_t seed = 7);

    // Runs one script line and returns its answer (the last line written); log lines written
    // meanwhile are appended to logLines.
    Json Ask(const std::string& command);
    // Like Ask, and fails the test when the answer is an error.
    Json Must(const std::string& command);
    Json State() { return Ask("state"); }

    // Runs frames until a level is in play and the board takes taps; closes the first-run
    // guide on the way. Fails the test when that does not happen within 60 s of game time.
    void PlayUntilTappable();
    // Taps the first cell of the largest group; returns the group's size (0: no move).
    int TapHintGroup();
    // Runs frames until the board takes taps again or the level is over, then `labelSeconds`
    // more so that the score labels have landed.
    void Settle(double labelSeconds = 3);
    // Plays the level in progress to its end with `taps` (then with the largest group while
    // moves remain); returns the level's final score. Leaves the game in the finishing routine,
    // 1 s after the frame the level ended on (its game time in levelEndedAt).
    int PlayLevelToEnd(const std::vector<Cell>& taps = {});
    BoardIds Board();
    // Number of log lines containing `fragment`.
    int LogCount(const std::string& fragment) const;

    const std::filesystem::path& DataDir() const { return _dataDir; }
    std::filesystem::path SaveFile() const { return _dataDir / "block_saved_user_data.bin"; }
    // The save file parsed; null when it is missing or unreadable.
    Json SavedRecord() const;

    std::vector<std::string> logLines;
    double levelEndedAt = -1;

  protected:
    automation::ScriptDriver& Driver() { return *_driver; }

  private:
    std::filesystem::path _dataDir;
    std::unique_ptr<automation::ScriptDriver> _driver;
    std::vector<std::string> _written;
};

}  // namespace bb::e2e
