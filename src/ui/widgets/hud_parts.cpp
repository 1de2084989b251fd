#include "ui/widgets/hud_parts.h"

#include "framework/ui/res_man.h"
#include "framework/ui/ui_binder.h"
#include "platform/log/log.h"
#include "platform/scene/node.h"
#include "ui/widgets/ui_bullet_head.h"

namespace bb {

Node* MountHudPart(Node* host, std::string_view address) {
    if (!host)
        return nullptr;
    RegisterHudComponents();
    if (host->GetComponent<UIBinder>())
        return host;
    auto instance = ResMan::Clone(address, host);
    UIBinder* binder = instance ? instance->GetComponent<UIBinder>() : nullptr;
    if (!binder) {
        log::Error("<color=red>--- HUD part {} missing under {}</color>", address, host->Name());
        if (instance)
            Destroy(instance.get());
        return nullptr;
    }
    // The host carries a copy of the part's references (they still point into the instance),
    // so the widget binds to the host: showing or hiding the widget is showing or hiding the
    // host, as the window's layout expects.
    host->AddComponent(binder->Clone());
    Destroy(binder);
    return host;
}

void RegisterHudComponents() {
    static const bool registered = [] {
        RegisterUiComponents();
        UIBulletHead::Register();
        return true;
    }();
    (void)registered;
}

}  // namespace bb
