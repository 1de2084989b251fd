# Cross build for 64-bit ARM Linux (what phones run) with Debian's cross toolchain
# (crossbuild-essential-arm64), against an arm64 root folder of the Debian packages the game
# needs (scripts/test.sh arm64 lays it out), running every test under qemu-user.
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake -DBB_SYSROOT=DIR ...
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(BB_CROSS_TRIPLE aarch64-linux-gnu)
set(BB_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
# The target's JDK for the Android bridge (jni.h, libjvm); javac stays the machine's own.
set(BB_TARGET_JAVA_HOME ${BB_SYSROOT}/usr/lib/jvm/java-17-openjdk-arm64)
