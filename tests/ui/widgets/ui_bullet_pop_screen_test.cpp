/*
 * Tests the cards of UIBulletPopScreen against a stepped clock, the random texts on them, and the
 * UIBulletHead picker that supplies their pictures. The schedule tests use the shared header index
 * as a count of cards, because a card takes one picture when it is filled in. The text tests call
 * static functions, under a fixed seed where chance is involved. The picker tests build bare nodes
 * and must reset the shared state, since the index and the shuffled flag outlive a single picker.
 */
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>

#include "hud_world.h"
#include "platform/scene/canvas_group.h"
#include "platform/scene/graphic.h"
#include "platform/scene/text.h"
#include "ui/widgets/ui_bullet_head.h"
#include "ui/widgets/ui_bullet_pop_screen.h"

namespace bb {
namespace {

class Barrage : public testing::HudWorld {
  protected:
    void SetUp() override {
        HudWorld::SetUp();
        screen = Mount<UIBulletPopScreen>(HudAddress::BulletPopScreen);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the null screen is not
        // used below or in the tests.
        ASSERT_NE(screen, nullptr);
        card = screen->FindUI<Node*>("toast");
        group = card->GetComponent<CanvasGroup>();
    }
    std::string TextOf(const char* name) const { return screen->FindUI<Text*>(name)->GetText(); }

    std::shared_ptr<UIBulletPopScreen> screen;
    Node* card = nullptr;
    CanvasGroup* group = nullptr;
};

TEST_F(Barrage, FirstCardComesTenSecondsAfterShowAndSlidesIn) {
    screen->Show();
    Seconds(9.9);
    EXPECT_FALSE(card->ActiveSelf()) << "nothing before 10 s";
    EXPECT_EQ(UIBulletHead::HeaderIndex(), 0);
    // This reaches 10 s; the extra frame lets a card due at exactly that time appear despite
    // rounding in the summed steps.
    Seconds(0.1);
    Frames(1);
    EXPECT_TRUE(card->ActiveSelf());
    EXPECT_EQ(UIBulletHead::HeaderIndex(), 1);
    EXPECT_GT(card->AnchoredPosition().y, 100.0f) << "starts at its parked place";
    Seconds(0.5);
    EXPECT_NEAR(card->AnchoredPosition().y, 0.0f, 1e-3);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    // Now 2.45 s after the card came, just short of the fade at 2.5 s. The 0.55 s that follow
    // reach 3.0 s, by which time the card has faded out.
    Seconds(1.95);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f) << "stays 2 s";
    Seconds(0.55);
    EXPECT_NEAR(group->Alpha(), 0.0f, 1e-4) << "faded out";
}

TEST_F(Barrage, NextCardWaitsTheDrawnPause) {
    screen->Show();
    Seconds(10.0);
    Frames(1);
    ASSERT_EQ(UIBulletHead::HeaderIndex(), 1);
    // Read only after the first card has come, as this is the pause before the second one.
    const float pause = screen->Interval();
    EXPECT_GE(pause, 10.0f);
    EXPECT_LE(pause, 20.0f);
    // The pause starts when the card begins to fade, 2.5 s after it came.
    Seconds(2.5 + pause - 0.1);
    EXPECT_EQ(UIBulletHead::HeaderIndex(), 1);
    // With a pause of 12 s, the second card is due 14.5 s after the first: the wait above stops at
    // 14.4 s, and this one ends at 14.55 s.
    Seconds(0.15);
    EXPECT_EQ(UIBulletHead::HeaderIndex(), 2);
}

TEST_F(Barrage, ShowTwiceRunsOneSchedule) {
    screen->Show();
    screen->Show();
    Seconds(10.1);
    // Two schedules would each have shown a card by now and left the index at 2.
    EXPECT_EQ(UIBulletHead::HeaderIndex(), 1);
}

TEST_F(Barrage, HideParksTheCardAndStopsTheSchedule) {
    screen->Show();
    Seconds(10.2);
    ASSERT_TRUE(card->ActiveSelf());
    screen->Hide();
    EXPECT_FALSE(screen->IsShowing());
    EXPECT_FALSE(screen->IsRunning());
    EXPECT_FALSE(card->ActiveSelf());
    EXPECT_FLOAT_EQ(card->AnchoredPosition().y, UIBulletPopScreen::kParkedY);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    // Longer than the longest gap between cards, 2.5 + 20 = 22.5 s, so a schedule that survived
    // Hide would show up in the index.
    Seconds(40);
    EXPECT_EQ(UIBulletHead::HeaderIndex(), 1) << "no card after Hide";
    EXPECT_FLOAT_EQ(card->AnchoredPosition().y, UIBulletPopScreen::kParkedY);
}

TEST_F(Barrage, ACardReadsLikeAWithdrawalOfToday) {
    // Fills the card directly, so the texts can be read without waiting for the schedule.
    screen->UpdateInfo();
    const std::string name = TextOf("txt_user_name");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(name, m, std::regex("用户1\\*\\*\\*(\\d{4})"))) << name;
    const int digits = std::stoi(m[1]);
    EXPECT_GE(digits, 1001);
    EXPECT_LE(digits, 9998);
    const std::string money = TextOf("txt_money");
    // Both sizes are in bytes: in UTF-8 the currency sign takes three, so "2000元" has 7 and the
    // first 4 are kept.
    const std::string value = money.substr(0, money.size() - std::string("元").size());
    EXPECT_TRUE(value == "2000" || value == "1000" || value == "500" || value == "300") << money;
    EXPECT_EQ(TextOf("txt_info"), "提现了" + value + "元，微信打款已到账");
    // The expected date comes from the server time in Vendor, not from the clock of the machine.
    const DateTime today = Vendor::Instance().ServerTimeDate();
    EXPECT_EQ(TextOf("txt_date"), UIBulletPopScreen::DateLine(today.year, today.month, today.day));
    EXPECT_NE(screen->FindUI<Image*>("user_head")->GetSprite(), nullptr);
}

