# Draws the pictures and the icon afresh into OUT and fails unless they are byte for byte the files
# in ASSETS, and these are the files NAMES lists (commas between them, as assets/pictures.cmake
# gives them): the committed files must be what their source draws. LAUNCHER, if given, runs TOOL
# (Wine for a Windows build).
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
execute_process(COMMAND ${LAUNCHER} "${TOOL}" "${OUT}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "make_pictures failed: ${status}")
endif()

file(GLOB drawn RELATIVE "${OUT}" "${OUT}/*.bmp" "${OUT}/*.png" "${OUT}/*.ico")
file(GLOB committed RELATIVE "${ASSETS}" "${ASSETS}/*.bmp" "${ASSETS}/*.png" "${ASSETS}/*.ico")
list(SORT drawn)
list(SORT committed)
string(REPLACE "," ";" listed "${NAMES}")
list(SORT listed)
if(NOT drawn STREQUAL committed OR NOT drawn STREQUAL listed)
  message(FATAL_ERROR "drawn: ${drawn}; committed: ${committed}; listed: ${listed}")
endif()
foreach(name IN LISTS drawn)
  file(SHA256 "${OUT}/${name}" drawn_hash)
  file(SHA256 "${ASSETS}/${name}" committed_hash)
  if(NOT drawn_hash STREQUAL committed_hash)
    message(FATAL_ERROR "${name} differs from what its source draws; run make_pictures into assets/")
  endif()
endforeach()
