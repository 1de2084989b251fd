#include "ui/widgets/ui_bullet_pop_screen.h"

namespace bb {

void UIBulletPopScreen::OnCreateOver() {
    ViewBase::OnCreateOver();
    _root = FindUI<Node*>("root");
    _txtInfo = FindUI<Text*>("txt_info");
}

void UIBulletPopScreen::Show() {
    _onShowing = true;
}

void UIBulletPopScreen::Hide() {
    _onShowing = false;
}

}  // namespace bb
