#pragma once
// Windows and popups: open and close sequences. A window closes with a 0.5 s fade of its group
// alpha (at once without one); a popup opens and closes through its animator ("Open"/"Close"
// triggers, "open_end"/"close_end" events). Every close ends in OnFinishClose: unregistered
// from UIMan, FinishCloseHandle, Dispose, the part destroyed.
#include <functional>

#include "framework/ui/view_base.h"

namespace bb {

class WindowBase : public ViewBase {
  public:
    std::function<void()> BeforeOpenHandle;
    std::function<void()> FinishOpenHandle;
    std::function<void()> BeforeCloseHandle;
    std::function<void()> FinishCloseHandle;

    // OnBeforeOpen, then OnOpen.
    void Open();
    // OnBeforeClose, BeforeCloseHandle, then OnClose.
    void Close();

    virtual void OnBeforeOpen();
    virtual void OnOpen();
    virtual void OnFinishOpen();
    virtual void OnBeforeClose() {}
    virtual void OnClose();
    virtual void OnFinishClose();
    void OnAnimEvent(const std::string& eventName) override {}

    static constexpr float kCloseFadeSeconds = 0.5f;

  protected:
    void PlayCloseSound();

  private:
    bool _finished = false;  // OnFinishClose ran: a second one does nothing
};

class PopupBase : public WindowBase {
  public:
    float popupTime = 0.5f;  // nothing reads it

    void OnOpen() override;
    void OnClose() override;
    void OnAnimEvent(const std::string& eventName) override;
    // Finishes at once, without the close animation; plays the close sound when asked.
    virtual void CloseDirectly(bool playCloseSound = false);
    // The back key while this popup is on top; false leaves it to the popup's close button.
    virtual bool HandleBackKey() { return false; }
};

}  // namespace bb
