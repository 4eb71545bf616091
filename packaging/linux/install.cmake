# Debian's layout for games: the launcher in games/, which is on PATH there; the program in a
# folder of its own where architecture-dependent files off PATH go; the pictures among the games'
# data. Nothing installed names the prefix, so the tree works wherever it is unpacked.
set(CMAKE_INSTALL_BINDIR games CACHE PATH "Where the launcher goes")
set(CMAKE_INSTALL_LIBEXECDIR lib/games CACHE PATH "Where the program goes, in a folder of its own")
set(CMAKE_INSTALL_DATADIR share/games CACHE PATH "Where the pictures go, in a folder of their own")
include(GNUInstallDirs)

set(program_dir ${CMAKE_INSTALL_LIBEXECDIR}/${PROJECT_NAME})
set(pictures_dir ${CMAKE_INSTALL_DATADIR}/${PROJECT_NAME})
cmake_path(ABSOLUTE_PATH program_dir BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX} OUTPUT_VARIABLE program_full_dir)
cmake_path(ABSOLUTE_PATH pictures_dir BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX} OUTPUT_VARIABLE pictures_full_dir)

install(TARGETS seaside RUNTIME DESTINATION ${program_dir})
install(FILES ${scene_picture_files} DESTINATION ${pictures_dir})

# The launcher finds the program and the pictures from where it lies itself.
file(RELATIVE_PATH program_from_launcher ${CMAKE_INSTALL_FULL_BINDIR} ${program_full_dir}/seaside)
file(RELATIVE_PATH pictures_from_launcher ${CMAKE_INSTALL_FULL_BINDIR} ${pictures_full_dir})
configure_file(${CMAKE_CURRENT_LIST_DIR}/seaside.in launcher/seaside @ONLY)
install(PROGRAMS ${CMAKE_CURRENT_BINARY_DIR}/launcher/seaside DESTINATION ${CMAKE_INSTALL_BINDIR})

# The menu entry starts the launcher by name, as one on PATH, and the metainfo lists that entry: a
# component of their own, which the tarball, unpacked off PATH, goes without (cpack_per_package.cmake).
install(FILES ${CMAKE_CURRENT_LIST_DIR}/seaside.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications
        COMPONENT menu_entry)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/org.example.seaside.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo
        COMPONENT menu_entry)
foreach(pixels IN LISTS icon_png_sizes)
  install(FILES ${PROJECT_SOURCE_DIR}/assets/${icon_png_prefix}${pixels}.png
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${pixels}x${pixels}/apps RENAME seaside.png)
endforeach()

# Debian's manual pages and changelogs are compressed at the highest level, with no name or time
# kept in them, so that the same sources make the same package.
find_program(GZIP gzip REQUIRED)
function(install_gzipped source destination)
  cmake_path(GET source FILENAME name)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  execute_process(COMMAND ${GZIP} -9nc ${source} OUTPUT_FILE ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz
                  COMMAND_ERROR_IS_FATAL ANY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz DESTINATION ${destination})
endfunction()

# The manual page gives the video's address as the scene's constants hold it.
set(scene_constants ${PROJECT_SOURCE_DIR}/scene/scene_constants.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${scene_constants})
file(STRINGS ${scene_constants} video_line REGEX "video_command")
string(REGEX MATCH "https://[^\"]+" video_address "${video_line}")
if(NOT video_address)
  message(FATAL_ERROR "no video address found in ${scene_constants}")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/seaside.6.in manual/seaside.6 @ONLY)
install_gzipped(${CMAKE_CURRENT_BINARY_DIR}/manual/seaside.6 ${CMAKE_INSTALL_MANDIR}/man6)

# The package's own history, whose newest entry must be this version's.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/changelog newest LIMIT_COUNT 1)
if(NOT newest MATCHES "^${PROJECT_NAME} \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/linux/changelog starts with \"${newest}\", not with version ${PROJECT_VERSION}")
endif()
install_gzipped(${CMAKE_CURRENT_LIST_DIR}/changelog ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# What the README links to and shows, so that its links hold in the installed tree too.
install(FILES ${PROJECT_SOURCE_DIR}/docs/building.md ${PROJECT_SOURCE_DIR}/docs/design.md
        ${PROJECT_SOURCE_DIR}/docs/figures.md ${PROJECT_SOURCE_DIR}/docs/figures-scaling.md
        ${PROJECT_SOURCE_DIR}/docs/figures-web.md ${PROJECT_SOURCE_DIR}/docs/scaling.md
        ${PROJECT_SOURCE_DIR}/docs/testing.md ${PROJECT_SOURCE_DIR}/docs/wayland.md
        ${PROJECT_SOURCE_DIR}/docs/screenshot.png ${PROJECT_SOURCE_DIR}/docs/screenshot-2x.png
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
