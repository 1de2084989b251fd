/*
 * Keeps a table of named receivers and a queue of texts behind one mutex, and routes each text by
 * the calling thread. Send on the main thread goes straight to Deliver, while other threads go
 * through Post, whose queue DeliverQueued empties from a frame loop hook. Both paths meet in
 * Deliver, which looks the name up at that moment. Receivers run with the mutex released, so they
 * may call back into this class.
 */
#include "sdk/bridge/receivers.h"

#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/log/log.h"
#include "platform/loop/frame_loop.h"

namespace bb {
namespace {

struct Queued {
    std::string name;
    std::string text;
};

// `mutex` guards every field here. It is not recursive, so code holding it must not call another
// method that locks.
struct State {
    std::mutex mutex;
    struct Entry {
        CallbackReceivers::Receiver receiver;
        int registration = 0;
    };
    std::map<std::string, Entry> receivers;
    int nextRegistration = 1;
    std::vector<Queued> queued;
    std::thread::id mainThread;
    bool mainKnown = false;
};

State& GetState() {
    static State* state = new State();  // a native SDK thread may still post while the process ends
    return *state;
}

// Queued texts are delivered in the update phase of every frame.
void EnsureUpdateHook() {
    static bool hooked = false;
    if (hooked)
        return;
    hooked = true;
    FrameLoop::Instance().AddPhaseHook(Phase::Update, [] { CallbackReceivers::DeliverQueued(); });
}

void Deliver(const std::string& name, const std::string& text) {
    CallbackReceivers::Receiver receiver;
    {
        State& s = GetState();
        std::lock_guard lock(s.mutex);
        auto it = s.receivers.find(name);
        if (it == s.receivers.end())
            return;
        receiver =
            it->second.receiver;  // a copy: the receiver may re-register or unregister itself
    }
    // An exception stops here, so one failing receiver neither unwinds into the frame loop nor
    // costs the rest of the batch its delivery.
    try {
        receiver(text);
    } catch (const std::exception& e) {
        log::Error("message to \"{}\" failed: {}", name, e.what());
    } catch (...) {
        log::Error("message to \"{}\" failed: unknown exception", name);
    }
}

}  // namespace

int CallbackReceivers::Register(const std::string& name, Receiver receiver) {
    State& s = GetState();
    int registration = 0;
    {
        std::lock_guard lock(s.mutex);
        if (!s.mainKnown) {
            s.mainThread = std::this_thread::get_id();
            s.mainKnown = true;
        }
        // Ids are not reused, even after Clear: if a name registered as 1 is replaced by 2,
        // Unregister(name, 1) finds 2 and leaves it alone.
        registration = s.nextRegistration++;
        s.receivers[name] = State::Entry{std::move(receiver), registration};
    }
    EnsureUpdateHook();
    return registration;
}

void CallbackReceivers::Unregister(const std::string& name, int registration) {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    auto it = s.receivers.find(name);
    if (it != s.receivers.end() && it->second.registration == registration)
        s.receivers.erase(it);
}

void CallbackReceivers::Unregister(const std::string& name) {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    s.receivers.erase(name);
}

bool CallbackReceivers::Exists(const std::string& name) {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    return s.receivers.count(name) != 0;
}

bool CallbackReceivers::OnMainThread() {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    // Until the first registration every thread counts as main, so a Send then finds no receiver
    // and returns false instead of queueing.
    return !s.mainKnown || s.mainThread == std::this_thread::get_id();
}

bool CallbackReceivers::Send(const std::string& name, std::string text) {
    if (!OnMainThread()) {
        Post(name, std::move(text));
        return true;
    }
    if (!Exists(name))
        return false;
    Deliver(name, text);
    return true;
}

void CallbackReceivers::Post(const std::string& name, std::string text) {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    s.queued.push_back(Queued{name, std::move(text)});
}

void CallbackReceivers::DeliverQueued() {
    std::vector<Queued> batch;
    {
        State& s = GetState();
        std::lock_guard lock(s.mutex);
        // Swapping empties the queue under a short lock. A text posted by a receiver during the
        // loop waits for the next call, so a receiver that keeps posting to itself cannot stall
        // the frame.
        batch.swap(s.queued);
    }
    for (const Queued& q : batch)
        Deliver(q.name, q.text);
}

void CallbackReceivers::Clear() {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    s.receivers.clear();
    s.queued.clear();
}

}  // namespace bb
