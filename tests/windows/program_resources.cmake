# Reads the Windows program's resources back with windres and fails unless they hold what Explorer
# shows of it, a version resource of VERSION with the product's name, description and licence, and
# a manifest naming the Windows versions it supports; and no icon, so that its window keeps the
# system's default one.
execute_process(COMMAND ${WINDRES} -i ${PROGRAM} -O rc OUTPUT_VARIABLE resources ERROR_VARIABLE errors
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "windres cannot read ${PROGRAM}: ${errors}")
endif()

string(REPLACE "." ", " file_version "${VERSION}")
set(wanted
    "FILEVERSION ${file_version}, 0"
    "VALUE \"ProductName\", \"seaside\""
    "VALUE \"ProductVersion\", \"${VERSION}\""
    "VALUE \"FileVersion\", \"${VERSION}\""
    "VALUE \"FileDescription\", \"seaside, "
    "zlib licence"
    "RT_MANIFEST"
    "supportedOS Id=\"\"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}\"\""  # Windows 7
    "supportedOS Id=\"\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"\"") # Windows 10 and 11
foreach(text IN LISTS wanted)
  string(FIND "${resources}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${PROGRAM} has no ${text} among its resources:\n${resources}")
  endif()
endforeach()
if(resources MATCHES "ICON")
  message(FATAL_ERROR "${PROGRAM} carries an icon, which its window would show:\n${resources}")
endif()
