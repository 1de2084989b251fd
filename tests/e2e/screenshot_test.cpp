// What the player sees, from a software-rendered screenshot: every ball drawn in its colour at
// its cell, and a removed group gone from the picture.
#include <SDL_image.h>

#include <cmath>
#include <map>

#include "app/automation/game/controller_probe.h"
#include "game_fixture.h"
#include "platform/storage/prefs.h"
#include "screen_picture.h"

using namespace bb::e2e;

TEST_F(GameFixture, ScreenshotShowsEachBallInItsColourAndRemovedOnesGone) {
    bb::storage::Prefs::Instance().SetInt("has_show_guide_money", 1);
    Boot();
    PlayUntilTappable();
    Must("seconds 1");  // the entry fall has settled
    const auto probe = bb::automation::MakeControllerProbe();
    // A ball's body, 30 units left of its centre: clear of the white symbol and the highlight.
    const auto body = [&](const Picture& pic, Cell c) {
        const auto centre = probe->CellWorldPosition(c.x, c.y);
        EXPECT_TRUE(centre.has_value());
        return pic.AtWorld(centre->x - 30, centre->y);
    };
    // Same colour: a few levels of rounding apart; another colour or the board: far more.
    constexpr int kSame = 12, kOther = 30;
    const auto shoot = [&](const char* name) {
        const std::string file = (DataDir() / name).string();
        Must("screenshot " + file);
        return file;
    };

    const BoardIds board = Board();
    Picture before(shoot("before.png"));
    ASSERT_TRUE(before.Ok()) << IMG_GetError();
    std::map<int, Rgb> colourOf;  // the first ball of each colour id
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            const int id = board[y][x];
            ASSERT_NE(id, 0) << "level 1 fills the board";
            const Rgb seen = body(before, {x, y});
            const auto [it, first] = colourOf.emplace(id, seen);
            EXPECT_LT(Distance(seen, it->second), kSame)
                << "ball " << x << "," << y << " id " << id;
        }
    }
    ASSERT_GE(colourOf.size(), 2u);
    for (const auto& [a, ca] : colourOf) {
        for (const auto& [b, cb] : colourOf) {
            if (a < b) {
                EXPECT_GT(Distance(ca, cb), kOther)
                    << "colours " << a << " and " << b << " look alike";
            }
        }
    }

    // After a merge, the emptied top cells show no ball colour.
    const auto group = bb::automation::LargestGroup(board);
    Must("tap " + std::to_string(group.front().x) + " " + std::to_string(group.front().y));
    Settle();
    const BoardIds after = Board();
    Picture later(shoot("after.png"));
    ASSERT_TRUE(later.Ok());
    int empties = 0;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            const Rgb seen = body(later, {x, y});
            if (after[y][x] == 0) {
                ++empties;
                for (const auto& [id, colour] : colourOf)
                    EXPECT_GT(Distance(seen, colour), kOther) << "empty " << x << "," << y;
            } else {
                EXPECT_LT(Distance(seen, colourOf.at(after[y][x])), kSame) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(empties, static_cast<int>(group.size()));
}
