# The Windows installer, Quorb-<version>.msi, built by wixl from packaging/windows/quorb.wxs.
find_program(QUORB_WIXL wixl)
if(NOT QUORB_WIXL)
  message(FATAL_ERROR "wixl builds the Windows installer: install the Debian package wixl")
endif()

# Every version's installer upgrades every other one through this code, which never changes. Each version's
# ProductCode is derived from it and the version, so that it changes with the version and with it only.
set(QUORB_MSI_UPGRADE_CODE 5E0C3B7A-9D41-4F26-8A8B-2F6D1C93E4B7)

# The publisher is the maintainer's name, the contact the maintainer's address.
string(REGEX REPLACE " *<.*$" "" QUORB_PUBLISHER "${QUORB_MAINTAINER}")
set(QUORB_CONTACT "${QUORB_AUTHOR_EMAIL}")
if(QUORB_MAINTAINER MATCHES "<([^>]+)>")
  set(QUORB_CONTACT "${CMAKE_MATCH_1}")
endif()

# The texts every version's installer shows, as definitions the WiX source includes: wixl reads text
# beyond ASCII from a file, not from its command line.
foreach(text IN ITEMS "${PROJECT_NAME}" "${PROJECT_DESCRIPTION}" "${QUORB_PUBLISHER}" "${QUORB_CONTACT}" "${QUORB_HOMEPAGE_LINK}")
  if(text MATCHES "\"")
    message(FATAL_ERROR "The installer's texts cannot hold a double quote: ${text}")
  endif()
endforeach()
set(QUORB_MSI_SETTINGS_DIR ${CMAKE_BINARY_DIR}/installer)
file(CONFIGURE OUTPUT ${QUORB_MSI_SETTINGS_DIR}/settings.wxi CONTENT [[
<?xml version="1.0" encoding="utf-8"?>
<!-- Written by the build from its settings (cmake/windows_installer.cmake). -->
<Include>
  <?define UpgradeCode="${QUORB_MSI_UPGRADE_CODE}"?>
  <?define ProductName="${PROJECT_NAME}"?>
  <?define Description="${PROJECT_DESCRIPTION}"?>
  <?define Publisher="${QUORB_PUBLISHER}"?>
  <?define Contact="${QUORB_CONTACT}"?>
  <?define HomePage="${QUORB_HOMEPAGE_LINK}"?>
</Include>
]])

# quorb_windows_installer(TARGET VERSION PROGRAM_FILE MSI_FILE): builds MSI_FILE, the installer of that version
# with PROGRAM_FILE as its Quorb.exe, as part of TARGET (built by default).
function(quorb_windows_installer target version program msi)
  string(UUID product_code NAMESPACE ${QUORB_MSI_UPGRADE_CODE} NAME "${PROJECT_NAME} ${version}" TYPE SHA1 UPPER)
  set(source ${PROJECT_SOURCE_DIR}/packaging/windows/quorb.wxs)
  # wixl takes the files it packs by paths relative to its working folder only.
  set(icon ${PROJECT_SOURCE_DIR}/assets/quorb.ico)
  file(RELATIVE_PATH icon_path ${CMAKE_BINARY_DIR} ${icon})
  add_custom_command(
    OUTPUT ${msi}
    COMMAND ${QUORB_WIXL} --arch x86 --output ${msi} --includedir ${QUORB_MSI_SETTINGS_DIR}
            -D ProductCode=${product_code} -D Version=${version}
            -D "ProgramFile=$<PATH:RELATIVE_PATH,${program},${CMAKE_BINARY_DIR}>" -D IconFile=${icon_path}
            ${source}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    DEPENDS ${source} ${QUORB_MSI_SETTINGS_DIR}/settings.wxi ${program} ${icon}
    COMMENT "Building the installer ${msi}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${msi})
endfunction()

set(QUORB_MSI ${CMAKE_BINARY_DIR}/Quorb-${PROJECT_VERSION}.msi)
quorb_windows_installer(quorb_msi ${PROJECT_VERSION} $<TARGET_FILE:Quorb> ${QUORB_MSI})
