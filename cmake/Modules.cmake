# Helpers that keep each folder's CMakeLists.txt to one line.
#
# The top-level folders of src/ are floors, bottom up: platform < framework < sdk < board,
# player (side by side, neither uses the other) < economy < ui < game < debug < app. A module
# names in DEPS only modules of its own folder or of lower floors, and its files include only
# from those; scripts/check_floors.sh (run by CI) fails on anything that reaches up.

# bb_add_module_dirs(<root> [EXCLUDE folders...]): every module under root, but for those in
# the excluded folders (paths from the project's top).
function(bb_add_module_dirs root)
  cmake_parse_arguments(D "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${root}/*CMakeLists.txt)
  list(SORT lists)
  foreach(f ${lists})
    get_filename_component(dir ${f} DIRECTORY)
    get_filename_component(base ${f} NAME)
    set(excluded OFF)
    foreach(x ${D_EXCLUDE})
      if(dir STREQUAL "${PROJECT_SOURCE_DIR}/${x}" OR dir MATCHES "^${PROJECT_SOURCE_DIR}/${x}/")
        set(excluded ON)
      endif()
    endforeach()
    if(base STREQUAL "CMakeLists.txt" AND NOT excluded)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# bb_module(<target> [DESKTOP files...] [WEB files...] [DEPS targets...]): a static library of
# the .cpp files in this folder (not its subfolders, which are modules of their own). Files
# listed after DESKTOP are left out of the browser build, files listed after WEB are built only
# there: a backend and its web version side by side. A folder of headers only is an INTERFACE
# library.
function(bb_module name)
  cmake_parse_arguments(M "" "" "DEPS;DESKTOP;WEB" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(EMSCRIPTEN)
    set(skip ${M_DESKTOP})
  else()
    set(skip ${M_WEB})
  endif()
  foreach(f ${skip})
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${f})
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PUBLIC bb_options ${M_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE bb_options ${M_DEPS})
  endif()
endfunction()

# bb_test(<target> [WHOLE] [DEPS targets...]): one GoogleTest executable from this folder's .cpp
# files; every test case runs in its own process through ctest. WHOLE adds one more ctest entry,
# <target>.whole_shuffled, that runs all the cases in one process in a random order, so that a
# case leaving something behind for the next one fails.
function(bb_test name)
  cmake_parse_arguments(T "WHOLE" "" "DEPS;LABELS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE bb_options ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Pictures a test keeps for a person to look at go here unless its variable names a folder.
  target_compile_definitions(${name} PRIVATE BB_DEFAULT_SHOT_DIR="${CMAKE_BINARY_DIR}/shots")
  # One variable only: a list here would be split into separate properties. The test presets
  # set the SDL drivers for the whole suite.
  set(props ENVIRONMENT "ALSOFT_DRIVERS=null")
  if(T_LABELS)
    list(APPEND props LABELS "${T_LABELS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES
    PROPERTIES ${props})
  if(T_WHOLE)
    add_test(NAME ${name}.whole_shuffled COMMAND ${name} --gtest_shuffle)
    set(labels whole ${T_LABELS})
    set_tests_properties(${name}.whole_shuffled PROPERTIES ENVIRONMENT "ALSOFT_DRIVERS=null"
      LABELS "${labels}")
  endif()
endfunction()

# bb_bench(<target> [DEPS targets...]): one Google Benchmark executable from this folder.
function(bb_bench name)
  cmake_parse_arguments(B "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE bb_options ${B_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# bb_program_path(<var> <target>): the path a test runs <target> by. In a cross build that is a
# small shell script beside the build that runs the program through the emulator (ctest runs the
# tests themselves through it, but a program a test starts is the test's own to start).
function(bb_program_path var target)
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " emulator)
    set(script ${CMAKE_BINARY_DIR}/emulated/${target})
    file(GENERATE OUTPUT ${script}
      CONTENT "#!/bin/sh\nexec ${emulator} \"$<TARGET_FILE:${target}>\" \"$@\"\n"
      FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                       WORLD_EXECUTE)
    set(${var} ${script} PARENT_SCOPE)
  else()
    set(${var} $<TARGET_FILE:${target}> PARENT_SCOPE)
  endif()
endfunction()
