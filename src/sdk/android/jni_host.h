#pragma once
// The Java VM the Android backends talk to. On a device the VM hands itself over in
// JNI_OnLoad; on the desktop the embedded VM does. Every JNI failure ends here as a cleared
// exception and one log line, never as a pending exception: the next JNI call with one pending
// would abort the process.
#include <jni.h>

#include <string>
#include <string_view>

namespace bb::jni {

// The class whose native method carries the SDK's callback messages to the game:
//   static native void send(String receiver, String method, String message)
inline constexpr const char* kMessengerClass = "com.ballbloom.bridge.GameMessenger";

// Installs the VM (none removes it). The calling thread must be attached already.
void SetVm(JavaVM* vm);
JavaVM* Vm();

// The env of the calling thread, or none without a VM. A native thread that is not attached
// yet is attached as a daemon (it never holds the VM open) and detached when it ends.
JNIEnv* Env();

// Class lookups go through `loader` (a java.lang.ClassLoader) when one is set: on Android the
// app's own loader, so that threads attached from native code find the app's classes.
void SetClassLoader(JNIEnv* env, jobject loader);

// A global reference to the class of that dotted name, or none. The lookup error is cleared
// without a line: callers write their own.
jclass FindClass(JNIEnv* env, std::string_view dottedName);

// Clears a pending exception and logs it as thrown by `member`. True when one was pending.
bool ClearException(JNIEnv* env, std::string_view member);

// Text of a Java string (none for a null reference), converted to standard UTF-8.
std::string ToText(JNIEnv* env, jstring text);
// A new local Java string, or none (the error cleared and logged against `member`).
jstring NewText(JNIEnv* env, std::string_view utf8, std::string_view member);

// Binds the messenger's native method. False (one log line) when its class is missing.
bool RegisterMessenger(JNIEnv* env);

// Closes the messenger for the rest of the run: later messages from Java are dropped before
// they touch the game, and the call waits up to `waitMs` for the ones already inside it.
// True when none was left inside. The game calls it before it tears itself down, so a Java
// thread still sending cannot reach freed receivers.
bool CloseMessenger(int waitMs);

// Native threads Env() has attached and that have not detached yet (their end detaches them).
int AttachedNativeThreads();

// Releases a local reference when it goes out of scope: the game's main thread may never
// return to Java, so leaked local references would pile up for the whole run.
class LocalRef {
  public:
    LocalRef(JNIEnv* env, jobject ref) : _env(env), _ref(ref) {}
    ~LocalRef() {
        if (_ref != nullptr)
            _env->DeleteLocalRef(_ref);
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    jobject get() const { return _ref; }

  private:
    JNIEnv* _env;
    jobject _ref;
};

}  // namespace bb::jni
