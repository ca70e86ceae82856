# The Windows program: Quorb.exe with its resources, the zip that ships it with a read-me, and its installer.
enable_language(RC)

# The resources, linked into the program and into every test that opens its windows.
set(QUORB_RESOURCE_DIR ${CMAKE_BINARY_DIR}/resources)
add_custom_command(
  OUTPUT ${QUORB_RESOURCE_DIR}/quorb_icon.rc
  COMMAND ${CMAKE_COMMAND} -DICO=${PROJECT_SOURCE_DIR}/assets/quorb.ico -DOUT=${QUORB_RESOURCE_DIR}/quorb_icon.rc
          -DGROUP=1 -DFIRST_ICON=30001 -P ${PROJECT_SOURCE_DIR}/assets/ico_to_rc.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/assets/quorb.ico ${PROJECT_SOURCE_DIR}/assets/ico_to_rc.cmake
  COMMENT "Writing the program icon as resources")
set(quorb_resource_inputs ${QUORB_RESOURCE_DIR}/quorb_icon.rc ${PROJECT_SOURCE_DIR}/assets/quorb.manifest)

# The pictures at every scale. The set for 96 dpi, which most screens show, is stored as drawn, so that
# making its bitmaps at the first paint is a copy of their rows; the others run-length encoded (BI_RLE8,
# which GDI decodes itself): the same pixels in less than half the bytes. pictures.rc names each set by
# the dpi it is drawn for (none for 96): SIGN_144.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(quorb_pictures_rc "// The pictures of every set, written by the build from assets/picture_scales.txt.\n")
foreach(picture IN LISTS QUORB_PICTURE_NAMES)
  string(TOUPPER ${picture} resource)
  foreach(scale dpi IN ZIP_LISTS QUORB_PICTURE_SCALES QUORB_PICTURE_DPIS)
    quorb_picture_suffix(${scale} suffix)
    set(drawn ${PROJECT_SOURCE_DIR}/assets/${picture}${suffix}.bmp)
    if(dpi EQUAL 96)
      list(APPEND quorb_resource_inputs ${drawn})
      string(APPEND quorb_pictures_rc "${resource} BITMAP \"${picture}${suffix}.bmp\"\n")
      continue()
    endif()
    set(encoded ${QUORB_RESOURCE_DIR}/${picture}${suffix}.rle.bmp)
    add_custom_command(
      OUTPUT ${encoded}
      COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/assets/bmp_to_rle8.py ${drawn} ${encoded}
      DEPENDS ${drawn} ${PROJECT_SOURCE_DIR}/assets/bmp_to_rle8.py)
    list(APPEND quorb_resource_inputs ${encoded})
    string(APPEND quorb_pictures_rc "${resource}_${dpi} BITMAP \"${picture}${suffix}.rle.bmp\"\n")
  endforeach()
endforeach()
file(CONFIGURE OUTPUT ${QUORB_RESOURCE_DIR}/pictures.rc CONTENT "${quorb_pictures_rc}")
list(APPEND quorb_resource_inputs ${QUORB_RESOURCE_DIR}/pictures.rc)
add_custom_target(quorb_generated_resources DEPENDS ${quorb_resource_inputs})

add_library(quorb_resources OBJECT ${PROJECT_SOURCE_DIR}/assets/quorb.rc)
target_include_directories(quorb_resources PRIVATE ${QUORB_RESOURCE_DIR} ${PROJECT_SOURCE_DIR}/assets)
add_dependencies(quorb_resources quorb_generated_resources)
set_source_files_properties(${PROJECT_SOURCE_DIR}/assets/quorb.rc PROPERTIES OBJECT_DEPENDS "${quorb_resource_inputs}")

# A GUI program (-mwindows) with a wide entry point (-municode), linked statically: it imports system DLLs only.
add_executable(Quorb WIN32 main_window/main.cpp)
target_link_libraries(Quorb PRIVATE quorb_program quorb_forms_win32 quorb_resources)
target_link_options(Quorb PRIVATE -municode $<$<CONFIG:Release,MinSizeRel>:-s>)
set_target_properties(Quorb PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# `cmake --build build/windows --target package` makes Quorb-1.0.0-win32.zip.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/package/README.txt NEWLINE_STYLE CRLF CONTENT [[
The Quorb ${PROJECT_VERSION}

A fortune-telling ball. Ask your question out loud, then press the left mouse
button on the ball: it shakes and shows its answer in its window. The right
mouse button opens a menu with Help and Exit.

Quorb.exe needs no installation: copy it anywhere and start it.
Windows 7 or later, 32 or 64 bit.

Home page: ${QUORB_HOMEPAGE_URL}
E-mail:    ${QUORB_AUTHOR_EMAIL}
]])
install(TARGETS Quorb RUNTIME DESTINATION .)
install(FILES ${CMAKE_BINARY_DIR}/package/README.txt DESTINATION .)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Quorb)
set(CPACK_PACKAGE_VENDOR ZORVIX)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME Quorb-${PROJECT_VERSION}-win32)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
include(CPack)

include(${CMAKE_CURRENT_LIST_DIR}/windows_installer.cmake)
