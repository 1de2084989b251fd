#pragma once
// The UI manager: owns the UI root ("UIRoot": the canvas, the "root" node, one node per layer,
// the loading screen), creates windows and popups into their layers, keeps the sets of open
// windows and popups (in opening order), shows toasts, drives the loading bar and passes the
// screen metrics through.
//
// Events: OpenWindow carries std::shared_ptr<WindowBase>, OpenPopup std::shared_ptr<PopupBase>.
#include <any>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "framework/ui/g_address.h"
#include "framework/ui/popup_money_type.h"
#include "framework/ui/res_man.h"
#include "framework/ui/screen_fitter.h"
#include "framework/ui/ui_layer.h"
#include "framework/ui/window_base.h"
#include "platform/scene/graphic.h"
#include "platform/tween/tween.h"

namespace bb {

// The toast popup the manager opens for Toast (the game's PopupToast registers itself).
class ToastPopupBase : public PopupBase {
  public:
    virtual void Show(const std::string& content, float startY, std::function<void()> callback,
                      float delay) = 0;
};

// The timed money popup the manager opens for OpenPopupMoney.
class MoneyPopupBase : public PopupBase {
  public:
    virtual void InitData(const std::string& moneyNum, int type,
                          const std::vector<std::any>& paraments) = 0;
};

class UIMan : public ViewBase {
  public:
    static UIMan& Instance();
    // The manager if it was made (never creates it).
    static UIMan* Existing();

    static Node* GetRootNode(UILayer layer = UILayer::Content);

    template <class T>
    static std::shared_ptr<T> CreateUI(std::string_view address, Node* parent = nullptr) {
        return ResMan::CreateUI<T>(address, parent);
    }
    template <class T>
    std::shared_ptr<T> AddView(std::string_view address, UILayer layer = UILayer::Content) {
        return CreateUI<T>(address, GetRootNode(layer));
    }
    // Registered before it opens; then OpenWindow is sent. Null when the view cannot be made.
    template <class T>
    std::shared_ptr<T> OpenWindow(std::string_view address, UILayer layer = UILayer::Content,
                                  bool autoOpen = true) {
        auto window = AddView<T>(address, layer);
        if (!window)
            return nullptr;
        RegisterWindow(window);
        if (autoOpen)
            window->Open();
        SendEvent(Events::OpenWindow, std::static_pointer_cast<WindowBase>(window));
        return window;
    }
    // Opened, then registered; then OpenPopup is sent. Null when the view cannot be made.
    template <class T>
    std::shared_ptr<T> OpenPopup(std::string_view address, bool autoOpen = true) {
        return std::static_pointer_cast<T>(OpenPopupWith(
            address, [] { return std::make_shared<T>(); }, autoOpen));
    }
    std::shared_ptr<PopupBase> OpenPopupWith(
        std::string_view address, const std::function<std::shared_ptr<PopupBase>()>& make,
        bool autoOpen = true);

    // Unregisters (a popup from the popup set, anything else from the window set).
    void CloseWindow(const WindowBase* window);

    // Empty name: the first entry whose exact type is T. Otherwise the first entry of that
    // name, which must be a T (std::logic_error otherwise). Null when nothing matches.
    template <class T>
    std::shared_ptr<T> FindWindow(std::string_view name = "") const {
        return FindIn<T>(_windows, name);
    }
    template <class T>
    std::shared_ptr<T> FindPopup(std::string_view name = "") const {
        return FindIn<T>(_popups, name);
    }
    void CloseAllWindows();
    void CloseAllPopups();
    bool IsPopupShowing() const { return !_popups.empty(); }
    const std::vector<std::shared_ptr<WindowBase>>& Windows() const { return _windows; }
    const std::vector<std::shared_ptr<PopupBase>>& Popups() const { return _popups; }

    // Empty msg: calls `callback` at once, returns null. Otherwise a fresh toast popup shows it,
    // replacing any toast still on screen (closed at once, without its close sound).
    std::shared_ptr<ToastPopupBase> Toast(const std::string& msg, float startY = 0, float delay = 0,
                                          std::function<void()> callback = {});
    std::shared_ptr<MoneyPopupBase> OpenPopupMoney(double number, int type = 0,
                                                   const std::vector<std::any>& extra = {});
    std::shared_ptr<MoneyPopupBase> OpenPopupMoney(const std::string& number, int type = 0,
                                                   const std::vector<std::any>& extra = {});
    // The amount with the pattern "0.00".
    std::shared_ptr<MoneyPopupBase> OpenPopupMoney(double number, PopupMoneyType type,
                                                   const std::vector<std::any>& extra = {}) {
        return OpenPopupMoney(number, static_cast<int>(type), extra);
    }
    std::shared_ptr<PopupBase> OpenPopupHuanChongFail();

    using PopupFactory = std::function<std::shared_ptr<PopupBase>()>;
    // The element types the manager opens on behalf of the game: G::Address::PopupToast (a
    // ToastPopupBase), G::Address::PopupMoney (a MoneyPopupBase), and any other address.
    void RegisterPopupFactory(const std::string& address, PopupFactory factory);

    // ---- loading screen
    void ShowLoadNode();
    void HideLoadNode();
    // Clamped to 0..1; at once, or moved there over 0.3 s (linear).
    void SetLoadingProgress(float progress, bool immediately = false);
    float LoadingProgress() const;
    static constexpr float kLoadingMoveSeconds = 0.3f;

    // ---- screen
    Node* UICamera() const { return uiCamera.Get(); }
    Node* UICanvas() const { return GetNode(); }
    ScreenFitter& Fitter() { return _screenFitter; }
    Vec2 ScreenSize() const;
    Vec2 FitScreenSize() const;
    float UIScale() const { return _screenFitter.UIScale(); }
    bool IsPad() const { return _screenFitter.IsPad(); }
    bool IsLongScreen() const { return _screenFitter.IsLongScreen(); }
    float ScreenRatio() const { return _screenFitter.ScreenRatio(); }
    Vec2 Size() const;

    std::function<void()> RewardCallback;
    void DisplayLoading(bool active = true) {}
    void DisplayBuyLoading(bool enabled = true) {}
    void ShowDialogSmall(const std::string&, const std::string&, const std::string&,
                         std::function<void()>) {}
    void AddEvents() {}

    void OnCreateOver() override;
    void Init() override;

    NodeRef uiCamera, root, content, popup, toast, top, tutorial, loading;
    ComponentRef<Image> loadingBar;

  private:
    void RegisterWindow(const std::shared_ptr<WindowBase>& window) { _windows.push_back(window); }
    template <class T, class List>
    static std::shared_ptr<T> FindIn(const List& list, std::string_view name) {
        for (const auto& entry : list) {
            if (name.empty()) {
                if (typeid(*entry) == typeid(T))
                    return std::static_pointer_cast<T>(entry);
                continue;
            }
            if (entry->Name() != name)
                continue;
            auto typed = std::dynamic_pointer_cast<T>(entry);
            if (!typed)
                throw std::logic_error("UIMan: '" + std::string(name) + "' is another type");
            return typed;
        }
        return nullptr;
    }

    std::vector<std::shared_ptr<PopupBase>> _popups;
    std::vector<std::shared_ptr<WindowBase>> _windows;
    std::unordered_map<std::string, PopupFactory> _factories;
    ScreenFitter _screenFitter;
    TweenHandle _loadingTween;
    // Loading-screen images whose art was let go, with the sprite to find again.
    std::vector<std::pair<ComponentRef<Image>, std::string>> _droppedLoadingArt;
};

}  // namespace bb
