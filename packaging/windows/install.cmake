# The zip's one folder: the program beside its pictures, which it reads from the folder Explorer
# starts it in, and a page for its Windows users and the licence as text files with Windows' line
# ends.
install(TARGETS seaside RUNTIME DESTINATION .)
install(FILES ${scene_picture_files} DESTINATION .)

function(install_as_windows_text source name)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} text)
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/text/${name} "${text}")
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/text/${name} DESTINATION .)
endfunction()
install_as_windows_text(${CMAKE_CURRENT_LIST_DIR}/README.txt README.txt)
install_as_windows_text(${PROJECT_SOURCE_DIR}/LICENSE LICENSE.txt)
