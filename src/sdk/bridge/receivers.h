#pragma once
// Named, persistent receivers of text messages: the stand-in for delivering a message to a
// named scene object. The native layer (or the stub) sends a text to a name; the receiver runs
// on the main thread. A send from the main thread is delivered at once; a send from any other
// thread is queued and delivered in the frame loop's update phase, in sending order.
#include <functional>
#include <string>

namespace bb {

// The receiver of the native SDK's callback messages.
inline constexpr const char* kSdkCallbackReceiver = "QvSdkCallback";

class CallbackReceivers {
  public:
    using Receiver = std::function<void(const std::string& text)>;

    // Registers (or replaces) the receiver of `name`; returns its registration id (never 0).
    // The first registration also marks the calling thread as the main thread and hooks
    // queued delivery into the frame loop.
    static int Register(const std::string& name, Receiver receiver);
    static void Unregister(const std::string& name);
    // Unregisters only while `registration` is still the receiver of `name`, so a replaced
    // receiver cannot remove its successor.
    static void Unregister(const std::string& name, int registration);
    static bool Exists(const std::string& name);

    // Sends `text` to `name`. On the main thread: delivered now; false (text dropped) when no
    // such receiver. From another thread: queued, true; dropped at delivery if the receiver is
    // gone by then.
    static bool Send(const std::string& name, std::string text);
    // Queues `text` for `name` from any thread, also the main one: it reaches the receiver in
    // the next update phase, never inside the caller (a native call that answers at once
    // must not re-enter the game in the middle of that call).
    static void Post(const std::string& name, std::string text);

    // Delivers the queued texts; the frame loop calls this each update phase. Main thread only.
    static void DeliverQueued();

    static bool OnMainThread();
    // Forgets every receiver and queued text (tests).
    static void Clear();
};

}  // namespace bb
