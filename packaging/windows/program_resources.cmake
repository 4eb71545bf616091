# What seaside.exe carries besides its code: a version resource, and a manifest naming the Windows
# versions it supports. MSVC's linker embeds a manifest listed as a source itself; MinGW's needs it
# as a resource.
configure_file(${CMAKE_CURRENT_LIST_DIR}/seaside.rc.in seaside.rc @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/seaside.exe.manifest.in seaside.exe.manifest @ONLY)
target_sources(seaside PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/seaside.rc)
if(MSVC)
  target_sources(seaside PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/seaside.exe.manifest)
else()
  set(manifest ${CMAKE_CURRENT_BINARY_DIR}/seaside.exe.manifest)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/manifest.rc.in manifest.rc @ONLY)
  target_sources(seaside PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/manifest.rc)
endif()
