# The zip's one folder, a whole static site: the page, the program and the pictures it fetches from
# beside it and the program's icon for its tab (the component page, which scripts/build-web.sh lays out in out/web/ too), and a README
# on putting it on a host and trying it locally, with the licence.
install(FILES ${PROJECT_BINARY_DIR}/platform/web/index.html $<TARGET_FILE:seaside>
              $<TARGET_FILE_DIR:seaside>/seaside.wasm ${scene_picture_files}
              ${PROJECT_SOURCE_DIR}/assets/${icon_png_prefix}32.png ${PROJECT_SOURCE_DIR}/assets/${icon_png_prefix}64.png
        DESTINATION . COMPONENT page)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/web/README.txt DESTINATION . COMPONENT about)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt COMPONENT about)
