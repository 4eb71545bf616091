# What seaside.exe carries besides its code: its icon, a version resource, and a manifest naming
# the Windows versions it supports and its awareness of the display's density. Each resource is
# compiled again when the file it embeds changes, which the resource compiler does not tell. MSVC's
# linker embeds a manifest listed as a source itself; MinGW's needs it as a resource.
set(icon_ico_file ${PROJECT_SOURCE_DIR}/assets/${icon_ico_name})
configure_file(${CMAKE_CURRENT_LIST_DIR}/seaside.rc.in seaside.rc @ONLY)
set_property(SOURCE ${CMAKE_CURRENT_BINARY_DIR}/seaside.rc TARGET_DIRECTORY seaside APPEND PROPERTY OBJECT_DEPENDS ${icon_ico_file})
configure_file(${CMAKE_CURRENT_LIST_DIR}/seaside.exe.manifest.in seaside.exe.manifest @ONLY)
target_sources(seaside PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/seaside.rc)
if(MSVC)
  target_sources(seaside PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/seaside.exe.manifest)
else()
  set(manifest ${CMAKE_CURRENT_BINARY_DIR}/seaside.exe.manifest)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/manifest.rc.in manifest.rc @ONLY)
  set_property(SOURCE ${CMAKE_CURRENT_BINARY_DIR}/manifest.rc TARGET_DIRECTORY seaside APPEND PROPERTY
               OBJECT_DEPENDS ${manifest})
  target_sources(seaside PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/manifest.rc)
endif()
