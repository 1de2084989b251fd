// The idle hint: never before the first tap of a run, then 4 s after the last tap.
#include "game_fixture.h"
#include "platform/storage/prefs.h"

using namespace bb::e2e;

namespace {

std::vector<Cell> RowByRow(std::vector<Cell> cells) {
    std::sort(cells.begin(), cells.end(),
              [](Cell a, Cell b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return cells;
}

std::vector<Cell> Cells(const Json& list) {
    std::vector<Cell> cells;
    for (const auto& c : list)
        cells.push_back({c[0].get<int>(), c[1].get<int>()});
    return cells;
}

}  // namespace

TEST_F(GameFixture, HintBouncesFourSecondsAfterTheLastTapAndNeverBeforeTheFirst) {
    bb::storage::Prefs::Instance().SetInt("has_show_guide_money", 1);
    Boot();
    PlayUntilTappable();
    for (int second = 0; second < 12; ++second) {
        Must("seconds 1");
        ASSERT_EQ(Ask("hint")["showing"], Json::array()) << "before any tap, at " << second;
    }

    // A group, then a lone ball: every tap on a ball restarts the 4 s.
    const auto tapThenWait = [&](const std::string& tap, const char* label) {
        Must(tap);  // the press lands in this frame: the hint wait starts here
        Must("frames 239");
        EXPECT_EQ(Ask("hint")["showing"], Json::array()) << label << ": 1 frame early";
        Must("frames 1");
        const Json hint = Ask("hint");
        EXPECT_FALSE(hint["showing"].empty()) << label;
        EXPECT_EQ(RowByRow(Cells(hint["showing"])), RowByRow(Cells(hint["hint"]))) << label;
    };
    const Cell group = bb::automation::LargestGroup(Board()).front();
    tapThenWait("tap " + std::to_string(group.x) + " " + std::to_string(group.y), "group");

    Cell lone{-1, -1};
    const BoardIds board = Board();
    for (int y = 0; y < 10 && lone.x < 0; ++y) {
        for (int x = 0; x < 10 && lone.x < 0; ++x) {
            if (board[y][x] != 0 && bb::automation::GroupAt(board, {x, y}).size() == 1)
                lone = {x, y};
        }
    }
    ASSERT_GE(lone.x, 0);
    Must("tap " + std::to_string(lone.x) + " " + std::to_string(lone.y));
    EXPECT_EQ(Ask("hint")["showing"], Json::array()) << "a tap stops the hint at once";
    Must("frames 1");
    tapThenWait("tap " + std::to_string(lone.x) + " " + std::to_string(lone.y), "lone ball");
    // It keeps bouncing until the next tap.
    Must("seconds 10");
    EXPECT_FALSE(Ask("hint")["showing"].empty());
}
