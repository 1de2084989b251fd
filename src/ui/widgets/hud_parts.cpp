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
    if (!instance) {
        log::Error("<color=red>--- HUD part {} missing under {}</color>", address, host->Name());
        return nullptr;
    }
    return instance.get();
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
