#pragma once
// The settings page: the WeChat name and avatar when an account is bound, one switch for sound
// and music, the barrage switch (stored; the barrage follows it from the next start), the
// SDK's privacy, terms and feedback pages, log-in hint, log-out and account deletion. Made
// fresh at every opening; it reads the state once and then follows only its own buttons.
#include "framework/core/component_ref.h"
#include "framework/ui/ui_simple_toggle.h"
#include "framework/ui/window_base.h"
#include "platform/scene/graphic.h"
#include "platform/scene/text.h"

namespace bb {

class PopupSetting : public PopupBase {
  public:
    static constexpr const char* USER_DEFAULT_NAME = "恭喜发财";
    static constexpr const char* kToastLoginHint = "请到提现页点击提现按钮登录";
    static constexpr const char* kToastNotLoggedIn = "您还未登录账号";
    static constexpr const char* kToastDeleted = "账号已成功注销，将在7日内审核";
    static constexpr const char* kToastLoggedOut = "您已成功退出登录";
    // The open-source licences page (开源许可) under the asset folder.
    static constexpr const char* kLicencesPage = "docs/licences.html";
    static constexpr const char* kLicencesNotOpenedToast = "未找到浏览器，无法打开开源许可";
    static void OpenLicencesPage();
    // The question before an account is deleted.
    static constexpr const char* kConfirmDelete = "确定注销账号？";
    static constexpr const char* kConfirmDeleteStay = "取消";
    static constexpr const char* kConfirmDeleteAct = "注销";

    void OnCreateOver() override;
    // Fills the toggles before their handlers are attached, so opening the page changes
    // nothing; then wires the buttons and reads the account.
    void Init() override;

    void UpdateUserInfo();
    void OnSoundChanged(bool value);
    void OnBulletScreenChanged(bool value);
    void OnOpenPrivacy();
    void OnOpenServices();
    void OnOpenFeedback();
    void OnLoginAccount();
    void OnLogoutAccount();  // account deletion
    void OnQuitAccount();    // log-out
    void UnbindWX();

    bool IsLogin() const { return _isLogin; }

  protected:
    void ShowToast(const char* text);

    NodeRef _mask;
    ComponentRef<RawImage> _head;
    ComponentRef<Text> _txtUserName;
    ComponentRef<Text> _txtUserLevel;
    ComponentRef<UISimpleToggle> _toggleSound;
    ComponentRef<UISimpleToggle> _toggleBullet;
    ComponentRef<Button> _btnPrivacy, _btnServices, _btnLogout, _btnClose, _btnFeed, _btnQuit,
        _btnLogin, _btnLicences;
    NodeRef _groupFeedback, _groupBullet, _groupLogout;

    bool _isLogin = false;
};

// Registers the page with the popup registry under G::Address::PopupSetting; idempotent.
void InstallPopupSetting();

}  // namespace bb
