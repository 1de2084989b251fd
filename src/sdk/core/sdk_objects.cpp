/*
 * Turns scene lifecycle calls on two components into optional handlers, so the bridge can react to
 * them without being a component itself. One relays creation, frames, pause, focus and quit; the
 * other registers under a fixed name and relays native text messages until it is destroyed.
 */
#include "sdk/core/sdk_objects.h"

#include "platform/scene/node.h"
#include "sdk/bridge/receivers.h"

namespace bb {

SDKObject* SDKObject::Create() {
    std::shared_ptr<Node> node = Node::Create(K_OBJECT_NAME);
    return node->AddComponent<SDKObject>();
}

std::shared_ptr<Component> SDKObject::Clone() const {
    // Handlers are runtime state and are not copied.
    return std::make_shared<SDKObject>();
}

void SDKObject::OnCreate() {
    if (OnAwake)
        OnAwake();
}

void SDKObject::Update() {
    if (OnUpdate)
        OnUpdate();
}

void SDKObject::OnApplicationPause(bool paused) {
    if (OnPause)
        OnPause(paused);
}

void SDKObject::OnApplicationFocus(bool focused) {
    // Focus is inverted into pause, so losing focus sends true. An app switch that raises both
    // events calls the handler twice, so it must accept repeats.
    if (OnPause)
        OnPause(!focused);
}

void SDKObject::OnApplicationQuit() {
    if (OnQuit)
        OnQuit();
}

QvSDKObject* QvSDKObject::Create() {
    static_assert(std::string_view(CALLBACK_OBJECT_NAME) == std::string_view(kSdkCallbackReceiver));
    std::shared_ptr<Node> node = Node::Create(CALLBACK_OBJECT_NAME);
    QvSDKObject* receiver = node->AddComponent<QvSDKObject>();
    std::weak_ptr<QvSDKObject> weak = WeakOf(receiver);
    receiver->_registration =
        CallbackReceivers::Register(CALLBACK_OBJECT_NAME, [weak](const std::string& text) {
            // The registered closure must not keep the component alive, and a locked component may
            // already be marked destroyed, so both are checked.
            if (auto r = weak.lock(); r && !r->IsDestroyed())
                r->callback(text);
        });
    return receiver;
}

void QvSDKObject::callback(const std::string& jsonData) {
    if (OnSDKCallback)
        OnSDKCallback(jsonData);
}

std::shared_ptr<Component> QvSDKObject::Clone() const {
    return std::make_shared<QvSDKObject>();
}

void QvSDKObject::OnDestroy() {
    CallbackReceivers::Unregister(CALLBACK_OBJECT_NAME, _registration);
}

}  // namespace bb
