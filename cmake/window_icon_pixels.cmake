# Writes window_icon_pixels.h into OUT_DIR: the image of ICO's entry of SIZE pixels, as the
# constants window_icon_size and window_icon_pixels (0xAARRGGBB, rows top to bottom), for a
# program that shows it on its window. The .ico's images are 32-bit bitmaps, rows bottom to top.
function(window_icon_pixels ICO SIZE OUT_DIR)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ICO})
  file(READ ${ICO} directory LIMIT 6 HEX)
  string(SUBSTRING "${directory}" 8 4 count_hex)
  string(SUBSTRING "${count_hex}" 2 2 high)
  string(SUBSTRING "${count_hex}" 0 2 low)
  math(EXPR count "0x${high}${low}")
  file(READ ${ICO} entries OFFSET 6 LIMIT ${count}*16 HEX)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    math(EXPR at "${i} * 32")
    string(SUBSTRING "${entries}" ${at} 2 width_hex)
    math(EXPR width "0x${width_hex}")
    if(width EQUAL SIZE)
      math(EXPR offset_at "${at} + 24")
      string(SUBSTRING "${entries}" ${offset_at} 8 offset_hex)
      string(REGEX REPLACE "(..)(..)(..)(..)" "\\4\\3\\2\\1" offset_hex "${offset_hex}")
      math(EXPR offset "0x${offset_hex}")
    endif()
  endforeach()
  if(NOT DEFINED offset)
    message(FATAL_ERROR "${ICO} holds no image of ${SIZE} pixels")
  endif()

  math(EXPR row_bytes "${SIZE} * 4")
  math(EXPR last_row "${SIZE} - 1")
  set(rows "")
  foreach(row RANGE ${last_row})
    math(EXPR row_offset "${offset} + 40 + (${last_row} - ${row}) * ${row_bytes}")
    file(READ ${ICO} bytes OFFSET ${row_offset} LIMIT ${row_bytes} HEX)
    string(REGEX REPLACE "(..)(..)(..)(..)" "0x\\4\\3\\2\\1," words "${bytes}")
    string(APPEND rows "    ${words}\n")
  endforeach()
  file(CONFIGURE OUTPUT ${OUT_DIR}/window_icon_pixels.h CONTENT "#pragma once

// Made by CMake from the program's icon, ${SIZE} pixels a side.

#include <array>
#include <cstdint>

inline constexpr int window_icon_size = ${SIZE};
inline constexpr std::array<std::uint32_t, ${SIZE} * ${SIZE}> window_icon_pixels{
${rows}};
")
endfunction()
