// The lucky draw through the program itself: a script reads the game's clock, sets a draw ten
// minutes ahead through the stub and watches the wheel count down, spin and hand over the
// amount.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "scratch_dir.h"
#include "script_process.h"

using bb::e2e::Must;
using bb::e2e::ScratchDir;
using bb::e2e::ScriptProcess;
using Json = nlohmann::json;

namespace {

// Runs the game as a separate program and follows one lucky draw from countdown to payout. Each
// step is a script command whose answer must not be an error, and texts are read from the node
// tree. The guide popup has to be closed before the board and the draw button can be used.
class LuckyDrawProcess : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(dir.empty()); }

    std::vector<std::string> Args() {
        return {"--headless", "--data-dir", (dir / "data").string(), "--seed", "7",
                "--script",   "-"};
    }
    static std::string Text(ScriptProcess& p, const std::string& path) {
        const Json tree = Must(p, "tree " + path)["tree"];
        return tree.contains("text") ? tree["text"].get<std::string>() : "<no text>";
    }

    // Must stay declared above `dir`, which refers to its path: members are initialised in order
    // of declaration.
    ScratchDir scratch{"lucky"};
    const std::filesystem::path& dir = scratch.path();
};

TEST_F(LuckyDrawProcess, WheelCountsDownSpinsAndShowsTheAmount) {
    ScriptProcess p(Args(), (dir / "stderr.txt").string());
    Must(p, "until popup:popup_guide_money 10");
    Must(p, "click popup_guide_money/btn_play");
    Must(p, "until tappable");
    const std::int64_t now = Must(p, "clock")["unix_ms"].get<std::int64_t>();
    // 600'000 ms is ten minutes, counted from the game's own clock.
    Must(p, "stub DebugLuckyData " + std::to_string(now + 600'000));
    Must(p, "click window_main_view/luckydraw_progress/hud_luckydraw_progress/root/btn_withdraw");
    const std::string first = Text(p, "popup_luckydraw/txt_time");
    // Frames may pass between reading the clock and reading the label, so either second is right.
    EXPECT_TRUE(first == "09:59" || first == "10:00") << first;
    Must(p, "seconds 1");
    const std::string next = Text(p, "popup_luckydraw/txt_time");
    EXPECT_NE(next, first) << "the clock moves with the frames";
    EXPECT_TRUE(next == "09:58" || next == "09:59") << next;
    Must(p, "click popup_luckydraw/btn_play");
    Must(p, "until popup:popup_luckydraw_result 3");
    EXPECT_EQ(Text(p, "popup_luckydraw_result/txt_num"), "+410.00<size=100>元</size>");
    EXPECT_EQ(p.Finish(), 0);
}

}  // namespace
