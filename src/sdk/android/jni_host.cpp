/*
 * Joins native code to the Java VM and keeps the shared state in one Host. SetVm comes first,
 * since Env gives null until a VM is set; Env then supplies the JNIEnv for the current thread and
 * attaches the thread if needed. SetClassLoader decides how FindClass looks classes up, and
 * RegisterMessenger uses FindClass to bind the Java method through which messages arrive. Those
 * messages pass through MessengerSend to CallbackReceivers until CloseMessenger shuts the way.
 */
#include "sdk/android/jni_host.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/log/log.h"
#include "sdk/android/jni_text.h"
#include "sdk/bridge/native_contract.h"
#include "sdk/bridge/receivers.h"

namespace bb::jni {
namespace {

struct Host {
    std::atomic<JavaVM*> vm{nullptr};  // read on every call: no lock
    std::mutex mutex;                  // guards the loader
    jobject loader = nullptr;          // global reference
    // Set before loader, so a loader that is not null always has its method ID.
    jmethodID loadClass = nullptr;
    std::atomic<bool> messengerClosed{false};
    std::atomic<int> sending{0};   // Java threads inside MessengerSend now
    std::atomic<int> attached{0};  // native threads attached by Env() and not yet detached
};

Host& GetHost() {
    static Host* host = new Host();  // outlives every thread that might still ask
    return *host;
}

// Detaches, at its end, a native thread that Env() attached.
struct AttachedThread {
    // Stays null on threads that Java created or that were attached elsewhere, so the destructor
    // leaves those alone.
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm != nullptr && vm->DetachCurrentThread() == JNI_OK)
            GetHost().attached.fetch_sub(1);
    }
};

// Counts a Java thread inside MessengerSend; `open` is false once the messenger is closed.
// Counting before looking at the flag means CloseMessenger's wait sees every sender that got
// past it.
class Sending {
  public:
    Sending() : _host(GetHost()) {
        // The sender raises the count and then reads the flag; CloseMessenger sets the flag and
        // then reads the count. With the default sequentially consistent order at least one of
        // them sees the other. Weaker orders could let both miss.
        _host.sending.fetch_add(1);
        open = !_host.messengerClosed.load();
    }
    ~Sending() { _host.sending.fetch_sub(1); }
    Sending(const Sending&) = delete;
    Sending& operator=(const Sending&) = delete;
    bool open = false;

  private:
    Host& _host;
};
// Its destructor runs when the thread ends, which matters because an attached native thread must
// detach before it exits.
thread_local AttachedThread attachedThread;

// JNI's own FindClass wants slashes: "java.lang.String" becomes "java/lang/String".
std::string Slashed(std::string_view dotted) {
    std::string name(dotted);
    for (char& c : name) {
        if (c == '.')
            c = '/';
    }
    return name;
}

// Throwable.toString() of `error`, which is no longer pending.
std::string Describe(JNIEnv* env, jthrowable error) {
    LocalRef type(env, env->GetObjectClass(error));
    jmethodID toString =
        env->GetMethodID(static_cast<jclass>(type.get()), "toString", "()Ljava/lang/String;");
    // A failed lookup leaves a new exception pending, which has to be cleared before further JNI
    // calls.
    if (toString == nullptr) {
        env->ExceptionClear();
        return "an exception";
    }
    LocalRef text(env, env->CallObjectMethod(error, toString));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return "an exception (its description failed too)";
    }
    return ToText(env, static_cast<jstring>(text.get()));
}

// com.ballbloom.bridge.GameMessenger.send: the SDK's way of reaching a receiver object. It
// may run on any Java thread; the text is queued and reaches the receiver on the main thread
// in the next update phase, as an engine's message delivery would.
void JNICALL MessengerSend(JNIEnv* env, jclass, jstring receiver, jstring method, jstring message) {
    const Sending sending;
    if (!sending.open)
        return;  // the game is shutting down: nothing of it may be touched any more
    const std::string to = ToText(env, receiver);
    const std::string via = ToText(env, method);
    if (via != native_contract::kCallbackMethod) {
        log::Warning("--- Android: message to {}.{} dropped (only \"{}\" receives)", to, via,
                     native_contract::kCallbackMethod);
        return;
    }
    // ToText would turn null into "", so null has to be caught here. A Java string that is empty
    // but not null still goes through.
    if (message == nullptr) {
        log::Warning("--- Android: empty message to {} dropped", to);
        return;
    }
    CallbackReceivers::Post(to, ToText(env, message));
}

}  // namespace

void SetVm(JavaVM* vm) {
    GetHost().vm = vm;
}

JavaVM* Vm() {
    // Acquire pairs with the store in SetVm: a thread that sees the pointer also sees what was
    // written before it was set.
    return GetHost().vm.load(std::memory_order_acquire);
}

JNIEnv* Env() {
    JavaVM* vm = Vm();
    if (vm == nullptr)
        return nullptr;
    void* env = nullptr;
    const jint got = vm->GetEnv(&env, JNI_VERSION_1_6);
    // The usual case: a Java thread, or a native one attached by an earlier call, so each thread
    // is attached and counted once.
    if (got == JNI_OK)
        return static_cast<JNIEnv*>(env);
    if (got != JNI_EDETACHED) {
        log::Warning("--- Android: no JNI environment (error {})", got);
        return nullptr;
    }
    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("ballbloom-native"), nullptr};
#ifdef __ANDROID__
    // Android's jni.h declares this parameter as JNIEnv**, the JDK's as void**.
    JNIEnv** target = reinterpret_cast<JNIEnv**>(&env);
#else
    void** target = &env;
