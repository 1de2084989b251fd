/*
 * Checks the settings page: the account section, the sound and barrage switches, the buttons that
 * open documents, and the question asked before an account is deleted. The starting state is set
 * first on the SDK stub, UserMan, SoundMan or FlowPrefs, and then the page is opened through its
 * registry address. Presses go through the page's real buttons; handlers are called directly only
 * where the button is hidden. Results are read from the page, from the toasts in UIMan's popup
 * list and from the stored preferences.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "../widgets/hud_world.h"
#include "framework/services/sound_man.h"
#include "platform/net/url.h"
#include "platform/scene/sprite.h"
#include "platform/scene/text.h"
#include "platform/storage/prefs.h"
#include "player/prefs/flow_prefs.h"
#include "player/user_man.h"
#include "ui/main/popup_registry/popup_registry.h"
#include "ui/popups/popup_quit_confirm.h"
#include "ui/settings/popup_setting.h"
#include "ui/toast/popup_toast.h"

namespace bb {
namespace {

using testing::Stub;

// Sits on the shared HUD world and adds the toast and settings popups, which the page needs for
// its messages and to be opened by address.
class Settings : public testing::HudWorld {
  protected:
    void SetUp() override {
        HudWorld::SetUp();
        InstallPopupToast();
        InstallPopupSetting();
    }
    std::shared_ptr<PopupSetting> Open() {
        auto page =
            std::dynamic_pointer_cast<PopupSetting>(PopupRegistry::Open(G::Address::PopupSetting));
        // An EXPECT, because gtest's ASSERT macros return without a value and so cannot be used in
        // a function that returns something.
        EXPECT_NE(page, nullptr);
        return page;
    }
    // Texts of the toasts now showing, in the order of the popup list. Toasts disappear with time,
    // so read them right after the press.
    static std::vector<std::string> Toasts() {
        std::vector<std::string> texts;
        for (const auto& popup : UIMan::Instance().Popups()) {
            if (auto toast = std::dynamic_pointer_cast<PopupToast>(popup); toast && toast->label)
                texts.push_back(toast->label->GetText());
        }
        return texts;
    }
    // "mask" is a node reference, the others are buttons.
    static bool Shown(const PopupSetting& page, const std::string& name) {
        Node* node =
            name == "mask" ? page.FindUI<Node*>(name) : page.FindUI<Button*>(name)->GetNode();
        // Looks at the whole chain of parents, so a node inside a hidden parent counts as hidden
        // too.
        return node && node->ActiveInHierarchy();
    }
    static std::string Name(const PopupSetting& page) {
        return page.FindUI<Text*>("txt_user_name")->GetText();
    }
    // Gives false when the button does not accept the press, which the tests use to show that a
    // hidden button cannot be used.
    static bool Click(const PopupSetting& page, const char* button) {
        return page.FindUI<Button*>(button)->Click();
    }
    // The question on top, if one is showing.
    static std::shared_ptr<PopupQuitConfirm> Question() {
        for (const auto& popup : UIMan::Instance().Popups()) {
            if (auto question = std::dynamic_pointer_cast<PopupQuitConfirm>(popup))
                return question;
        }
        return nullptr;
    }
    static std::string TextAt(PopupBase& popup, const char* path) {
        Node* node = popup.GetNode()->Find(path);
        Text* text = node ? node->GetComponent<Text>() : nullptr;
        // A marker instead of an empty string, so a wrong path can be told from a text that is
        // really empty.
        return text ? text->GetText() : "<none>";
    }
    // Binds an account on the stub and gives the user a small blank avatar. Call it before Open,
    // since the page shows the account as it is when opened.
    static void BindWithAvatar() {
        Stub::DebugWXBind = true;
        auto bitmap = std::make_shared<Bitmap>(4, 4);
        UserMan::Instance().SetUserIcon(bitmap);
    }
};

// Login and quit buttons exclude each other: with no account only the login one shows, and the
// avatar frame is hidden.
TEST_F(Settings, WithoutAnAccountShowsTheDefaultNameAndTheLogInButton) {
    Stub::DebugWXBind = false;
    auto page = Open();
    EXPECT_EQ(Name(*page), "恭喜发财");
    EXPECT_TRUE(Shown(*page, "btn_login"));
    EXPECT_FALSE(Shown(*page, "btn_quit"));
    EXPECT_FALSE(Shown(*page, "mask"));
    EXPECT_FALSE(page->IsLogin());
}

TEST_F(Settings, BoundAccountShowsItsNameAndAvatar) {
    BindWithAvatar();
    auto page = Open();
    EXPECT_EQ(Name(*page), "不会起名字的微信用户");
    EXPECT_TRUE(Shown(*page, "mask"));
    // Compares the texture with the very bitmap held by UserMan, not just with some picture.
    EXPECT_EQ(page->FindUI<RawImage*>("head")->Texture(), UserMan::Instance().UserIcon());
    EXPECT_FALSE(Shown(*page, "btn_login"));
    EXPECT_TRUE(Shown(*page, "btn_quit"));
}

// The avatar can be missing although the account is bound. Only the frame stays hidden then; the
// page still counts as logged in.
TEST_F(Settings, BoundAccountWithoutAvatarKeepsTheFrameHidden) {
    Stub::DebugWXBind = true;
    UserMan::Instance().SetUserIcon(nullptr);
    auto page = Open();
    EXPECT_FALSE(Shown(*page, "mask"));
    EXPECT_TRUE(page->IsLogin());
}

// One press on an account button: the starting state, the toasts expected right after it, and
// whether the binding is gone.
struct AccountCase {
    const char* name;
    bool bound;
    const char* button;
    std::vector<std::string> toasts;
    bool unbound;  // the page's account was dropped
};
void PrintTo(const AccountCase& c, std::ostream* os) {
    *os << c.name;
}

class AccountButtons : public Settings, public ::testing::WithParamInterface<AccountCase> {};

// Runs in stages: set up the account, press, answer the question if one is due, then compare
// toasts and the state of the page.
TEST_P(AccountButtons, ToastAndUnbindAsTheAccountAllows) {
    const AccountCase& c = GetParam();
    if (c.bound) {
        BindWithAvatar();
    } else {
        Stub::DebugWXBind = false;
    }
    auto page = Open();
    const std::string button = c.button;
    // The quit button is hidden without an account, so the press must fail. The handler is then
    // called directly to show that it does nothing on its own either: no toast is expected.
    if (button == "btn_quit" && !c.bound) {
        EXPECT_FALSE(Click(*page, "btn_quit")) << "hidden without an account";
        page->OnQuitAccount();
    } else {
        ASSERT_TRUE(Click(*page, c.button));
    }
    // Without an account there is no question, only the toast; with one, nothing may have changed
    // until the question is answered.
    if (button == "btn_logout" && c.bound) {
        // Deletion asks first; its 注销 deletes.
        auto question = Question();
        ASSERT_NE(question, nullptr);
        EXPECT_TRUE(Toasts().empty());
        EXPECT_TRUE(Stub::DebugWXBind);
        ASSERT_TRUE(question->btnQuit.Get()->Click());
    }
    EXPECT_EQ(Toasts(), c.toasts);
    // The same page object is read again without reopening, so it has to refresh itself after the
    // account is dropped: name, avatar, frame and both buttons.
    if (c.unbound) {
        EXPECT_FALSE(Stub::DebugWXBind);
        EXPECT_FALSE(page->IsLogin());
        EXPECT_EQ(Name(*page), "恭喜发财");
        EXPECT_FALSE(Shown(*page, "mask"));
        EXPECT_EQ(page->FindUI<RawImage*>("head")->Texture(), nullptr);
        EXPECT_TRUE(Shown(*page, "btn_login"));
        EXPECT_FALSE(Shown(*page, "btn_quit"));
    } else {
        // In the other cases the binding must be exactly as it was set at the start.
        EXPECT_EQ(Stub::DebugWXBind, c.bound);
    }
}

// Of the five cases only the two with a bound account drop it. Login does not bind anything here;
// it only tells the user where to log in.
INSTANTIATE_TEST_SUITE_P(
    Account, AccountButtons,
    ::testing::Values(
        AccountCase{"DeleteWithoutAccount", false, "btn_logout", {"您还未登录账号"}, false},
        AccountCase{"DeleteBound", true, "btn_logout", {"账号已成功注销，将在7日内审核"}, true},
        AccountCase{"LogOutBound", true, "btn_quit", {"您已成功退出登录"}, true},
        AccountCase{"LogOutWithoutAccount", false, "btn_quit", {}, false},
        AccountCase{
            "LogInWithoutAccount", false, "btn_login", {"请到提现页点击提现按钮登录"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Settings, LogInWhileBoundDoesNothing) {
    BindWithAvatar();
    auto page = Open();
    // The login button is hidden while an account is bound, so the handler is called directly.
    page->OnLoginAccount();
    EXPECT_TRUE(Toasts().empty());
}

// Putting the stored values on the toggles must not run their change handlers. If it did, the
// sound handler would write one value to both effects and music, and the deliberate mismatch would
// be gone.
TEST_F(Settings, OpeningThePageChangesNoSetting) {
    SoundMan& sound = SoundMan::Instance();
    sound.SetSoundEnabled(false);
    sound.SetMusicEnabled(true);  // out of step on purpose: only a handler would align them
    FlowPrefs::SetBulletScreenSwitch(false);
    auto page = Open();
    // With effects off and music on, the toggle shows off: it follows the effects setting.
    EXPECT_FALSE(page->FindUI<UISimpleToggle*>("toggle_sound")->Value());
    EXPECT_FALSE(page->FindUI<UISimpleToggle*>("toggle_bullet")->Value());
    EXPECT_FALSE(sound.SoundEnabled());
    EXPECT_TRUE(sound.MusicEnabled());
    // The fallback of -1 tells a missing entry from a stored 0.
    EXPECT_EQ(storage::Prefs::Instance().GetInt(SoundMan::K_MUSIC_ENABLE_FLAG, -1), 1);
    EXPECT_FALSE(FlowPrefs::BulletScreenSwitch());
}

// Starts with both on, then presses twice. Every check follows the press directly, without frames,
// so both settings and their stored values must change at once.
TEST_F(Settings, OneSwitchTurnsEffectsAndMusicOffAndOnAtOnce) {
    SoundMan& sound = SoundMan::Instance();
    sound.SetSoundEnabled(true);
    sound.SetMusicEnabled(true);
    auto page = Open();
    auto* toggle = page->FindUI<UISimpleToggle*>("toggle_sound");
    ASSERT_TRUE(toggle->Value());
    ASSERT_TRUE(toggle->GetButton()->Click());
    EXPECT_FALSE(sound.SoundEnabled());
    EXPECT_FALSE(sound.MusicEnabled());
    EXPECT_EQ(storage::Prefs::Instance().GetInt(SoundMan::K_SOUND_ENABLE_FLAG, -1), 0);
    EXPECT_EQ(storage::Prefs::Instance().GetInt(SoundMan::K_MUSIC_ENABLE_FLAG, -1), 0);
    EXPECT_TRUE(toggle->IconOff()->ActiveSelf());
    ASSERT_TRUE(toggle->GetButton()->Click());
    EXPECT_TRUE(sound.SoundEnabled());
    EXPECT_TRUE(sound.MusicEnabled());
}

// The first check runs before anything is stored and so sees the default. Each press then flips
// the stored number, to 0 and back to 1.
TEST_F(Settings, BarrageSwitchIsStoredForTheNextStart) {
    EXPECT_TRUE(FlowPrefs::BulletScreenSwitch()) << "on when absent";
    auto page = Open();
    ASSERT_TRUE(page->FindUI<UISimpleToggle*>("toggle_bullet")->GetButton()->Click());
    EXPECT_EQ(storage::Prefs::Instance().GetInt(FlowPrefs::K_BULLET_SWITCH, -1), 0);
    ASSERT_TRUE(page->FindUI<UISimpleToggle*>("toggle_bullet")->GetButton()->Click());
    EXPECT_EQ(storage::Prefs::Instance().GetInt(FlowPrefs::K_BULLET_SWITCH, -1), 1);
}

TEST_F(Settings, CloseButtonClosesThePage) {
    auto page = Open();
    // A reference that turns false once its node is destroyed, so the check below covers the part
    // as well as the popup list.
    NodeRef part(page->GetNode());
    ASSERT_TRUE(Click(*page, "btn_close"));
    // Time for the close transition; the part is destroyed only after it.
    Seconds(0.5);
    EXPECT_FALSE(part);
    EXPECT_EQ(UIMan::Instance().FindPopup<PopupSetting>(), nullptr);
}

// Without the SDK the privacy and terms buttons open the game's own pages from its assets, as
// the licences line always does, and feedback opens nothing (its toast is in the end-to-end
// tests); the opener is a recorder that writes the address.
TEST_F(Settings, PageButtonsOpenTheGamesOwnPagesOrSayWhoseThePageIs) {
    // Both files lie in the throw-away data folder, so no record from an earlier run can be
    // counted.
    const auto record = _dir / "opened.txt";
    const auto script = _dir / "opener.sh";
    // The script appends its first argument, the address, as one line. The stream is a temporary,
    // so the file is written and closed at the end of this statement, before anything can run it.
    std::ofstream(script) << "#!/bin/sh\necho \"$1\" >> '" << record.string() << "'\n";
    // A newly written file is not executable, and the opener has to be started as a program.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    net::SetUrlOpenerProgram(script.string());
    // A button, the end of the address it should open, and a piece of text the opened page must
    // contain.
    struct Case {
        const char* button;
        const char* page;
        const char* says;
    };
    const Case cases[] = {
        {"btn_privacy", "/docs/privacy.html", "不收集"},
        {"btn_services", "/docs/terms.html", "不收集"},
        {"btn_licences", "/docs/licences.html", "<h2>Simple DirectMedia Layer (SDL2)</h2>"},
    };
    auto page = Open();
    std::vector<std::string> opened;
    for (const Case& c : cases) {
        const char* button = c.button;
        ASSERT_TRUE(Click(*page, button)) << button;
        // The opener is not waited for by the game; wait for its line here.
        std::vector<std::string> lines;
        // Up to 500 tries with 10 milliseconds between them, about five seconds. The file is
        // opened afresh each time, because a stream that has reached its end does not pick up
        // lines added later.
        for (int i = 0; i < 500; ++i) {
            lines.clear();
            std::ifstream in(record);
            for (std::string line; std::getline(in, line);)
                lines.push_back(line);
            // One press must add one line: with one address already seen, the wait ends at two
            // lines.
            if (lines.size() == opened.size() + 1)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_EQ(lines.size(), opened.size() + 1) << button;
        opened.push_back(lines.back());
    }
    ASSERT_TRUE(Click(*page, "btn_feed"));
    // Reset only after the feedback press, so a page opened by that press would still be written
    // to the record.
    net::SetUrlOpenerProgram("");
    ASSERT_EQ(opened.size(), std::size(cases));
    for (std::size_t i = 0; i < opened.size(); ++i) {
        EXPECT_TRUE(opened[i].starts_with("file:///")) << opened[i];
        EXPECT_TRUE(opened[i].ends_with(cases[i].page)) << opened[i];
        const std::string file = opened[i].substr(7);
        std::ifstream in(file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Reading the file shows that the address leads to an existing page with the right
        // content, not merely to a well-formed name.
        EXPECT_NE(text.find(cases[i].says), std::string::npos) << file;
    }
    // The opener runs on its own, so a page wrongly opened by feedback could arrive late; this
    // pause gives its line time to appear.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::ifstream in(record);
    int lines = 0;
    for (std::string line; std::getline(in, line);)
        ++lines;
    EXPECT_EQ(lines, 3) << "feedback opens no page without the SDK";
}

// A tap on 注销账号 with an account bound asks before anything happens; 取消 keeps the account.
TEST_F(Settings, AccountDeletionAsksFirstAndCancelKeepsTheAccount) {
    BindWithAvatar();
    auto page = Open();
    ASSERT_TRUE(Click(*page, "btn_logout"));
    auto question = Question();
    ASSERT_NE(question, nullptr);
    // The popup is the one used for quitting the game, so its title and both labels must have been
    // replaced for this use.
    EXPECT_EQ(TextAt(*question, "root/ribbon/txt_title"), "确定注销账号？");
    EXPECT_EQ(TextAt(*question, "root/btn_close/txt_label"), "取消");
    EXPECT_EQ(TextAt(*question, "root/btn_quit/txt_label"), "注销");
    ASSERT_TRUE(question->btnClose.Get()->Click());
    // Lets the close transition finish, after which the question must have left the popup list.
    Seconds(1);
    EXPECT_EQ(Question(), nullptr);
    EXPECT_TRUE(Toasts().empty());
    // Both sides are checked: the binding in the stub and the state the page still shows.
    EXPECT_TRUE(Stub::DebugWXBind);
    EXPECT_TRUE(page->IsLogin());
}

}  // namespace
}  // namespace bb
