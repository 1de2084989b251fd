// The entry a device's VM calls when the app loads the game's native library: it hands over
// the VM, the app's class loader (the game's threads attached from native code would
// otherwise only see the system classes) and binds the messenger.
#include <jni.h>

#include "sdk/android/jni_host.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK)
        return JNI_ERR;
    bb::jni::SetVm(vm);
    // Our own messenger class ships in the app, so its loader is the app's.
    jclass messenger = env->FindClass("com/ballbloom/bridge/GameMessenger");
    if (messenger == nullptr) {
        env->ExceptionClear();
    } else {
        jclass type = env->GetObjectClass(messenger);
        jmethodID getLoader = env->GetMethodID(type, "getClassLoader", "()Ljava/lang/ClassLoader;");
        jobject loader =
            getLoader != nullptr ? env->CallObjectMethod(messenger, getLoader) : nullptr;
        if (!bb::jni::ClearException(env, "java.lang.Class.getClassLoader") && loader != nullptr)
            bb::jni::SetClassLoader(env, loader);
        if (loader != nullptr)
            env->DeleteLocalRef(loader);
        env->DeleteLocalRef(type);
        env->DeleteLocalRef(messenger);
    }
    bb::jni::RegisterMessenger(env);
    return JNI_VERSION_1_6;
}
