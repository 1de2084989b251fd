#include "sdk/android/jvm/embedded_jvm.h"

#include <dlfcn.h>
#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sstream>

#include "platform/log/log.h"
#include "sdk/android/jni_host.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace bb::jni {
namespace {

using CreateJavaVM = jint (*)(JavaVM**, void**, void*);

struct VmOutput {
    std::mutex mutex;
    std::string partial;
    std::vector<std::string> lines;
};

VmOutput& Output() {
    static VmOutput* output = new VmOutput();  // the VM may still write while the process ends
    return *output;
}

// The VM's own printing, caught so that tests can see its warnings. Any VM thread may call it.
jint JNICALL CatchVmOutput(FILE* stream, const char* format, va_list args) {
    char buffer[2048];
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    if (n < 0)
        return n;
    std::fputs(buffer, stderr);
    VmOutput& out = Output();
    std::lock_guard lock(out.mutex);
    out.partial += buffer;
    std::size_t end;
    while ((end = out.partial.find('\n')) != std::string::npos) {
        out.lines.push_back(out.partial.substr(0, end));
        out.partial.erase(0, end + 1);
    }
    return n;
}

struct Started {
    std::mutex mutex;
    bool tried = false;
    bool ok = false;
    bool stopped = false;
    JavaVM* vm = nullptr;
};

Started& GetStarted() {
    static Started started;
    return started;
}

bool Start(const JvmOptions& options) {
#if defined(__SANITIZE_ADDRESS__)
    // LeakSanitizer's scan at exit faults on the running VM's memory (and the VM is never
    // destroyed), so a process checks its leaks here, once, before the VM starts; that also
    // ends leak checking for the rest of the run. Address checks go on.
    __lsan_do_leak_check();
#endif
    void* library = dlopen(BB_LIBJVM, RTLD_NOW | RTLD_GLOBAL);
    if (library == nullptr) {
        log::Error("--- Android: no Java VM: {}", dlerror());
        return false;
    }
    auto create = reinterpret_cast<CreateJavaVM>(dlsym(library, "JNI_CreateJavaVM"));
    if (create == nullptr) {
        log::Error("--- Android: {} has no JNI_CreateJavaVM", BB_LIBJVM);
        return false;
    }
    // -Xrs: the game keeps its own signal handling (quit on SIGINT and SIGTERM). The rest keep
    // the VM small: it only runs a few SDK calls.
    std::vector<std::string> texts = {"-Djava.class.path=" + options.classPath,
                                      "-Xrs",
                                      "-XX:+UseSerialGC",
                                      "-Xmx128m",
                                      "-XX:TieredStopAtLevel=1",
                                      "-XX:+DisableAttachMechanism",
                                      "-Dfile.encoding=UTF-8"};
    if (options.checkJni)
        texts.push_back("-Xcheck:jni");
    texts.insert(texts.end(), options.extra.begin(), options.extra.end());
    std::vector<JavaVMOption> vmOptions;
    for (const std::string& text : texts)
        vmOptions.push_back(JavaVMOption{const_cast<char*>(text.c_str()), nullptr});
    vmOptions.push_back(
        JavaVMOption{const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&CatchVmOutput)});
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(vmOptions.size());
    args.options = vmOptions.data();
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    const jint made = create(&vm, reinterpret_cast<void**>(&env), &args);
    if (made != JNI_OK) {
        log::Error("--- Android: the Java VM did not start (error {})", made);
        return false;
    }
    GetStarted().vm = vm;
    SetVm(vm);
    RegisterMessenger(env);
    std::atexit(&StopEmbeddedJvm);
    log::Info("Android SDK bridge: Java VM started, SDK classes from {}", options.classPath);
    return true;
}

}  // namespace

std::string StandInJar() {
    return BB_STANDIN_JAR;
}

JvmOptions DesktopJvmOptions() {
    JvmOptions options;
    const char* classPath = std::getenv("BALLBLOOM_CLASSPATH");
    options.classPath = classPath != nullptr ? classPath : StandInJar();
    if (const char* extra = std::getenv("BALLBLOOM_JVM_OPTIONS")) {
        std::istringstream words(extra);
        std::string word;
        while (words >> word) {
            if (word == "-Xcheck:jni")
                options.checkJni = true;
            else
                options.extra.push_back(word);
        }
    }
    return options;
}

bool StartEmbeddedJvm(const JvmOptions& options) {
    Started& s = GetStarted();
    std::lock_guard lock(s.mutex);
    if (!s.tried) {
        s.tried = true;
        s.ok = Start(options);
    }
    return s.ok;
}

void StopEmbeddedJvm() {
    Started& s = GetStarted();
    std::lock_guard lock(s.mutex);
    if (!s.ok || s.stopped)
        return;
    s.stopped = true;
    if (JNIEnv* env = Env()) {
        // Our stand-ins answer from a thread of their own; a device's SDK threads cannot be
        // stopped from here, which is what closing the messenger below is for.
        if (jclass standIn = FindClass(env, "com.ballbloom.standin.StandIn")) {
            if (jmethodID stop = env->GetStaticMethodID(standIn, "stopSenders", "()V"))
                env->CallStaticVoidMethod(standIn, stop);
            ClearException(env, "com.ballbloom.standin.StandIn.stopSenders");
            env->DeleteGlobalRef(standIn);
        }
    }
    if (!CloseMessenger(5000))
        log::Warning("--- Android: a Java thread is still inside the messenger at shutdown");
    if (const int attached = AttachedNativeThreads(); attached > 0)
        log::Warning("--- Android: {} native thread(s) still attached at shutdown", attached);
    SetVm(nullptr);  // late callers now get no env instead of a dying VM
    if (s.vm->DestroyJavaVM() != JNI_OK)
        log::Warning("--- Android: the Java VM did not stop cleanly");
    s.vm = nullptr;
}

std::vector<std::string> JvmOutput() {
    VmOutput& out = Output();
    std::lock_guard lock(out.mutex);
    return out.lines;
}

}  // namespace bb::jni
