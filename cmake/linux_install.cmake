# Installing the Linux program with its desktop entry, icons, metainfo, manual page and package documents,
# and packaging it as a .deb.
include(GNUInstallDirs)

set(QUORB_APP_ID com.example.Quorb)
# An amusement, so it lives where Debian keeps games, with its manual page in section 6.
set(QUORB_GAMES_DIR games)
set(QUORB_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/quorb)

install(TARGETS quorb RUNTIME DESTINATION ${QUORB_GAMES_DIR})
configure_file(${PROJECT_SOURCE_DIR}/assets/${QUORB_APP_ID}.metainfo.xml.in ${QUORB_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${QUORB_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/assets/quorb-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${QUORB_APP_ID}.png)
endforeach()

# The desktop entry starts the program by its full path: the games folder of a prefix such as ~/.local is
# not on the search path. The prefix is known only when installing (cpack and --prefix choose it then).
install(CODE "set(QUORB_ENTRY_SOURCE [[${PROJECT_SOURCE_DIR}/assets/${QUORB_APP_ID}.desktop]])
  set(QUORB_ENTRY_DIR ${CMAKE_INSTALL_DATADIR}/applications)
  set(QUORB_PROGRAM_DIR ${QUORB_GAMES_DIR})")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/install_desktop_entry.cmake)

# The manual page and the changelog are installed compressed, without a time stamp, so that a rebuild
# gives the same bytes.
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog @ONLY)
set(CPACK_PACKAGE_VENDOR "ZORVIX")
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${CMAKE_CURRENT_BINARY_DIR}/packaging/copyright @ONLY)
set(quorb_gzipped)
foreach(pair "${PROJECT_SOURCE_DIR}/assets/quorb.6|quorb.6.gz"
             "${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog|changelog.gz")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 source)
  list(GET pair 1 name)
  add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/packaging/${name}
    COMMAND gzip -9 -n -c ${source} > ${CMAKE_CURRENT_BINARY_DIR}/packaging/${name}
    DEPENDS ${source})
  list(APPEND quorb_gzipped ${CMAKE_CURRENT_BINARY_DIR}/packaging/${name})
endforeach()
add_custom_target(quorb_package_documents ALL DEPENDS ${quorb_gzipped})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/quorb.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz ${CMAKE_CURRENT_BINARY_DIR}/packaging/copyright
        DESTINATION ${QUORB_DOC_DIR})

set(CPACK_PACKAGE_NAME quorb)
set(CPACK_PACKAGE_CONTACT "${QUORB_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUORB_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fortune-telling ball for the desktop")
# Lines as they stand in the control file, each shorter than 80 characters.
set(CPACK_PACKAGE_DESCRIPTION "Quorb shows a black ball with a round window in it. Ask a question
out loud, then click the ball: the window shakes, and one of 25 mostly
joking answers appears in the ball's window, drawn at random and
different from the one before where it can be. A right click opens a
menu with Help and Exit.
.
It reads and writes no files, keeps no settings and uses no network.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Native Wayland needs Qt's Wayland platform plugin; under X the program runs without it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QUORB_HOMEPAGE_LINK}")
# The debug information stays in the build tree's program; the package's copy is stripped.
set(CPACK_STRIP_FILES ON)
# Install into a staging root with the real prefix, so that the desktop entry names /usr/games/quorb.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
