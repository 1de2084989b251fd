#pragma once
// The desktop host of the Android backends: a Java VM embedded in the process through the
// JNI invocation API, with libjvm loaded only when asked for (runs on the other backends never
// touch it). The VM runs the SDK stand-ins built with the game; a process has at most one VM,
// started once and stopped once.
#include <string>
#include <vector>

namespace bb::jni {

struct JvmOptions {
    std::string classPath;           // where the SDK classes are
    bool checkJni = false;           // -Xcheck:jni: the VM checks every JNI call
    std::vector<std::string> extra;  // further VM options, as on a java command line
};

// The jar of SDK stand-ins built with this program.
std::string StandInJar();

// The stand-in jar, or BALLBLOOM_CLASSPATH when set; options from BALLBLOOM_JVM_OPTIONS
// (separated by blanks; "-Xcheck:jni" turns the check on).
JvmOptions DesktopJvmOptions();

// Starts the process's VM and hands it to the JNI layer with the messenger bound. Once
// started, later calls only answer true. False, with one log line, when libjvm cannot be
// loaded or the VM does not start; the Android backends then stay uninstalled.
bool StartEmbeddedJvm(const JvmOptions& options);

// Ends the VM in order, once (later calls do nothing): the stand-ins' sender thread stops
// after its queued answers, the messenger closes and waits for senders still inside it, any
// native thread still attached is reported, and only then is the VM destroyed. The game calls
// it on its way out; a process that never does (a test) runs it at exit.
void StopEmbeddedJvm();

// Every line the VM has written (warnings, -Xcheck:jni reports), in order. The lines also
// go to standard error.
std::vector<std::string> JvmOutput();

}  // namespace bb::jni
