# What a Debian cross build shares, whatever the target: the cross compilers of
# BB_CROSS_TRIPLE, the root folder BB_SYSROOT of the target's packages (headers, libraries,
# pkg-config files), and BB_QEMU to run what is built (tests, the game under test).
if(NOT BB_SYSROOT)
  set(BB_SYSROOT $ENV{BB_SYSROOT})
endif()
if(NOT BB_SYSROOT OR NOT EXISTS ${BB_SYSROOT}/usr/lib/${BB_CROSS_TRIPLE})
  message(FATAL_ERROR "BB_SYSROOT must name a ${BB_CROSS_TRIPLE} root folder "
                      "(scripts/test.sh lays one out)")
endif()
# Try-compiles and the build see the same root.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BB_SYSROOT)

set(CMAKE_C_COMPILER ${BB_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${BB_CROSS_TRIPLE}-g++)
set(CMAKE_SYSROOT ${BB_SYSROOT})
set(CMAKE_LIBRARY_ARCHITECTURE ${BB_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH ${BB_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads only the target's .pc files and prefixes their paths with the root.
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${BB_SYSROOT})
set(ENV{PKG_CONFIG_LIBDIR}
    "${BB_SYSROOT}/usr/lib/${BB_CROSS_TRIPLE}/pkgconfig:${BB_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# ctest, gtest discovery and the process tests run the target's programs through this.
set(CMAKE_CROSSCOMPILING_EMULATOR ${BB_QEMU} -L ${BB_SYSROOT})
