# All dependencies are Debian packages; scripts/deps.sh installs them.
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
find_package(CURL REQUIRED)
pkg_check_modules(IMGUI IMPORTED_TARGET imgui)
if(BB_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(BB_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

add_library(bb_options INTERFACE)
target_compile_options(bb_options INTERFACE -Wall -Wextra -Wno-unused-parameter)
target_include_directories(bb_options INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(bb_options INTERFACE
  BB_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  $<$<CONFIG:Debug>:BB_DEBUG=1>)
if(BB_SANITIZE)
  target_compile_options(bb_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                         -fno-sanitize-recover=undefined)
  target_link_options(bb_options INTERFACE -fsanitize=address,undefined)
endif()
