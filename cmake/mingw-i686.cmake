# Cross build for 32-bit Windows with mingw-w64 (POSIX threads), tests run through Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(QUORB_MINGW_TRIPLET i686-w64-mingw32)
set(CMAKE_C_COMPILER ${QUORB_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUORB_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${QUORB_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${QUORB_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# SSE arithmetic: the draw must not see x87 excess precision.
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
# Only system DLLs at run time: the C++ run time and the threads library go into each program.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Cross-built programs (tests, try_run) run under Wine, in a prefix and X server kept in the build tree.
get_filename_component(QUORB_WINE_SESSION "${CMAKE_CURRENT_LIST_DIR}/../tests/win32/wine_session.sh" ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${QUORB_WINE_SESSION};run;${CMAKE_BINARY_DIR}/wine")
