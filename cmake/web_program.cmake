# The program as a page. build/web/page holds the page's files alone: index.html, quorb.js, quorb.wasm,
# the style sheet, the icons, the pictures at every scale, the web app manifest and the service worker,
# which any static web server can serve; the build's own files stay in build/web. Quorb-VERSION-web.zip
# packs the page with its read-me on serving it (README.txt) and a server configuration for nginx.
set(QUORB_WEB_DIR ${CMAKE_BINARY_DIR}/page)
set(QUORB_WEB_SOURCE ${PROJECT_SOURCE_DIR}/forms_runtime/web)
set(QUORB_WEB_PACKAGING ${PROJECT_SOURCE_DIR}/packaging/web)

add_executable(quorb main_window/main.cpp)
target_link_libraries(quorb PRIVATE quorb_program quorb_forms_web)
set_target_properties(quorb PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${QUORB_WEB_DIR})

set(quorb_web_files index.html quorb.css quorb.js quorb.wasm quorb.png manifest.webmanifest)
set(quorb_web_outputs)
# index.html fetches the pictures the screen needs from its first script: it gets their list from the build.
configure_file(${QUORB_WEB_SOURCE}/index.html ${QUORB_WEB_DIR}/index.html @ONLY)
configure_file(${QUORB_WEB_SOURCE}/quorb.css ${QUORB_WEB_DIR}/quorb.css COPYONLY)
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
  DEPENDS quorb ${quorb_web_outputs} ${QUORB_WEB_DIR}/index.html ${QUORB_WEB_DIR}/quorb.css
          ${QUORB_WEB_PACKAGING}/finish_page.py ${QUORB_WEB_PACKAGING}/sw.js ${QUORB_WEB_PACKAGING}/README.txt
          ${QUORB_WEB_PACKAGING}/quorb.nginx.conf
  COMMENT "Packing the page into Quorb-${PROJECT_VERSION}-web.zip")
add_custom_target(quorb_web_page ALL DEPENDS ${QUORB_WEB_ARCHIVE})
