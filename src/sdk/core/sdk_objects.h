#pragma once
// The bridge's two persistent scene objects: the host "TamselSDK", which relays the app's
// frame tick, pause and quit, and the receiver "QvSdkCallback", the single entry of the native
// SDK's callback messages. Both are root nodes that nothing in the game destroys.
#include <functional>
#include <memory>
#include <string>

#include "platform/scene/behaviour.h"

namespace bb {

class SDKObject : public Behaviour {
  public:
    static constexpr const char* K_OBJECT_NAME = "TamselSDK";

    std::function<void()> OnAwake;  // when the object is created (set before, or never runs)
    std::function<void()> OnUpdate;
    std::function<void(bool)> OnPause;  // true paused; a focus loss counts as a pause
    std::function<void()> OnQuit;

    // A new persistent root node named "TamselSDK" carrying an SDKObject.
    static SDKObject* Create();

    SDKObject() = default;
    const char* TypeName() const override { return "SDKObject"; }
    std::shared_ptr<Component> Clone() const override;

  protected:
    void OnCreate() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;
};

class QvSDKObject : public Behaviour {
  public:
    static constexpr const char* CALLBACK_OBJECT_NAME = "QvSdkCallback";

    std::function<void(const std::string&)> OnSDKCallback;

    // A new persistent root node named "QvSdkCallback" carrying a QvSDKObject, registered as
    // the receiver of that name.
    static QvSDKObject* Create();

    // The entry of native messages: hands the text to OnSDKCallback when set.
    void callback(const std::string& jsonData);

    QvSDKObject() = default;
    const char* TypeName() const override { return "QvSDKObject"; }
    std::shared_ptr<Component> Clone() const override;

  protected:
    void OnDestroy() override;

  private:
    int _registration = 0;
};

}  // namespace bb
