# Cross build for 32-bit ARM Linux with hardware floats (what low-end phones still run), as the
# arm64 one: scripts/test.sh armhf.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(BB_CROSS_TRIPLE arm-linux-gnueabihf)
set(BB_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
# The target's JDK for the Android bridge (jni.h, libjvm); javac stays the machine's own.
set(BB_TARGET_JAVA_HOME ${BB_SYSROOT}/usr/lib/jvm/java-17-openjdk-armhf)
