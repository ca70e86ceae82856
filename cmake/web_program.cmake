# The program as a page: build/web holds index.html, quorb.js, quorb.wasm, the style sheet, the icon and
# the pictures at every scale, which any static web server can serve; Quorb-VERSION-web.zip packs them.
set(QUORB_WEB_DIR ${CMAKE_BINARY_DIR})
set(QUORB_WEB_SOURCE ${PROJECT_SOURCE_DIR}/forms_runtime/web)

add_executable(quorb main_window/main.cpp)
target_link_libraries(quorb PRIVATE quorb_program quorb_forms_web)
set_target_properties(quorb PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${QUORB_WEB_DIR})

set(quorb_web_files index.html quorb.css quorb.js quorb.wasm quorb.png)
set(quorb_web_outputs)
# index.html fetches the pictures the screen needs from its first script: it gets their list from the build.
configure_file(${QUORB_WEB_SOURCE}/index.html ${QUORB_WEB_DIR}/index.html @ONLY)
configure_file(${QUORB_WEB_SOURCE}/quorb.css ${QUORB_WEB_DIR}/quorb.css COPYONLY)
configure_file(${PROJECT_SOURCE_DIR}/assets/quorb-64.png ${QUORB_WEB_DIR}/quorb.png COPYONLY)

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

set(QUORB_WEB_ARCHIVE ${QUORB_WEB_DIR}/Quorb-${PROJECT_VERSION}-web.zip)
add_custom_command(
  OUTPUT ${QUORB_WEB_ARCHIVE}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${QUORB_WEB_ARCHIVE} --format=zip ${quorb_web_files}
  WORKING_DIRECTORY ${QUORB_WEB_DIR}
  DEPENDS quorb ${quorb_web_outputs} ${QUORB_WEB_DIR}/index.html ${QUORB_WEB_DIR}/quorb.css
  COMMENT "Packing the page into Quorb-${PROJECT_VERSION}-web.zip")
add_custom_target(quorb_web_page ALL DEPENDS ${QUORB_WEB_ARCHIVE})
