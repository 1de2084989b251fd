/*
 * Checks three widgets mounted from their packaged parts: a progress bar, a flower counter and the
 * vidade entry. Tests prepare the SDK stub or the player record, mount a widget, then call it,
 * click it or send an event. Results are read from labels, active nodes and fill amounts, or from
 * the captured log where the effect is an SDK call. What a widget reads at binding must be set
 * before Mount.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "framework/core/event_bus.h"
#include "hud_world.h"
#include "platform/scene/graphic.h"
#include "platform/scene/text.h"
#include "player/user_man.h"
#include "ui/widgets/ui_entry_vidade.h"
#include "ui/widgets/ui_flower_progress.h"
#include "ui/widgets/ui_user_flower_info.h"

namespace bb {
namespace {

using testing::Stub;

// One input with its expected display. `fill` is the progress limited to 0..1, and `secondLook`
// tells which of the two bars must be the active one.
struct BarCase {
    const char* name;
    float progress;
    bool secondLook;
    float fill;
    const char* text;
};
// GoogleTest finds this by its name and signature and prints the case name instead of the struct's
// raw bytes.
void PrintTo(const BarCase& c, std::ostream* os) {
    *os << c.name;
}

class FlowerBar : public testing::HudWorld, public ::testing::WithParamInterface<BarCase> {};

// The look changes at exactly 0.5, while the label rounds up: 0.499 is 49.9%, shown as "50%" on
// the first bar, and 0.5 is also "50%" but on the second. The label alone therefore can't tell the
// two apart.
TEST_P(FlowerBar, ShowsOneLookAndTheRoundedUpPercentage) {
    auto bar = Mount<UIFlowerProgress>(HudAddress::FlowerProgress);
    ASSERT_NE(bar, nullptr);
    const BarCase& c = GetParam();
    bar->SetProgress(c.progress);
    Node* first = bar->FindUI<Node*>("bar_1_g");
    Node* second = bar->FindUI<Node*>("bar_2_g");
    EXPECT_EQ(first->ActiveSelf(), !c.secondLook);
    EXPECT_EQ(second->ActiveSelf(), c.secondLook);
    Image* shown = bar->FindUI<Image*>(c.secondLook ? "bar_2" : "bar_1");
    EXPECT_FLOAT_EQ(shown->FillAmount(), c.fill);
    EXPECT_EQ(bar->FindUI<Text*>("txt_progress")->GetText(), c.text);
}

// Out-of-range input is limited, so 1.7 gives a full bar and -0.2 an empty one. NaN fails every
// ordered comparison and could slip through a simple range check, so it has its own case and must
// read as empty.
INSTANTIATE_TEST_SUITE_P(Progress, FlowerBar,
                         ::testing::Values(BarCase{"JustUnderHalf", 0.499f, false, 0.499f, "50%"},
                                           BarCase{"Half", 0.5f, true, 0.5f, "50%"},
                                           BarCase{"Tiny", 0.001f, false, 0.001f, "1%"},
                                           BarCase{"Empty", 0.0f, false, 0.0f, "0%"},
                                           BarCase{"Full", 1.0f, true, 1.0f, "100%"},
                                           BarCase{"AboveFull", 1.7f, true, 1.0f, "100%"},
                                           BarCase{"Negative", -0.2f, false, 0.0f, "0%"},
                                           BarCase{"NotANumber", std::nanf(""), false, 0.0f, "0%"},
                                           BarCase{"Quarter", 0.25f, false, 0.25f, "25%"}),
                         [](const auto& info) { return std::string(info.param.name); });

class FlowerWidgets : public testing::HudWorld {};

TEST_F(FlowerWidgets, BarStartsFromThePlayerRecord) {
    // Set before Mount because SetProgress is not called here: the bar takes its value while
    // binding. 0.62f is stored slightly above 0.62, so rounding up its exact product with 100
    // would give 63, not the expected 62.
    UserMan::Instance().SetUserFlower(0.62f);
    auto bar = Mount<UIFlowerProgress>(HudAddress::FlowerProgress);
    EXPECT_EQ(bar->FindUI<Text*>("txt_progress")->GetText(), "62%");
    EXPECT_TRUE(bar->FindUI<Node*>("bar_2_g")->ActiveSelf());
}

TEST_F(FlowerWidgets, CounterShowsTheSdkCountOnTheEvent) {
    auto counter = Mount<UIUserFlowerInfo>(HudAddress::UserFlowerInfo);
    Text* text = counter->FindUI<Text*>("txt_flower");
    Stub::DebugFlowerCount = 7;
    counter->UpdateInfo();
    EXPECT_EQ(text->GetText(), "7");
    Stub::DebugFlowerCount = 12;
    // The payload is not what is shown: the SDK's count is read again.
    GEvent::Send(Events::UpdateFlower, 99);
    EXPECT_EQ(text->GetText(), "12");
}

TEST_F(FlowerWidgets, CounterStopsListeningWhenItsPartIsGone) {
    auto counter = Mount<UIUserFlowerInfo>(HudAddress::UserFlowerInfo);
    Destroy(counter->GetNode());
    Frames(1);
    GEvent::Send(Events::UpdateFlower, 1);  // must not reach the dead widget
    // Checks that the registration itself is gone, not just that the event did no harm.
    EXPECT_FALSE(GEvent::Has(EventName(Events::UpdateFlower)));
}

TEST_F(FlowerWidgets, VidadeEntryShowsTheAmountAndAsksForTheOverlay) {
    Stub::DebugVidadeSwitch = true;
    Stub::DebugVidadeAmount = "666";
    auto entry = Mount<UIEntryVidade>(HudAddress::EntryVidade);
    EXPECT_TRUE(entry->Active());
    EXPECT_EQ(entry->FindUI<Text*>("txt_bonus")->GetText(), "666元");
    // Created after Mount, so the log lines checked below come from the event and the click.
    log::Capture capture;
    GEvent::Send(Events::OnPopupMoneyClosed);
    EXPECT_TRUE(capture.Contains("showVidadeView"));
    ASSERT_TRUE(entry->FindUI<Button*>("btn_entry")->Click());
    EXPECT_TRUE(capture.Contains("openVidade"));
}

TEST_F(FlowerWidgets, VidadeSwitchOffHidesTheEntryForTheRun) {
    // The switch must be off before mounting, since the entry decides at binding and keeps that
    // decision when the stub changes.
    Stub::DebugVidadeSwitch = false;
    auto entry = Mount<UIEntryVidade>(HudAddress::EntryVidade);
    EXPECT_FALSE(entry->Active());
    Stub::DebugVidadeSwitch = true;  // later changes are not followed
    log::Capture capture;
    GEvent::Send(Events::OnPopupMoneyClosed);
    EXPECT_FALSE(capture.Contains("showVidadeView"));
    EXPECT_FALSE(entry->Active());
}

}  // namespace
}  // namespace bb
