# The program as a page. build/web/page holds the page's files alone: index.html (with its style sheet),
# quorb.js, quorb.wasm, the icons, the pictures at every scale, the web app manifest and the service worker,
# which any static web server can serve; the build's own files stay in build/web. Quorb-VERSION-web.zip
# packs the page with its read-me on serving it (README.txt) and a server configuration for nginx.
set(QUORB_WEB_DIR ${CMAKE_BINARY_DIR}/page)
set(QUORB_WEB_SOURCE ${PROJECT_SOURCE_DIR}/forms_runtime/web)
set(QUORB_WEB_PACKAGING ${PROJECT_SOURCE_DIR}/packaging/web)

add_executable(quorb main_window/main.cpp)
target_link_libraries(quorb PRIVATE quorb_program quorb_forms_web)
# The page's own scripts are in index.html, not in quorb.js (see below).
set_target_properties(quorb PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${QUORB_WEB_DIR}
                                       QUORB_PAGE_SCRIPTS_INLINE ON)

set(quorb_web_files index.html quorb.js quorb.wasm quorb.png manifest.webmanifest)
set(quorb_web_outputs)
# index.html holds the page's own scripts, with the list of pictures it fetches from its first script, and
# Main's first frame: what the program's start asks of the page to make Main and paint it, recorded by the
# build from the program's own start on the web backend, run under node on a page that only keeps each
# call (packaging/web/write_first_frame.cpp). The page makes those calls itself as soon as the pictures are
# in (forms_runtime/web/first_frame.js), until the program takes over.
add_executable(write_first_frame packaging/web/write_first_frame.cpp ${QUORB_WEB_SOURCE}/page_record.cpp
               $<TARGET_OBJECTS:quorb_forms_core> $<TARGET_OBJECTS:quorb_forms_web>)
target_link_libraries(write_first_frame PRIVATE quorb_program quorb_forms_api)
# One file, its WebAssembly inside, as tests/web/write_texts does.
target_link_options(write_first_frame PRIVATE -sASYNCIFY -sENVIRONMENT=node -sSINGLE_FILE=1)
set(quorb_first_frame_calls ${CMAKE_BINARY_DIR}/first_frame_calls.json)
add_custom_command(OUTPUT ${quorb_first_frame_calls}
                   COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:write_first_frame> ${quorb_first_frame_calls}
                   DEPENDS write_first_frame VERBATIM)
