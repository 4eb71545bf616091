# The packages, named <name>-<version>-<system>-<processor> and, for Debian, as Debian names them.
set(CPACK_PACKAGE_VENDOR "The seaside developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
set(CPACK_PACKAGE_DESCRIPTION
    "A small desktop toy: a 550 x 316 window shows a sea under a sky, with a
sailing ship and a swirled lollipop bobbing gently on it. The arrow keys
steer the ship; the first time it sails past a line on the right, a video
page on YouTube opens in the web browser. Escape ends it.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
string(TOLOWER ${CMAKE_SYSTEM_NAME} system)
set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-${system}-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
elseif(EMSCRIPTEN)
  # The page runs wherever a browser does: the zip is named for the web alone.
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-web)
  set(CPACK_STRIP_FILES OFF)
else()
  set(CPACK_GENERATOR DEB TGZ)
  set(SEASIDE_PACKAGE_MAINTAINER "The seaside developers <seaside@example.org>"
      CACHE STRING "The Debian package's maintainer, a name and an address")
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${SEASIDE_PACKAGE_MAINTAINER})
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The video page is opened through xdg-open.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
  set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/linux/cpack_per_package.cmake)
endif()
include(CPack)
