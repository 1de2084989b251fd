# The browser build (emscripten). scripts/web.sh builds the libraries into a prefix of their
# own and points CMAKE_FIND_ROOT_PATH at it; OpenAL is emscripten's own, over Web Audio.
set(BB_WEB_PREFIX "" CACHE PATH "The library prefix this build was configured against")
find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_image REQUIRED)
find_package(SDL2_ttf REQUIRED)

# The prefix holds static libraries only; the modules name the desktop's target names.
foreach(pair "SDL2::SDL2;SDL2::SDL2-static" "SDL2_image::SDL2_image;SDL2_image::SDL2_image-static"
             "PkgConfig::SDL2_TTF;SDL2_ttf::SDL2_ttf-static")
  list(GET pair 0 wanted)
  list(GET pair 1 static)
  if(NOT TARGET ${wanted})
    add_library(${wanted} INTERFACE IMPORTED)
    target_link_libraries(${wanted} INTERFACE ${static})
  endif()
endforeach()

# FreeType in the prefix is built with zlib (compressed fonts), which its imported target omits.
find_package(ZLIB REQUIRED)
target_link_libraries(PkgConfig::SDL2_TTF INTERFACE ZLIB::ZLIB)

# libvorbisfile over libvorbis and libogg, static in the prefix (no pkg-config there).
find_library(BB_VORBISFILE_LIBRARY vorbisfile REQUIRED)
find_library(BB_VORBIS_LIBRARY vorbis REQUIRED)
find_library(BB_OGG_LIBRARY ogg REQUIRED)
find_path(BB_VORBIS_INCLUDE_DIR vorbis/vorbisfile.h REQUIRED)
add_library(PkgConfig::VORBISFILE INTERFACE IMPORTED)
target_include_directories(PkgConfig::VORBISFILE INTERFACE ${BB_VORBIS_INCLUDE_DIR})
target_link_libraries(PkgConfig::VORBISFILE INTERFACE ${BB_VORBISFILE_LIBRARY} ${BB_VORBIS_LIBRARY}
                      ${BB_OGG_LIBRARY})

add_library(OpenAL::OpenAL INTERFACE IMPORTED)
target_link_libraries(OpenAL::OpenAL INTERFACE openal)

# No font lookup, no libcurl, libdeflate or libjpeg of its own in a page: the font, http and
# picture code have web versions that need none (the packaged face, the browser's fetch,
# SDL_image).
foreach(missing PkgConfig::FONTCONFIG bb_curl_headers bb_libdeflate bb_libjpeg)
  add_library(${missing} INTERFACE IMPORTED)
endforeach()

# Dear ImGui from the prefix (with its own stb headers), and its SDL_Renderer backend compiled
# here from the source the prefix keeps, as the desktop build does with libimgui-dev's.
find_path(BB_IMGUI_INCLUDE_DIR imgui.h PATH_SUFFIXES include/imgui imgui REQUIRED)
find_library(BB_IMGUI_LIBRARY imgui REQUIRED)
find_file(BB_IMGUI_SDLRENDERER_SOURCE imgui_impl_sdlrenderer.cpp
          PATH_SUFFIXES share/imgui/backends imgui/backends REQUIRED)
add_library(PkgConfig::IMGUI INTERFACE IMPORTED)
target_include_directories(PkgConfig::IMGUI INTERFACE ${BB_IMGUI_INCLUDE_DIR})
target_link_libraries(PkgConfig::IMGUI INTERFACE ${BB_IMGUI_LIBRARY})
add_library(bb_imgui_sdlrenderer STATIC ${BB_IMGUI_SDLRENDERER_SOURCE})
target_include_directories(bb_imgui_sdlrenderer PUBLIC ${BB_IMGUI_INCLUDE_DIR}/backends)
target_link_libraries(bb_imgui_sdlrenderer PUBLIC PkgConfig::IMGUI SDL2::SDL2)

# Headers the toolchain's C++ library lacks (<coroutine>).
add_library(bb_web_compat INTERFACE)
target_include_directories(bb_web_compat SYSTEM INTERFACE ${CMAKE_CURRENT_LIST_DIR}/web/include)
