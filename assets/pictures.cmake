# The files of this folder, in one list for the program that draws them (tools/), the packages and
# the Windows build: the scene's three pictures, which the program reads from the folder it runs
# in, and the program's icon, as one PNG a size for the desktop's menu and as the .ico that the
# Windows program carries.
set(scene_picture_names background.bmp goodship.bmp lollipop.bmp)
set(icon_png_sizes 16 24 32 48 64 128 256)
set(icon_ico_sizes 16 24 32 48 64 256)
set(icon_ico_name seaside.ico)
# The sizes a page names: for its tab, and for a phone's home screen (the page's manifest).
set(icon_tab_sizes 32 64)
set(icon_home_screen_sizes 64 128 256)

# The PNG of each size is seaside-SIZE.png.
set(icon_png_prefix seaside-)
set(icon_png_names ${icon_png_sizes})
list(TRANSFORM icon_png_names REPLACE "^(.+)$" "${icon_png_prefix}\\1.png")
set(asset_names ${scene_picture_names} ${icon_png_names} ${icon_ico_name})
