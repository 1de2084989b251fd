#pragma once
// The three one-off popups the level lifecycle opens: the money guide at the first start, the
// first completed flower and the first withdrawal that became claimable. Each is created fresh
// when opened and destroyed after its close transition.
//
//   PopupGuideMoney          btn_play: OnPopupClose, then close (the only way out).
//   PopupFirstFlower         btn_get: the SDK's withdraw page, then close; btn_close: close.
//                            OnPopupClose runs once the close has finished, whichever button.
//   PopupFirstWithdrawClaim  btn_go: the SDK's withdraw page, then close (the only way out).
// The guide and the claim ask the SDK for their voice prompt (1 and 2) when they open, while
// the SDK's withdraw tip switch is on. A button pressed while its popup is already closing
// does nothing.
#include <functional>
#include <memory>

#include "framework/core/component_ref.h"
#include "framework/ui/window_base.h"
#include "platform/scene/button.h"
#include "platform/scene/text.h"

namespace bb {

// What the three share: a button press starts the close once; later presses do nothing.
class OneOffPopup : public PopupBase {
  public:
    bool IsClosing() const { return _closing; }

  protected:
    // False when the popup is already closing; otherwise marks it closing and plays the button
    // sound, and the caller goes on to close it.
    bool BeginClosing();

  private:
    bool _closing = false;
};

class PopupGuideMoney : public OneOffPopup {
  public:
    static constexpr int VOICE = 1;
    std::function<void()> OnPopupClose;  // set by the opener

    void OnCreateOver() override;
    void Init() override;
    void OnOpen() override;
    // btn_play.
    void OnPlay();

    ComponentRef<Button> btnPlay;
};

class PopupFirstFlower : public OneOffPopup {
  public:
    std::function<void()> OnPopupClose;  // set by the opener; runs after the close

    void OnCreateOver() override;
    void Init() override;
    void OnFinishClose() override;
    // btn_get and btn_close.
    void OnGet();
    void OnCloseButton();

    ComponentRef<Button> btnGet;
    ComponentRef<Button> btnClose;

  private:
    bool _notified = false;
};

class PopupFirstWithdrawClaim : public OneOffPopup {
  public:
    static constexpr int VOICE = 2;
    // The offer text: the SDK's first withdrawal amount in red packet red.
    static std::string InfoText(const std::string& price);

    void OnCreateOver() override;
    void Init() override;
    void OnOpen() override;
    // btn_go.
    void OpenWithdrawPage();

    NodeRef root;
    ComponentRef<Text> txtInfo;
    ComponentRef<Button> btnGo;
};

// Registers the three popups by their addresses with the popup registry (and so with the UI
// manager); idempotent.
void InstallOneOffPopups();

// Open the popups on the popup layer; null when the view part cannot be made.
std::shared_ptr<PopupGuideMoney> OpenPopupGuideMoney(std::function<void()> onPopupClose);
std::shared_ptr<PopupFirstFlower> OpenPopupFirstFlower(std::function<void()> onPopupClose);
std::shared_ptr<PopupFirstWithdrawClaim> OpenPopupFirstWithdrawClaim();

}  // namespace bb
