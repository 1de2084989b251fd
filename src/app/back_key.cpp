#include "app/back_key.h"

#include <memory>

#include "framework/ui/ui_man.h"
#include "platform/input/input_router.h"
#include "platform/log/log.h"
#include "platform/scene/button.h"
#include "platform/scene/node.h"
#include "ui/popups/popup_quit_confirm.h"

namespace bb::app {
namespace {

// The first active node named "btn_close" below `node`, depth first.
Node* FindCloseButton(Node* node) {
    for (const std::shared_ptr<Node>& owned : node->Children()) {
        Node* child = owned.get();
        if (!child->ActiveSelf())
            continue;
        if (child->Name() == "btn_close")
            return child;
        if (Node* found = FindCloseButton(child))
            return found;
    }
    return nullptr;
}

}  // namespace

bool HandleBackKey() {
    UIMan* ui = UIMan::Existing();
    if (!ui)
        return false;
    // A toast has nothing to close and is not what the player goes back from: the key goes to
    // the popup under it, or asks as with none showing.
    std::shared_ptr<PopupBase> top;
    for (auto it = ui->Popups().rbegin(); it != ui->Popups().rend() && !top; ++it) {
        if (*it != nullptr && dynamic_cast<ToastPopupBase*>(it->get()) == nullptr)
            top = *it;
    }
    if (top == nullptr) {
        // A stray press must not end the game: ask first. Without the question's view the
        // key quits as it always did.
        return OpenPopupQuitConfirm([] { InputRouter::Instance().RequestQuit(); }) != nullptr;
    }
    if (top->HandleBackKey())
        return true;
    Node* root = top->GetNode();
    Node* close = root ? FindCloseButton(root) : nullptr;
    Button* button = close ? close->GetComponent<Button>() : nullptr;
    if (button && button->IsInteractable()) {
        button->Click();
    } else {
        log::Info("back key: the popup on top has no close button, ignored");
    }
    return true;
}

void InstallBackKey() {
    InputRouter::Instance().SetBackHandler(&HandleBackKey);
}

}  // namespace bb::app