#endif
    // A daemon thread does not hold up the VM's shutdown while it is still attached.
    if (vm->AttachCurrentThreadAsDaemon(target, &args) != JNI_OK) {
        log::Warning("--- Android: this thread could not be attached to the VM");
        return nullptr;
    }
    // Recorded only after success, so that the thread's end undoes exactly the attachment made
    // here.
    attachedThread.vm = vm;
    GetHost().attached.fetch_add(1);
    return static_cast<JNIEnv*>(env);
}

void SetClassLoader(JNIEnv* env, jobject loader) {
    Host& h = GetHost();
    std::lock_guard lock(h.mutex);
    // The old loader is dropped first. If a later step fails, or the new loader is null, FindClass
    // falls back to JNI's own lookup.
    if (h.loader != nullptr) {
        env->DeleteGlobalRef(h.loader);
        h.loader = nullptr;
        h.loadClass = nullptr;
    }
    if (loader == nullptr)
        return;
    LocalRef type(env, env->FindClass("java/lang/ClassLoader"));
    if (type.get() == nullptr) {
        ClearException(env, "java.lang.ClassLoader");
        return;
    }
    h.loadClass = env->GetMethodID(static_cast<jclass>(type.get()), "loadClass",
                                   "(Ljava/lang/String;)Ljava/lang/Class;");
    if (h.loadClass == nullptr) {
        ClearException(env, "java.lang.ClassLoader.loadClass");
        return;
    }
    // The reference passed in may be local to this call and thread; a global one can be used later
    // from any thread.
    h.loader = env->NewGlobalRef(loader);
}

// Gives a global reference that the caller has to delete, or null. The stored loader matters on
// attached native threads, where JNI's own FindClass does not see the app's classes.
jclass FindClass(JNIEnv* env, std::string_view dottedName) {
    jobject loader = nullptr;
    jmethodID loadClass = nullptr;
    {
        Host& h = GetHost();
        std::lock_guard lock(h.mutex);
        loader = h.loader;
        loadClass = h.loadClass;
    }
    jobject found = nullptr;
    if (loader != nullptr) {
        // loadClass takes the dotted name as it is; only the other branch needs slashes.
        LocalRef name(env, NewText(env, dottedName, "java.lang.ClassLoader.loadClass"));
        if (name.get() == nullptr)
            return nullptr;
        found = env->CallObjectMethod(loader, loadClass, name.get());
    } else {
        found = env->FindClass(Slashed(dottedName).c_str());
    }
    if (env->ExceptionCheck()) {
        // Cleared without a log line, so reporting a missing class is left to the caller, as
        // RegisterMessenger does.
        env->ExceptionClear();  // ClassNotFoundException or NoClassDefFoundError
        if (found != nullptr)
            env->DeleteLocalRef(found);
        return nullptr;
    }
    if (found == nullptr)
        return nullptr;
    auto global = static_cast<jclass>(env->NewGlobalRef(found));
    // On an attached native thread no return to Java frees local references, so this one is
    // released by hand.
    env->DeleteLocalRef(found);
    return global;
}

bool ClearException(JNIEnv* env, std::string_view member) {
    if (!env->ExceptionCheck())
        return false;
    auto error = env->ExceptionOccurred();
    // Has to come before Describe, which calls Java methods; that is not allowed while an
    // exception is pending.
    env->ExceptionClear();
    const std::string what = error != nullptr ? Describe(env, error) : "an exception";
    if (error != nullptr)
        env->DeleteLocalRef(error);
    log::Warning("--- Android: {} threw {}", member, what);
    return true;
}

std::string ToText(JNIEnv* env, jstring text) {
    if (text == nullptr)
        return {};
    // The length counts bytes of modified UTF-8, where a character such as U+1F600 takes six bytes
    // instead of the four of standard UTF-8; hence the conversion below.
    const jsize length = env->GetStringUTFLength(text);
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (chars == nullptr) {
        ClearException(env, "GetStringUTFChars");
        return {};
    }
    std::string out = FromModifiedUtf8(std::string_view(chars, static_cast<std::size_t>(length)));
    // The characters belong to the VM, so they are released only after the converted copy exists.
    env->ReleaseStringUTFChars(text, chars);
    return out;
}

jstring NewText(JNIEnv* env, std::string_view utf8, std::string_view member) {
    const std::string modified = ToModifiedUtf8(utf8);
    // NewStringUTF reads modified UTF-8 up to the first zero byte. The result is a local
    // reference, or null once the failure has been logged.
    jstring text = env->NewStringUTF(modified.c_str());
    if (text == nullptr)
        ClearException(env, member);
    return text;
}

bool RegisterMessenger(JNIEnv* env) {
    jclass messenger = FindClass(env, kMessengerClass);
    if (messenger == nullptr) {
        log::Warning("--- Android: {} is missing; SDK callbacks cannot reach the game",
                     kMessengerClass);
        return false;
    }
    // Name and signature have to match the static native method declared in Java: three strings
    // and no result.
    JNINativeMethod methods[] = {
        {const_cast<char*>("send"),
         const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&MessengerSend)},
    };
    const bool ok = env->RegisterNatives(messenger, methods, 1) == JNI_OK;
    if (!ok)
        ClearException(env, std::string(kMessengerClass) + ".send");
    // The registration belongs to the class itself, so this reference is no longer needed.
    env->DeleteGlobalRef(messenger);
    return ok;
}

bool CloseMessenger(int waitMs) {
    Host& h = GetHost();
    // Closed before the wait, so new senders turn back at once and the count can fall to zero.
    // Nothing here opens the messenger again.
    h.messengerClosed = true;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (h.sending.load() > 0) {
        // On timeout a sender is still inside, and the caller learns it from false. With waitMs 0
        // a running sender gives false at the first check.
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

int AttachedNativeThreads() {
    return GetHost().attached.load();
}

}  // namespace bb::jni
