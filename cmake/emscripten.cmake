# The web build: emscripten's own toolchain, with Debian's node modules (acorn) found by its optimizer
# whichever node comes first on the PATH.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(QUORB_EMSCRIPTEN_ENV ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_COMPILER_LAUNCHER ${QUORB_EMSCRIPTEN_ENV})
set(CMAKE_CXX_LINKER_LAUNCHER ${QUORB_EMSCRIPTEN_ENV})
