# All dependencies are Debian packages; scripts/deps.sh installs them.
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
else()
  find_package(PkgConfig REQUIRED)
  find_package(Threads REQUIRED)
  find_package(fmt REQUIRED)
  find_package(spdlog REQUIRED)
  find_package(nlohmann_json 3 REQUIRED)
  find_package(SDL2 REQUIRED)
  # Debian's SDL2_image version file is broken: never ask for a version.
  find_package(SDL2_image)
  pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
  pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
  find_package(OpenAL REQUIRED)
  # The packaged sounds are Ogg Vorbis; the sound generator also encodes them.
  pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
  pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
  # The atlases' PNGs are inflated with it (platform/assets/png_decode.cpp).
  pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)
  add_library(bb_libdeflate ALIAS PkgConfig::LIBDEFLATE)
  # The backgrounds' JPEGs are decoded at the window's scale with it (jpeg_decode.cpp).
  pkg_check_modules(LIBJPEG REQUIRED IMPORTED_TARGET libjpeg)
  add_library(bb_libjpeg ALIAS PkgConfig::LIBJPEG)
  find_package(CURL REQUIRED)
  # The game opens libcurl itself when it first goes online (platform/net/curl_library.cpp),
  # so it is built against the headers only, and the package names it as a dependency.
  add_library(bb_curl_headers INTERFACE)
  target_include_directories(bb_curl_headers
    INTERFACE $<TARGET_PROPERTY:CURL::libcurl,INTERFACE_INCLUDE_DIRECTORIES>)
  pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
  # Dear ImGui's SDL_Renderer backend ships only as an example source in the Debian package; it
  # is compiled here as it stands.
  set(BB_IMGUI_SDLRENDERER_SOURCE
      ${CMAKE_SYSROOT}/usr/share/doc/libimgui-dev/examples/backends/imgui_impl_sdlrenderer.cpp)
  if(NOT EXISTS ${BB_IMGUI_SDLRENDERER_SOURCE})
    message(FATAL_ERROR "libimgui-dev's SDL renderer backend is missing: run scripts/deps.sh")
  endif()
  add_library(bb_imgui_sdlrenderer STATIC ${BB_IMGUI_SDLRENDERER_SOURCE})
  target_include_directories(bb_imgui_sdlrenderer PUBLIC ${IMGUI_INCLUDEDIR}/backends)
  target_link_libraries(bb_imgui_sdlrenderer PUBLIC PkgConfig::IMGUI SDL2::SDL2)
  if(BB_BUILD_TESTS)
    find_package(GTest REQUIRED)
  endif()
  if(BB_BUILD_BENCH)
    find_package(benchmark REQUIRED)
  endif()
endif()

add_library(bb_options INTERFACE)
target_compile_options(bb_options INTERFACE -Wall -Wextra -Wno-unused-parameter)
# No fused multiply-add: ARM's compilers fuse a * b + c by default, x86-64's cannot, and the
# rounding it saves would make the software renderer's bytes differ between the two.
target_compile_options(bb_options INTERFACE -ffp-contract=off)
target_include_directories(bb_options INTERFACE ${PROJECT_SOURCE_DIR}/src)
if(EMSCRIPTEN)
  target_link_libraries(bb_options INTERFACE bb_web_compat)
endif()
target_compile_definitions(bb_options INTERFACE $<$<CONFIG:Debug>:BB_DEBUG=1>)
# Where a developer's build finds its assets and tools their sources; the players' game knows
# no such place.
if(NOT BB_PLAYER_BUILD)
  target_compile_definitions(bb_options INTERFACE BB_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
# The players' desktop game is built as Debian builds its packages: checked buffers, a guarded
# stack, relocations bound at start and then read-only.
if(BB_PLAYER_BUILD AND NOT EMSCRIPTEN)
  target_compile_options(bb_options INTERFACE -fstack-protector-strong -D_FORTIFY_SOURCE=2)
  target_link_options(bb_options INTERFACE -Wl,-z,relro -Wl,-z,now)
endif()
target_compile_definitions(bb_options INTERFACE
  $<$<BOOL:${BB_PORTABLE_RASTER}>:BB_PORTABLE_RASTER=1>)
if(BB_SANITIZE)
  target_compile_options(bb_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                         -fno-sanitize-recover=undefined)
  target_link_options(bb_options INTERFACE -fsanitize=address,undefined)
endif()

# The Android SDK bridge (JNI). On a device the NDK's sysroot has jni.h and the VM is the
# app's. On the desktop the JDK gives jni.h, libjvm (loaded at run time by `--sdk android`)
# and javac for the SDK stand-ins; without a JDK the Android path is left out of the build.
set(BB_ANDROID_BRIDGE OFF)
set(BB_ANDROID_DESKTOP_JVM OFF)
if(ANDROID)
  set(BB_ANDROID_BRIDGE ON)
elseif(NOT EMSCRIPTEN)
  find_package(Java 17 QUIET COMPONENTS Development)
  if(BB_TARGET_JAVA_HOME)
    # A cross build: bytecode from the machine's javac, jni.h and libjvm from the target's JDK.
    set(JAVA_HOME ${BB_TARGET_JAVA_HOME})
  elseif(Java_JAVAC_EXECUTABLE AND NOT DEFINED JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME})
    # The JDK of that javac, not whichever other JDK the system also carries.
    get_filename_component(_bb_javac "${Java_JAVAC_EXECUTABLE}" REALPATH)
    get_filename_component(JAVA_HOME "${_bb_javac}/../.." ABSOLUTE)
  endif()
  find_package(JNI QUIET COMPONENTS JVM)
  if(Java_FOUND AND JNI_FOUND)
    set(BB_ANDROID_BRIDGE ON)
    set(BB_ANDROID_DESKTOP_JVM ON)
  else()
    message(STATUS "No JDK (Debian: openjdk-17-jdk-headless): the Android SDK bridge is left out")
  endif()
endif()
if(BB_ANDROID_BRIDGE)
  set(BB_SDK_ANDROID_TARGET bb_sdk_android)
else()
  set(BB_SDK_ANDROID_TARGET "")
endif()
if(BB_ANDROID_DESKTOP_JVM)
  set(BB_SDK_ANDROID_JVM_TARGET bb_sdk_android_jvm)
else()
  set(BB_SDK_ANDROID_JVM_TARGET "")
endif()
