# What `cmake --install` lays out (a relocatable game: the binary finds its assets at
# ../share/ballbloom) and the .deb that CPack builds from it. Both carry the players' game
# (src/app/player), in a development build as well.
include(GNUInstallDirs)

set(BB_APP_ID io.ballbloom.game)
set(BB_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(BB_PACKAGING_OUT ${PROJECT_BINARY_DIR}/packaging)

# Debian keeps games in /usr/games (on every user's PATH); ../share/ballbloom is then the
# assets' folder, as from bin/.
set(BB_INSTALL_GAMESDIR games CACHE STRING "Where the game's executable is installed, under the prefix")
install(TARGETS ballbloom_player RUNTIME DESTINATION ${BB_INSTALL_GAMESDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/ballbloom)

install(FILES ${BB_PACKAGING_DIR}/${BB_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 48 64 128 256 512)
  install(FILES ${PROJECT_SOURCE_DIR}/assets/icon/ballbloom_${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${BB_APP_ID}.png)
endforeach()

configure_file(${BB_PACKAGING_DIR}/${BB_APP_ID}.metainfo.xml.in
               ${BB_PACKAGING_OUT}/${BB_APP_ID}.metainfo.xml @ONLY)
install(FILES ${BB_PACKAGING_OUT}/${BB_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The man page: the program's own --help text and the README's automation section.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
  add_custom_command(
    OUTPUT ${BB_PACKAGING_OUT}/ballbloom.6.gz
    COMMAND ballbloom_player --help > ${BB_PACKAGING_OUT}/help.txt
    COMMAND Python3::Interpreter ${BB_PACKAGING_DIR}/make_manpage.py ${BB_PACKAGING_OUT}/help.txt
            ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_VERSION} ${BB_PACKAGING_OUT}/ballbloom.6.gz
    DEPENDS ballbloom_player ${BB_PACKAGING_DIR}/make_manpage.py ${PROJECT_SOURCE_DIR}/README.md
    COMMENT "Writing the ballbloom(6) man page")
  add_custom_target(manpage ALL DEPENDS ${BB_PACKAGING_OUT}/ballbloom.6.gz)
  install(FILES ${BB_PACKAGING_OUT}/ballbloom.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
  message(STATUS "No python3: the man page is left out of the install")
endif()

# Debian wants its copyright and a compressed changelog beside every package.
configure_file(${BB_PACKAGING_DIR}/changelog.in ${BB_PACKAGING_OUT}/changelog @ONLY)
add_custom_command(
  OUTPUT ${BB_PACKAGING_OUT}/changelog.gz
  COMMAND gzip -9nf -k ${BB_PACKAGING_OUT}/changelog
  DEPENDS ${BB_PACKAGING_OUT}/changelog)
add_custom_target(package_changelog ALL DEPENDS ${BB_PACKAGING_OUT}/changelog.gz)
install(FILES ${BB_PACKAGING_DIR}/copyright ${BB_PACKAGING_OUT}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/ballbloom)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ballbloom)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Ball Bloom developers")
set(CPACK_PACKAGE_CONTACT "The Ball Bloom developers <developers@ballbloom.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual puzzle game: tap groups of coloured balls")
set(CPACK_PACKAGE_DESCRIPTION
    "Ball Bloom is a relaxed puzzle game on a ten by ten board of glossy coloured
balls. Tap a group of two or more touching balls of one colour to clear it;
the balls above fall and empty columns close up. Red packets, a flower bar
and a lucky draw wheel grow around the board. It plays with the mouse, the
keyboard or a touch screen, in Chinese.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Chinese texts need a CJK face that fontconfig finds; the libraries come from shlibdeps,
# but for libcurl, which the game opens itself when it first goes online (URL API, 7.62, and
# the protocol lists as text, 7.85).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei, libcurl4 (>= 7.85.0)")
include(CPack)
