# Read by CPack once for each package it makes. The Debian package installs the launcher on PATH,
# where the menu entry's Exec=seaside finds it; the tarball is unpacked anywhere, so it carries
# everything but the menu entry and its metainfo (the README tells how to add an entry for it).
if(CPACK_GENERATOR STREQUAL "TGZ")
  list(TRANSFORM CPACK_INSTALL_CMAKE_PROJECTS REPLACE "^ALL$" "Unspecified")
endif()
