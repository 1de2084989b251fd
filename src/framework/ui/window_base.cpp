/*
 * Runs windows and popups through opening and closing. Open and Close call the hooks, then OnOpen
 * or OnClose either finishes at once or starts a fade or animation whose end calls the finishing
 * step. Input-disable references taken at the start of such a wait are given back at its end, so
 * each AddDisableRef needs its matching SubDisableRef.
 */
#include "framework/ui/window_base.h"

#include "framework/ui/ui_man.h"
#include "platform/tween/tween.h"

namespace bb {

void WindowBase::Open() {
    OnBeforeOpen();
    OnOpen();
}

void WindowBase::OnBeforeOpen() {
    if (BeforeOpenHandle)
        BeforeOpenHandle();
}

void WindowBase::OnOpen() {
    OnFinishOpen();
}

void WindowBase::OnFinishOpen() {
    if (FinishOpenHandle)
        FinishOpenHandle();
}

void WindowBase::Close() {
    OnBeforeClose();
    if (BeforeCloseHandle)
        BeforeCloseHandle();
    OnClose();
}

void WindowBase::PlayCloseSound() {
    SoundMan::Instance().Play(SFXPath::GetPath("ui_window_close"));
}

void WindowBase::OnClose() {
    PlayCloseSound();
    CanvasGroup* group = GroupAlpha();
    if (!group) {
        OnFinishClose();
        return;
    }
    AddDisableRef();
    // The window may go away during the fade, so the completion holds it weakly and does nothing
    // once it is gone; `ref` guards the group likewise.
    std::weak_ptr<UIElementBase> self = weak_from_this();
    ComponentRef<CanvasGroup> ref(group);
    To<float>([ref] { return ref ? ref->Alpha() : 0.0f; },
              [ref](float a) {
                  if (ref)
                      ref->SetAlpha(a);
              },
              0.0f, kCloseFadeSeconds)
        .SetTarget(group)
        .OnComplete([self] {
            auto window = std::static_pointer_cast<WindowBase>(self.lock());
            if (!window)
                return;
            window->SubDisableRef();
            window->OnFinishClose();
        });
}

void WindowBase::OnFinishClose() {
    // Set before any callback runs, so a nested or later call stops here, for example "close_end"
    // arriving after CloseDirectly.
    if (_finished)
        return;
    _finished = true;
    // Keeps this element alive through the steps below: unregistering drops UIMan's hold.
    auto keep = shared_from_this();
    UIMan::Instance().CloseWindow(this);
    if (FinishCloseHandle)
        FinishCloseHandle();
    Dispose();
    if (Node* node = GetNode())
        bb::Destroy(node);
}

void PopupBase::OnOpen() {
    Animator* animator = StateMachine();
    if (!animator) {
        WindowBase::OnOpen();
        return;
    }
    // Given back when "open_end" arrives; the popup counts as open only then.
    AddDisableRef();
    animator->SetTrigger("Open");
}

void PopupBase::OnClose() {
    Animator* animator = StateMachine();
    if (!animator) {
        WindowBase::OnClose();
        return;
    }
    PlayCloseSound();
    AddDisableRef();
    animator->SetTrigger("Close");
}

void PopupBase::OnAnimEvent(const std::string& eventName) {
    if (eventName == "open_end") {
        SubDisableRef();
        OnFinishOpen();
    } else if (eventName == "close_end") {
        // Released before finishing, because OnFinishClose disposes of the popup and destroys its
        // node.
        SubDisableRef();
        OnFinishClose();
    }
}

// Bypasses Close, so neither OnBeforeClose nor BeforeCloseHandle runs, and no disable reference is
// taken.
void PopupBase::CloseDirectly(bool playCloseSound) {
    if (playCloseSound)
        PlayCloseSound();
    OnFinishClose();
}

}  // namespace bb
