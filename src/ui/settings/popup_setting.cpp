/*
 * Binds the settings page's controls by name, wires the buttons and keeps the account area in step
 * with the vendor's binding state. OnCreateOver has to run before Init, since Init fills and wires
 * what the lookups found. UpdateUserInfo caches the binding in _isLogin, and the log-in, log-out
 * and deletion handlers decide by that cached flag alone. Log-out and confirmed deletion both end
 * in UnbindWX, which drops the binding and runs UpdateUserInfo again.
 */
#include "ui/settings/popup_setting.h"

#include "economy/vendor/vendor.h"
#include "framework/ui/g_address.h"
#include "framework/ui/ui_man.h"
#include "platform/install/asset_root.h"
#include "platform/net/url.h"
#include "player/prefs/flow_prefs.h"
#include "player/user_man.h"
#include "ui/main/popup_registry/popup_registry.h"
#include "ui/popups/popup_quit_confirm.h"

namespace bb {

namespace {

void SetNodeActive(const NodeRef& node, bool active) {
    if (Node* n = node.Get())
        n->SetActive(active);
}

void SetButtonShown(const ComponentRef<Button>& button, bool shown) {
    if (Button* b = button.Get())
        b->GetNode()->SetActive(shown);
}

}  // namespace

void PopupSetting::OnCreateOver() {
    PopupBase::OnCreateOver();
    _mask = FindUI<Node*>("mask");
    _head = FindUI<RawImage*>("head");
    _txtUserName = FindUI<Text*>("txt_user_name");
    _txtUserLevel = FindUI<Text*>("txt_user_level");
    _toggleSound = FindUI<UISimpleToggle*>("toggle_sound");
    _toggleBullet = FindUI<UISimpleToggle*>("toggle_bullet");
    _btnPrivacy = FindUI<Button*>("btn_privacy");
    _btnLicences = FindUI<Button*>("btn_licences");
    _btnServices = FindUI<Button*>("btn_services");
    _btnLogout = FindUI<Button*>("btn_logout");
    _btnClose = FindUI<Button*>("btn_close");
    _btnFeed = FindUI<Button*>("btn_feed");
    _btnQuit = FindUI<Button*>("btn_quit");
    _btnLogin = FindUI<Button*>("btn_login");
    _groupFeedback = FindUI<Node*>("group_feedback");
    _groupBullet = FindUI<Node*>("group_bullet");
    _groupLogout = FindUI<Node*>("group_logout");
}

void PopupSetting::Init() {
    PopupBase::Init();
    // The element outlives its part's buttons and toggles (the binder keeps it), so the
    // handlers may call back into it directly.
    if (UISimpleToggle* toggle = _toggleBullet.Get()) {
        // Clearing matters if Init runs again on the same toggle: the handler from the earlier run
        // would otherwise still be attached during SetValue.
        toggle->OnValueChanged = nullptr;
        toggle->SetValue(FlowPrefs::BulletScreenSwitch());
        toggle->OnValueChanged = [this](bool value) { OnBulletScreenChanged(value); };
    }
    // The one switch is filled from the sound setting alone, although OnSoundChanged writes music
    // as well; if the two differ, the page shows the sound one.
    if (UISimpleToggle* toggle = _toggleSound.Get()) {
        toggle->OnValueChanged = nullptr;
        toggle->SetValue(Sound().SoundEnabled());
        toggle->OnValueChanged = [this](bool value) { OnSoundChanged(value); };
    }
    AddButton(_btnPrivacy.Get(), [this] { OnOpenPrivacy(); });
    AddButton(_btnServices.Get(), [this] { OnOpenServices(); });
    AddButton(_btnLogout.Get(), [this] { OnLogoutAccount(); });
    AddButton(_btnQuit.Get(), [this] { OnQuitAccount(); });
    AddButton(_btnFeed.Get(), [this] { OnOpenFeedback(); });
    AddButton(_btnClose.Get(), [this] { Close(); });
    AddButton(_btnLogin.Get(), [this] { OnLoginAccount(); });
    AddButton(_btnLicences.Get(), [] { OpenLicencesPage(); });
    UpdateUserInfo();
}

// Starts from the unbound look and adds the bound name and avatar only when they are there, so it
// can run again after each change of binding.
void PopupSetting::UpdateUserInfo() {
    if (Text* name = _txtUserName.Get())
        name->SetText(USER_DEFAULT_NAME);
    SetNodeActive(_mask, false);
    SetButtonShown(_btnLogin, false);
    Vendor& vendor = Vendor::Instance();
    _isLogin = vendor.IsWXBind();
    if (!_isLogin) {
        SetButtonShown(_btnLogin, true);
        SetButtonShown(_btnQuit, false);
        return;
    }
    SetButtonShown(_btnQuit, true);
    // A bound account whose record cannot be read keeps the default name.
    if (auto info = vendor.GetWxUserInfo(); info && !info->wx_uname.empty()) {
        if (Text* name = _txtUserName.Get())
            name->SetText(info->wx_uname);
    }
    // Without an icon the mask stays hidden from the reset above, and the head is left untouched.
    if (const auto& icon = UserMan::Instance().UserIcon()) {
        SetNodeActive(_mask, true);
        if (RawImage* head = _head.Get())
            head->SetTexture(icon);
    }
}

void PopupSetting::OnSoundChanged(bool value) {
    Sound().SetSoundEnabled(value);
    Sound().SetMusicEnabled(value);
}

void PopupSetting::OnBulletScreenChanged(bool value) {
    FlowPrefs::SetBulletScreenSwitch(value);
}

void PopupSetting::OpenLicencesPage() {
    // The game's own page, from the same copyright file as the package's.
    net::OpenLocalPage(install::AssetRoot() / kLicencesPage,
                       [] { UIMan::Instance().Toast(kLicencesNotOpenedToast); });
}

void PopupSetting::OnOpenPrivacy() {
    Vendor::Instance().OpenPrivacyURL();
}

void PopupSetting::OnOpenServices() {
    Vendor::Instance().OpenTermsURL();
}

void PopupSetting::OnOpenFeedback() {
    Vendor::Instance().OpenFeedbackURL();
}

void PopupSetting::ShowToast(const char* text) {
    UIMan::Instance().Toast(text);
}

void PopupSetting::OnLoginAccount() {
    if (!_isLogin)
        ShowToast(kToastLoginHint);
}

void PopupSetting::OnLogoutAccount() {
    if (!_isLogin) {
        ShowToast(kToastNotLoggedIn);
        return;
    }
    // Deleting an account cannot be undone: one stray tap must not do it.
    std::weak_ptr<UIElementBase> self = weak_from_this();
    // The question may outlive this page, so the callback holds a weak reference. If the page is
    // gone by the time 注销 is pressed, the lock fails and nothing is unbound.
    OpenPopupConfirm(kConfirmDelete, kConfirmDeleteStay, kConfirmDeleteAct, [self] {
        auto page = std::static_pointer_cast<PopupSetting>(self.lock());
        if (!page)
            return;
        page->ShowToast(kToastDeleted);
        page->UnbindWX();
    });
}

// Silent without a login: UpdateUserInfo hides btn_quit then, so there is normally no press to
// answer.
void PopupSetting::OnQuitAccount() {
    if (!_isLogin)
        return;
    ShowToast(kToastLoggedOut);
    UnbindWX();
}

void PopupSetting::UnbindWX() {
    Vendor::Instance().WXUnbind();
    SetNodeActive(_mask, false);
    // UpdateUserInfo leaves the head's texture alone when no account is bound, so the old avatar
    // has to be cleared here.
    if (RawImage* head = _head.Get())
        head->SetTexture(nullptr);
    if (Text* name = _txtUserName.Get())
        name->SetText(USER_DEFAULT_NAME);
    // Reads the binding again instead of assuming the unbind worked: if the vendor still reports a
    // bound account, the page returns to its logged-in look.
    UpdateUserInfo();
}

void InstallPopupSetting() {
    PopupRegistry::Register(G::Address::PopupSetting,
                            [] { return std::make_shared<PopupSetting>(); });
}

}  // namespace bb
