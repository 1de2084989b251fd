# The browser build's text face: the glyphs the game's texts use, cut from the CJK face the
# desktop falls back to. The page preloads ${BB_WEB_FONT} as /fonts/ballbloom-text.ttf, with its
# licence beside it (${BB_WEB_FONT_LICENCE}); the target bb_web_font makes both, with
# characters.txt listing the face's characters. Remade
# whenever a text (a JSON file under assets/, a C++ source) or the script changes.
set(BB_WEB_FONT_SOURCE /usr/share/fonts/truetype/wqy/wqy-microhei.ttc CACHE FILEPATH
    "CJK face the web build's font is cut from")
set(BB_WEB_FONT_DIR ${CMAKE_BINARY_DIR}/fonts)
set(BB_WEB_FONT ${BB_WEB_FONT_DIR}/ballbloom-text.ttf)
set(BB_WEB_FONT_LICENCE ${BB_WEB_FONT_DIR}/ballbloom-text.LICENSE.txt)
set(BB_WEB_FONT_LICENCE_TEXT /usr/share/common-licenses/Apache-2.0 CACHE FILEPATH
    "The Apache License 2.0, under which the web build's font is used")
# Debian's interpreter: its python3-fonttools is the one web.sh installs.
find_program(BB_FONT_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(BB_FONT_PYTHON python3 REQUIRED)

file(GLOB_RECURSE bb_font_texts CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*.json
     ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.h)
set(bb_font_script ${PROJECT_SOURCE_DIR}/scripts/web_font_subset.py)
add_custom_command(
  OUTPUT ${BB_WEB_FONT} ${BB_WEB_FONT_DIR}/characters.txt
  COMMAND ${BB_FONT_PYTHON} ${bb_font_script} --strict --font ${BB_WEB_FONT_SOURCE}
          --output ${BB_WEB_FONT} --list ${BB_WEB_FONT_DIR}/characters.txt
          ${PROJECT_SOURCE_DIR}/assets ${PROJECT_SOURCE_DIR}/src
  DEPENDS ${bb_font_script} ${bb_font_texts} ${BB_WEB_FONT_SOURCE}
  COMMENT "Cutting the game's glyphs out of ${BB_WEB_FONT_SOURCE}"
  VERBATIM)
# What the subset is and the licence it is used under, beside it.
add_custom_command(
  OUTPUT ${BB_WEB_FONT_LICENCE}
  COMMAND ${CMAKE_COMMAND} -E cat ${PROJECT_SOURCE_DIR}/packaging/web/font_notice.txt
          ${BB_WEB_FONT_LICENCE_TEXT} > ${BB_WEB_FONT_LICENCE}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/web/font_notice.txt ${BB_WEB_FONT_LICENCE_TEXT}
  COMMENT "Writing the web font's licence")
add_custom_target(bb_web_font ALL DEPENDS ${BB_WEB_FONT} ${BB_WEB_FONT_LICENCE})
