# Checks of the browser backends that node can run (no browser needed): each is a small program
# built for node and run by the target bb_web_checks (scripts/web.sh check runs it).
find_program(BB_NODE node REQUIRED)

add_executable(bb_web_http_check ${PROJECT_SOURCE_DIR}/tests/web/http_check.cpp)
target_link_libraries(bb_web_http_check PRIVATE bb_options bb_platform_net)
target_link_options(bb_web_http_check PRIVATE -sENVIRONMENT=node -sEXIT_RUNTIME=1
                    "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/tests/web/http_server.js")
set_property(TARGET bb_web_http_check APPEND PROPERTY LINK_DEPENDS
             ${PROJECT_SOURCE_DIR}/tests/web/http_server.js)

add_executable(bb_web_font_check ${PROJECT_SOURCE_DIR}/tests/web/font_check.cpp)
target_link_libraries(bb_web_font_check PRIVATE bb_options bb_platform_text)
target_link_options(bb_web_font_check PRIVATE -sENVIRONMENT=node -sEXIT_RUNTIME=1
                    "SHELL:--embed-file ${BB_WEB_FONT}@/fonts/ballbloom-text.ttf"
                    "SHELL:--embed-file ${BB_WEB_FONT_DIR}/characters.txt@/fonts/characters.txt")
set_property(TARGET bb_web_font_check APPEND PROPERTY LINK_DEPENDS ${BB_WEB_FONT})
add_dependencies(bb_web_font_check bb_web_font)

# node takes the command line's --experimental-fetch over NODE_OPTIONS' --no-experimental-fetch:
# the client under test is the browser's fetch().
add_custom_target(bb_web_checks
  COMMAND ${BB_NODE} --experimental-fetch $<TARGET_FILE:bb_web_http_check>
  COMMAND ${BB_NODE} $<TARGET_FILE:bb_web_font_check>
  DEPENDS bb_web_http_check bb_web_font_check
  COMMENT "Running the web backends' checks under node"
  VERBATIM)

# The backends in a real browser: a page built from tests/web/backends_page.cpp, loaded in
# headless Chromium by tests/web/browser_check.js (target bb_web_browser_check).
add_executable(bb_web_backends_page ${PROJECT_SOURCE_DIR}/tests/web/backends_page.cpp)
target_link_libraries(bb_web_backends_page PRIVATE bb_options bb_platform_net
                      bb_platform_audio_openal)
target_link_options(bb_web_backends_page PRIVATE -sENVIRONMENT=web
                    "-sEXPORTED_FUNCTIONS=_main,_malloc,_free,_bb_check_open_url"
                    "SHELL:--embed-file ${PROJECT_SOURCE_DIR}/assets/docs@/pages")
add_custom_command(TARGET bb_web_backends_page POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/tests/web/backends_page.html
          $<TARGET_FILE_DIR:bb_web_backends_page>/backends_page.html
  VERBATIM)
add_custom_target(bb_web_browser_check
  COMMAND ${BB_NODE} ${PROJECT_SOURCE_DIR}/tests/web/browser_check.js
          $<TARGET_FILE_DIR:bb_web_backends_page>
  DEPENDS bb_web_backends_page
  COMMENT "Checking the web backends in headless Chromium"
  VERBATIM)
