/*
 * Supplies view parts to a pool: Create clones the template given to SetTemplate and returns the
 * clone's UIBinder, and Reset quiets a part for reuse.
 */
#include "framework/ui/ui_element_factory.h"

#include <stdexcept>

namespace bb {

void UIElementFactory::SetTemplate(std::shared_ptr<Node> templ) {
    // A null or binderless template is ignored and the earlier one stays.
    if (templ && templ->GetComponent<UIBinder>())
        _template = std::move(templ);
}

UIBinder* UIElementFactory::Create() {
    if (!_template) {
        throw std::logic_error("UIElementFactory: no template; call SetTemplate before Create");
    }
    auto instance = Instantiate(*_template, nullptr);
    return instance ? instance->GetComponent<UIBinder>() : nullptr;
}

void UIElementFactory::Reset(Ref target) {
    UIBinder* binder = target.Get();
    if (!binder)
        return;
    binder->StopAllRoutines();
    binder->GetNode()->SetActive(false);
}

}  // namespace bb
