# Reads the Windows program's resources back with windres and fails unless they hold what Explorer
# shows of it, a version resource of VERSION with the product's name, description and licence, and
# a manifest naming the Windows versions it supports and its awareness of each monitor's density,
# and the program's icon as its first icon group, with each of the sizes SIZES (wrestool and
# icotool read it back), and a PE header that makes it a windowed program, which the system starts
# with no console.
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
    "supportedOS Id=\"\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"\""  # Windows 10 and 11
    # Aware of each monitor's density, in the schema of Windows 10 1703 and, for older systems,
    # in that of 8.1, which Windows 7 reads as aware of the system's.
    "<dpiAwareness xmlns=\"\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\"\">PerMonitorV2, PerMonitor</dpiAwareness>"
    "<dpiAware xmlns=\"\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\"\">true/pm</dpiAware>")
foreach(text IN LISTS wanted)
  string(FIND "${resources}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${PROGRAM} has no ${text} among its resources:\n${resources}")
  endif()
endforeach()

execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE header RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT header MATCHES "Subsystem[ \t]+0*2[ \t]+\\(Windows GUI\\)")
  message(FATAL_ERROR "${PROGRAM} is not a Windows GUI program:\n${header}")
endif()

set(group ${CMAKE_CURRENT_BINARY_DIR}/program_icon_group.ico)
execute_process(COMMAND ${WRESTOOL} --extract --type=14 ${PROGRAM} OUTPUT_FILE ${group} RESULT_VARIABLE status)
execute_process(COMMAND ${WRESTOOL} --list --type=14 ${PROGRAM} OUTPUT_VARIABLE groups)
string(REGEX MATCHALL "--name=[^ ]+" group_names "${groups}")
list(GET group_names 0 first_group)
if(NOT status EQUAL 0 OR NOT first_group STREQUAL "--name=1")
  message(FATAL_ERROR "${PROGRAM} has no icon group 1 first among its icons:\n${groups}")
endif()
execute_process(COMMAND ${WRESTOOL} --extract --type=14 --name=1 ${PROGRAM} OUTPUT_FILE ${group})
execute_process(COMMAND ${ICOTOOL} --list ${group} OUTPUT_VARIABLE listed RESULT_VARIABLE status)
file(REMOVE ${group})
string(REGEX MATCHALL "--width=[0-9]+ --height=[0-9]+ --bit-depth=32" images "${listed}")
string(REPLACE "," ";" wanted_images "${SIZES}")
list(TRANSFORM wanted_images REPLACE "^(.+)$" "--width=\\1 --height=\\1 --bit-depth=32")
if(NOT images STREQUAL wanted_images)
  message(FATAL_ERROR "${PROGRAM}'s icon holds\n${listed}\nnot 32-bit images of ${SIZES} pixels")
endif()