TEST_F(Barrage, EachCardTakesTheNextPictureOfThePart) {
    Image* head = screen->FindUI<Image*>("user_head");
    std::set<std::string> seen;
    for (int card = 0; card < 6; ++card) {
        screen->UpdateInfo();
        ASSERT_NE(head->GetSprite(), nullptr);
        seen.insert(head->GetSprite()->name);
    }
    // A picture shown twice would make the set smaller than six.
    EXPECT_EQ(seen.size(), 6u) << "six cards run through the six pictures";
    for (const auto& name : seen)
        EXPECT_EQ(name.rfind("avatar_", 0), 0u) << name;
    EXPECT_TRUE(UIBulletHead::HasShuffled());
}

TEST(BarrageTexts, DateLineHasNoLeadingZeros) {
    EXPECT_EQ(UIBulletPopScreen::DateLine(2024, 3, 7), "2024年3月7日");
    EXPECT_EQ(UIBulletPopScreen::DateLine(2026, 12, 23), "2026年12月23日");
}

struct RollCase {
    int roll;
    const char* value;
};
// GoogleTest finds this through the argument's namespace, so it has to stay beside RollCase;
// without it a failing case is printed as raw bytes.
void PrintTo(const RollCase& c, std::ostream* os) {
    *os << c.roll;
}

class AmountRolls : public ::testing::TestWithParam<RollCase> {};

TEST_P(AmountRolls, MapToTheirAmount) {
    EXPECT_EQ(UIBulletPopScreen::ValueForRoll(GetParam().roll), GetParam().value);
}

// Each pair is the first and last roll of a band within 0 to 99. The bands hold 3, 3, 55 and 39
// rolls, which are the shares the sampling test below expects.
INSTANTIATE_TEST_SUITE_P(Bounds, AmountRolls,
                         ::testing::Values(RollCase{0, "2000"}, RollCase{2, "2000"},
                                           RollCase{3, "1000"}, RollCase{5, "1000"},
                                           RollCase{6, "500"}, RollCase{60, "500"},
                                           RollCase{61, "300"}, RollCase{99, "300"}));

TEST(BarrageTexts, AmountSharesApproachTheirWeights) {
    random::Seed(11);
    std::map<std::string, int> counts;
    const int n = 40000;
    for (int i = 0; i < n; ++i)
        ++counts[UIBulletPopScreen::GetRandValue()];
    // Has to come before the lookups below, because operator[] on a map inserts a missing key and
    // would hide an amount that was never drawn.
    EXPECT_EQ(counts.size(), 4u);
    EXPECT_NEAR(counts["2000"] / double(n), 0.03, 0.005);
    EXPECT_NEAR(counts["1000"] / double(n), 0.03, 0.005);
    EXPECT_NEAR(counts["500"] / double(n), 0.55, 0.01);
    EXPECT_NEAR(counts["300"] / double(n), 0.39, 0.01);
}

