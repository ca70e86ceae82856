# The pictures and the screen scales they are drawn for, read once from assets/picture_scales.txt and
# written for every backend: a header for C++ here, and from these lists the resource lists of Qt and of
# Quorb.exe, and the page's script and index.html (QUORB_PICTURES_JS).
set(QUORB_PICTURE_NAMES sign ball_top ball_middle ball_bottom)
set(QUORB_PICTURE_SCALE_LIST ${PROJECT_SOURCE_DIR}/assets/picture_scales.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QUORB_PICTURE_SCALE_LIST})
file(STRINGS ${QUORB_PICTURE_SCALE_LIST} QUORB_PICTURE_SCALES REGEX "^[0-9]")
list(TRANSFORM QUORB_PICTURE_SCALES STRIP)
if(NOT QUORB_PICTURE_SCALES)
  message(FATAL_ERROR "no scales in ${QUORB_PICTURE_SCALE_LIST}")
endif()

# The file name's suffix of the set for a scale: none at 1, else @<scale>x.
function(quorb_picture_suffix scale out)
  if(scale STREQUAL "1")
    set(${out} "" PARENT_SCOPE)
  else()
    set(${out} "@${scale}x" PARENT_SCOPE)
  endif()
endfunction()

# The dpi a scale stands for on Windows, 96 times it: "1.25" is 120.
function(quorb_picture_dpi scale out)
  if(NOT scale MATCHES "^([0-9]+)(\\.([0-9]+))?$")
    message(FATAL_ERROR "not a scale: ${scale}")
  endif()
  set(whole ${CMAKE_MATCH_1})
  set(fraction "${CMAKE_MATCH_3}")
  string(LENGTH "${fraction}" digits)
  string(REPEAT 0 ${digits} zeros)
  set(unit 1${zeros})
  math(EXPR dpi "(${whole} * ${unit} + 0${fraction}) * 96")
  math(EXPR whole_dpi "${dpi} / ${unit}")
  math(EXPR rest "${dpi} % ${unit}")
  if(NOT rest EQUAL 0)
    message(FATAL_ERROR "the scale ${scale} is no whole number of dpi")
  endif()
  set(${out} ${whole_dpi} PARENT_SCOPE)
endfunction()

set(QUORB_PICTURE_DPIS)
foreach(scale IN LISTS QUORB_PICTURE_SCALES)
  quorb_picture_dpi(${scale} dpi)
  list(APPEND QUORB_PICTURE_DPIS ${dpi})
endforeach()
# Every backend takes the first set at or above a screen's scale, so the list goes smallest first.
set(quorb_sorted_dpis ${QUORB_PICTURE_DPIS})
list(SORT quorb_sorted_dpis COMPARE NATURAL)
list(REMOVE_DUPLICATES quorb_sorted_dpis)
if(NOT quorb_sorted_dpis STREQUAL QUORB_PICTURE_DPIS)
  message(FATAL_ERROR "the scales in ${QUORB_PICTURE_SCALE_LIST} are not each larger than the one before")
endif()

# Every picture of every set by its file name without .bmp, as the generator names them in assets/.
set(QUORB_PICTURE_FILES)
foreach(name IN LISTS QUORB_PICTURE_NAMES)
  foreach(scale IN LISTS QUORB_PICTURE_SCALES)
    quorb_picture_suffix(${scale} suffix)
    list(APPEND QUORB_PICTURE_FILES ${name}${suffix})
  endforeach()
endforeach()
list(JOIN QUORB_PICTURE_SCALES ", " quorb_scales_joined)
list(JOIN QUORB_PICTURE_DPIS ", " quorb_dpis_joined)

set(QUORB_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
file(CONFIGURE OUTPUT ${QUORB_GENERATED_DIR}/forms/picture_scales.h CONTENT [[
// The screen scales the pictures are drawn for, smallest first: written by the build from
// assets/picture_scales.txt.
#pragma once

#include <cstddef>
#include <iterator>

namespace forms::pictures {

// Each has a set of its own: NAME.bmp at 1, NAME@<scale>x.bmp at the others.
inline constexpr double kScales[] = {@quorb_scales_joined@};
// The same as Windows counts them, in dots per inch.
inline constexpr int kDpis[] = {@quorb_dpis_joined@};

// The index of the set a screen of this scale draws: its own, else the next larger one, averaged down,
// else the largest, enlarged.
constexpr std::size_t setFor(double scale) {
  for (std::size_t set = 0; set < std::size(kScales); ++set) {
    if (kScales[set] >= scale - 1e-9) return set;
  }
  return std::size(kScales) - 1;
}

}  // namespace forms::pictures
]] @ONLY)

# The same for the page's scripts, as a JavaScript object: {names: [...], scales: [...]}.
list(TRANSFORM QUORB_PICTURE_NAMES REPLACE "^(.+)$" "'\\1'" OUTPUT_VARIABLE quorb_names_quoted)
list(JOIN quorb_names_quoted ", " quorb_names_joined)
set(QUORB_PICTURES_JS "{names: [${quorb_names_joined}], scales: [${quorb_scales_joined}]}")
