#pragma once
// The question before the game quits on the back key: "退出游戏？" with 继续游戏 (btn_close,
// which the back key also presses) and 退出 (btn_quit). 退出 closes the popup at once and calls
// OnQuit, whose owner saves and ends the game.
#include <functional>
#include <memory>
#include <string>

#include "framework/core/component_ref.h"
#include "framework/ui/window_base.h"
#include "platform/scene/button.h"

namespace bb {

class PopupQuitConfirm : public PopupBase {
  public:
    static constexpr const char* ADDRESS = "ui/popup_quit_confirm/popup_quit_confirm";

    std::function<void()> OnQuit;  // set by the opener

    void OnCreateOver() override;
    void Init() override;
    // btn_close: back to the game.
    void OnContinue();
    // btn_quit.
    void OnQuitButton();

    ComponentRef<Button> btnClose;
    ComponentRef<Button> btnQuit;

  private:
    bool _answered = false;  // a second press while closing does nothing
};

// Opens the question on the popup layer; null when the view part cannot be made.
std::shared_ptr<PopupQuitConfirm> OpenPopupQuitConfirm(std::function<void()> onQuit);
// The same card asking another question before a step that cannot be undone: `question` as its
// title, `stay` on btn_close (which the back key presses), `act` on btn_quit, which calls `onAct`.
std::shared_ptr<PopupQuitConfirm> OpenPopupConfirm(const std::string& question,
                                                   const std::string& stay, const std::string& act,
                                                   std::function<void()> onAct);

}  // namespace bb