TEST(BarrageTexts, NamesCoverTheirWholeRange) {
    random::Seed(5);
    int lo = 100000, hi = 0;
    // The range 1001 to 9998 holds 8998 numbers, so 200000 draws give each about 22 chances,
    // enough to meet both ends. The seed keeps the result repeatable.
    for (int i = 0; i < 200000; ++i) {
        const std::string name = UIBulletPopScreen::GetRandName();
        const int digits = std::stoi(name.substr(name.size() - 4));
        lo = std::min(lo, digits);
        hi = std::max(hi, digits);
    }
    EXPECT_EQ(lo, 1001);
    EXPECT_EQ(hi, 9998);
}

// ---- avatar picker

std::vector<std::shared_ptr<const Sprite>> Pictures(int n) {
    // The sprites carry no image; the tests need only the names p0, p1 and so on, to follow the
    // order.
    std::vector<std::shared_ptr<const Sprite>> list;
    for (int i = 0; i < n; ++i)
        list.push_back(MakeSprite("p" + std::to_string(i), nullptr));
    return list;
}

// Drops the leading letter of each name and joins the rest: p1, p0, p2 becomes "102". One digit
// per picture keeps the string readable by position, so lists should stay at ten or fewer.
std::string Order(const UIBulletHead& head) {
    std::string s;
    for (const auto& p : head.Headers())
        s += p->name.substr(1);
    return s;
}

class Avatars : public ::testing::Test {
  protected:
    void SetUp() override { UIBulletHead::ResetShared(); }
    // A picker on an image, created with `pictures` (its creation shuffles).
    UIBulletHead* Picker(int pictures) {
        auto node = Node::Create("head");
        nodes.push_back(node);
        // The node must be inactive while the component is added and given its list; switching it
        // on afterwards runs the creation step, which then has pictures to shuffle.
        node->SetActive(false);
        node->AddComponent<Image>();
        auto* head = node->AddComponent<UIBulletHead>();
        head->SetHeaders(Pictures(pictures));
        node->SetActive(true);
        return head;
    }
    // Owns the nodes, so the raw picker pointers handed out by Picker stay valid for the whole
    // test.
    std::vector<std::shared_ptr<Node>> nodes;
};

TEST_F(Avatars, WithThreePicturesOnlyTheFirstIsSwapped) {
    std::set<std::string> orders;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        random::Seed(seed);
        // Without this only the first seed would shuffle, and the other 39 would add the plain
        // order.
        UIBulletHead::ResetShared();
        orders.insert(Order(*Picker(3)));
    }
    // Swapping entry 0 with entry 1 turns 012 into 102, and with entry 2 into 210. The plain order
    // is absent, so the first picture never stays in place.
    EXPECT_EQ(orders, (std::set<std::string>{"102", "210"}));
}

TEST_F(Avatars, OnlyTheFirstPickerOfTheRunShuffles) {
    random::Seed(3);
    Picker(6);
    EXPECT_TRUE(UIBulletHead::HasShuffled());
    EXPECT_EQ(Order(*Picker(6)), "012345");
}

TEST_F(Avatars, PickersShareOneIndexAndWrap) {
    random::Seed(3);
    UIBulletHead* a = Picker(3);
    UIBulletHead* b = Picker(3);
    const std::string order = Order(*a);
    std::string shown;
    // The four calls use positions 0, 1, 2 and, after wrapping, 0 again, which leaves the shared
    // index at 1.
    for (UIBulletHead* head : {a, b, a, b}) {
        head->Init();
        shown += head->HeadIcon()->GetSprite()->name.substr(1);
    }
    // a shows its own (shuffled) list, b its unshuffled one; the position is shared.
    const std::string expected = {order[0], '1', order[2], '0'};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(UIBulletHead::HeaderIndex(), 1);
}

TEST_F(Avatars, AnEmptyListShowsNothing) {
    UIBulletHead* head = Picker(0);
    head->Init();
    EXPECT_EQ(head->HeadIcon()->GetSprite(), nullptr);
}

}  // namespace
}  // namespace bb
