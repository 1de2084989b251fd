#pragma once
// Makes elements from addresses asynchronously, and pools view parts made from one template.
#include <functional>
#include <memory>
#include <string>

#include "framework/core/component_factory.h"
#include "framework/ui/gres.h"
#include "framework/ui/ui_binder.h"
#include "platform/assets/asset_store.h"
#include "platform/scene/node.h"

namespace bb {

class UIElementFactory : public ComponentFactoryBase<UIBinder> {
  public:
    // Instantiates `address` under `parent` through the store; on success names the instance
    // after the address from its last "/" on, slash included ("/popup_toast"), binds a new T
    // and hands it to `callback`; on failure hands it null.
    template <class T>
    static void Load(const std::string& address, std::function<void(std::shared_ptr<T>)> callback,
                     Node* parent = nullptr) {
        const std::string instanceName =
            address.substr(address.rfind('/') == std::string::npos ? 0 : address.rfind('/'));
        GRes::CloneAsync(address, parent, [callback, instanceName](const AssetLoadHandle& load) {
            if (!load->Succeeded() || !load->node) {
                if (callback)
                    callback(nullptr);
                return;
            }
            load->node->SetName(instanceName);
            auto element = std::make_shared<T>();
            element->BindView(load->node.get());
            if (callback)
                callback(element);
        });
    }
    // The store's instantiation handle, nothing else.
    static AssetLoadHandle LoadAsync(const std::string& address, Node* parent = nullptr) {
        return GRes::CloneAsync(address, parent);
    }

    // Accepted only when the template's root carries a UIBinder.
    void SetTemplate(std::shared_ptr<Node> templ);
    const std::shared_ptr<Node>& Template() const { return _template; }
    // Stops the part's routines and deactivates it (the part goes back into a pool).
    void Reset(Ref target) override;

  protected:
    // An instance of the template (a new scene root) and its UIBinder. Without a template:
    // std::logic_error telling the caller to set one first.
    UIBinder* Create() override;

  private:
    std::shared_ptr<Node> _template;
};

}  // namespace bb