# The scripts go into the page with their comments and indents taken out, by emscripten's own JavaScript
# optimizer (the pass that does the same to quorb.js), which needs the acorn parser of the system's node.
get_property(quorb_page_scripts GLOBAL PROPERTY QUORB_WEB_PAGE_JS)
find_path(QUORB_NODE_MODULES acorn/package.json PATHS /usr/share/nodejs /usr/lib/nodejs REQUIRED NO_CMAKE_FIND_ROOT_PATH)
get_filename_component(quorb_emscripten_root ${CMAKE_CXX_COMPILER} DIRECTORY)
find_file(QUORB_ACORN_OPTIMIZER acorn-optimizer.js PATHS ${EMSCRIPTEN_ROOT_PATH}/tools ${quorb_emscripten_root}/tools
          /usr/share/emscripten/tools REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set(quorb_page_scripts_small)
foreach(script IN LISTS quorb_page_scripts ITEMS ${QUORB_WEB_SOURCE}/first_frame.js)
  get_filename_component(name ${script} NAME)
  set(small ${CMAKE_BINARY_DIR}/page_scripts/${name})
  add_custom_command(OUTPUT ${small}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/page_scripts
                     COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=${QUORB_NODE_MODULES} ${CMAKE_CROSSCOMPILING_EMULATOR}
                             ${QUORB_ACORN_OPTIMIZER} ${script} minifyWhitespace > ${small}
                     DEPENDS ${script} VERBATIM)
  list(APPEND quorb_page_scripts_small ${small})
endforeach()
list(POP_BACK quorb_page_scripts_small quorb_first_frame_small)
set(quorb_index_parts ${QUORB_WEB_SOURCE}/index.html ${QUORB_WEB_SOURCE}/quorb.css ${quorb_page_scripts_small}
    ${quorb_first_frame_calls}
    ${quorb_first_frame_small} ${PROJECT_SOURCE_DIR}/cmake/web_index_html.cmake)
add_custom_command(OUTPUT ${QUORB_WEB_DIR}/index.html
                   COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${QUORB_WEB_SOURCE}/index.html
                           "-DSCRIPTS=${quorb_page_scripts_small}" -DCALLS=${quorb_first_frame_calls}
                           -DFIRST_FRAME=${quorb_first_frame_small} -DCSS=${QUORB_WEB_SOURCE}/quorb.css
                           -DOUTPUT=${QUORB_WEB_DIR}/index.html
                           -P ${PROJECT_SOURCE_DIR}/cmake/web_index_html.cmake
                   DEPENDS ${quorb_index_parts} VERBATIM)
list(APPEND quorb_web_outputs ${QUORB_WEB_DIR}/index.html)
# The style sheet is in index.html too; the test suites' pages and the benchmark's take it from the build's
# folder.
if(IS_SYMLINK ${CMAKE_BINARY_DIR}/quorb.css)
  file(REMOVE ${CMAKE_BINARY_DIR}/quorb.css ${QUORB_WEB_DIR}/quorb.css)
endif()
configure_file(${QUORB_WEB_SOURCE}/quorb.css ${CMAKE_BINARY_DIR}/quorb.css COPYONLY)
configure_file(${PROJECT_SOURCE_DIR}/assets/quorb-64.png ${QUORB_WEB_DIR}/quorb.png COPYONLY)
# The generator's larger icons, for the manifest: a browser installs the page with one of 144 px or more.
set(QUORB_WEB_ICON_SIZES 128 256)
foreach(size IN LISTS QUORB_WEB_ICON_SIZES)
  configure_file(${PROJECT_SOURCE_DIR}/assets/quorb-${size}.png ${QUORB_WEB_DIR}/icons/quorb-${size}.png COPYONLY)
  list(APPEND quorb_web_files icons/quorb-${size}.png)
endforeach()

# Debian's interpreter, which has PIL.
foreach(picture IN LISTS QUORB_PICTURE_FILES)
  set(png pictures/${picture}.png)
  add_custom_command(
    OUTPUT ${QUORB_WEB_DIR}/${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QUORB_WEB_DIR}/pictures
    COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/assets/bmp_to_png.py
            ${PROJECT_SOURCE_DIR}/assets/${picture}.bmp ${QUORB_WEB_DIR}/${png}
    DEPENDS ${PROJECT_SOURCE_DIR}/assets/${picture}.bmp ${PROJECT_SOURCE_DIR}/assets/bmp_to_png.py)
  list(APPEND quorb_web_files ${png})
  list(APPEND quorb_web_outputs ${QUORB_WEB_DIR}/${png})
endforeach()

# The manifest names the page as the program names its main window: written by the program's own code on
# the headless backend, run under node. Its colours are the page's desktop, as quorb.css paints it.
file(READ ${QUORB_WEB_SOURCE}/quorb.css quorb_css)
string(REGEX MATCH "body {[^}]*background: (rgb\\([^)]*\\))" quorb_css_body "${quorb_css}")
if(NOT CMAKE_MATCH_1)
  message(FATAL_ERROR "quorb.css gives the page's body no background colour")
endif()
set(QUORB_WEB_DESKTOP_COLOR "${CMAKE_MATCH_1}")
add_executable(write_manifest ${QUORB_WEB_PACKAGING}/write_manifest.cpp)
target_link_libraries(write_manifest PRIVATE quorb_program quorb_forms_headless)
target_link_options(write_manifest PRIVATE -sNODERAWFS=1 -sSINGLE_FILE=1)
list(JOIN QUORB_WEB_ICON_SIZES "," quorb_icon_sizes)
add_custom_command(
  OUTPUT ${QUORB_WEB_DIR}/manifest.webmanifest
  COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:write_manifest> ${QUORB_WEB_DIR}/manifest.webmanifest
          ${PROJECT_NAME} "${QUORB_WEB_DESKTOP_COLOR}" ${quorb_icon_sizes}
  DEPENDS write_manifest ${QUORB_WEB_SOURCE}/quorb.css VERBATIM)
list(APPEND quorb_web_outputs ${QUORB_WEB_DIR}/manifest.webmanifest)

# Last, what depends on every other file: the service worker, whose cache is named by a digest of the
# files it keeps; README.txt and the nginx configuration, with the Content-Security-Policy that admits
# index.html's own scripts by their digests; and the archive.
set(QUORB_WEB_ARCHIVE ${CMAKE_BINARY_DIR}/Quorb-${PROJECT_VERSION}-web.zip)
set(QUORB_WEB_NGINX ${CMAKE_BINARY_DIR}/host/quorb.nginx.conf)
add_custom_command(
  OUTPUT ${QUORB_WEB_ARCHIVE} ${QUORB_WEB_DIR}/sw.js ${QUORB_WEB_NGINX} ${CMAKE_BINARY_DIR}/host/README.txt
  COMMAND /usr/bin/python3 ${QUORB_WEB_PACKAGING}/finish_page.py ${QUORB_WEB_DIR} ${CMAKE_BINARY_DIR}/host
          ${QUORB_WEB_ARCHIVE} ${PROJECT_VERSION} ${quorb_web_files}
  DEPENDS quorb ${quorb_web_outputs}
          ${QUORB_WEB_PACKAGING}/finish_page.py ${QUORB_WEB_PACKAGING}/sw.js ${QUORB_WEB_PACKAGING}/README.txt
          ${QUORB_WEB_PACKAGING}/quorb.nginx.conf
  COMMENT "Packing the page into Quorb-${PROJECT_VERSION}-web.zip")
add_custom_target(quorb_web_page ALL DEPENDS ${QUORB_WEB_ARCHIVE})
