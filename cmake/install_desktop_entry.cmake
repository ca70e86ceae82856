# Run by cmake --install and cpack: writes the desktop entry with the program's full path under the
# prefix chosen for this install. Expects QUORB_ENTRY_SOURCE, QUORB_ENTRY_DIR and QUORB_PROGRAM_DIR.
file(READ "${QUORB_ENTRY_SOURCE}" entry)
string(REPLACE "\nExec=quorb\n" "\nExec=${CMAKE_INSTALL_PREFIX}/${QUORB_PROGRAM_DIR}/quorb\n" entry "${entry}")
get_filename_component(name "${QUORB_ENTRY_SOURCE}" NAME)
set(installed "${CMAKE_INSTALL_PREFIX}/${QUORB_ENTRY_DIR}/${name}")
message(STATUS "Installing: $ENV{DESTDIR}${installed}")
file(WRITE "$ENV{DESTDIR}${installed}" "${entry}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${installed}")
