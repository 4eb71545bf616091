# The zip's one folder, a whole static site: the page, the program and the pictures it fetches from
# beside it, the program's icon for its tab and a home screen, the page's manifest and the worker that
# keeps it for a visit without the network (the component page, which scripts/build-web.sh lays out
# in out/web/ too), and a README
# on putting it on a host and trying it locally, with the licence.
set(page_icon_sizes ${icon_tab_sizes} ${icon_home_screen_sizes})
list(REMOVE_DUPLICATES page_icon_sizes)
list(TRANSFORM page_icon_sizes REPLACE "^(.+)$" "${PROJECT_SOURCE_DIR}/assets/${icon_png_prefix}\\1.png"
     OUTPUT_VARIABLE page_icons)
install(FILES ${PROJECT_BINARY_DIR}/platform/web/index.html $<TARGET_FILE:seaside>
              $<TARGET_FILE_DIR:seaside>/seaside.wasm ${scene_picture_files} ${page_icons}
              ${PROJECT_BINARY_DIR}/platform/web/seaside.webmanifest ${PROJECT_BINARY_DIR}/platform/web/offline.js
        DESTINATION . COMPONENT page)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/web/README.txt DESTINATION . COMPONENT about)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt COMPONENT about)
