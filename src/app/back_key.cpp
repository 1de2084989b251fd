#include "app/back_key.h"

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
    if (!ui->IsPopupShowing()) {
        // A stray press must not end the game: ask first. Without the question's view the
        // key quits as it always did.
        return OpenPopupQuitConfirm([] { InputRouter::Instance().RequestQuit(); }) != nullptr;
    }
    const auto& top = ui->Popups().back();
    Node* root = top ? top->GetNode() : nullptr;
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
