# `cmake --install`: the game, its assets, fonts and desktop integration in the
# places a desktop looks (PREFIX/bin, PREFIX/share/...). The installed binary
# finds PREFIX/share/swishline/assets relative to itself.
include(GNUInstallDirs)

install(TARGETS swishline RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The showcase and trajectory scenes are developers' tools: installed only when asked.
option(SWISHLINE_INSTALL_DEV_SCENES "Install the developer scenes (showcase, trajectory)" OFF)
set(dev_scene_rules)
if(NOT SWISHLINE_INSTALL_DEV_SCENES)
  set(dev_scene_rules REGEX "/scenes/(showcase|trajectory)\\.json$" EXCLUDE)
endif()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/swishline/assets
  PATTERN "README.md" EXCLUDE ${dev_scene_rules})

# The one outside asset: DejaVu Sans, copied so the game also runs where
# fonts-dejavu-core is not installed (the settings' fontsFolder is tried first).
set(SWISHLINE_FONTS_SOURCE "/usr/share/fonts/truetype/dejavu" CACHE PATH "Where DejaVu Sans is copied from at install")
foreach(face DejaVuSans DejaVuSans-Bold DejaVuSans-Oblique DejaVuSans-BoldOblique)
  if(EXISTS "${SWISHLINE_FONTS_SOURCE}/${face}.ttf")
    install(FILES "${SWISHLINE_FONTS_SOURCE}/${face}.ttf" DESTINATION ${CMAKE_INSTALL_DATADIR}/swishline/fonts)
  endif()
endforeach()

# The face for characters DejaVu lacks (names in Chinese, Japanese, Korean),
# from fonts-droid-fallback, copied beside DejaVu for the same reason.
set(SWISHLINE_FALLBACK_FONT "/usr/share/fonts-droid-fallback/truetype/DroidSansFallback.ttf" CACHE FILEPATH
  "The fallback face copied at install")
if(EXISTS "${SWISHLINE_FALLBACK_FONT}")
  install(FILES "${SWISHLINE_FALLBACK_FONT}" DESTINATION ${CMAKE_INSTALL_DATADIR}/swishline/fonts)
endif()

# The licences: the game's own, the notices of what it carries and links, and
# each font's licence beside the font (Debian's copyright files say it whole).
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/packaging/THIRD_PARTY_NOTICES.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
foreach(notice "fonts-dejavu-core:LICENSE-DejaVu.txt" "fonts-droid-fallback:LICENSE-DroidSansFallback.txt"
               "/usr/share/common-licenses/Apache-2.0:Apache-2.0.txt")
  string(REPLACE ":" ";" notice "${notice}")
  list(GET notice 0 from)
  list(GET notice 1 to)
  if(NOT IS_ABSOLUTE "${from}")
    set(from "/usr/share/doc/${from}/copyright")
  endif()
  if(EXISTS "${from}")
    install(FILES "${from}" DESTINATION ${CMAKE_INSTALL_DATADIR}/swishline/fonts RENAME "${to}")
  endif()
endforeach()

# AppStream: what software centres show of the game.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/com.yw.swishline.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/swishline.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The icons the desktop entry names (Icon=swishline), painted at build time
# from the window icon's recipe, each size on its own (by a program of the
# build machine: a cross build, such as the web's, has no desktop icons).
if(CMAKE_CROSSCOMPILING)
  return()
endif()
set(SWISHLINE_ICON_SIZES 48 64 128 256 512)
add_executable(paint_icons ${CMAKE_SOURCE_DIR}/packaging/paint_icons.cpp)
swishline_own_code(paint_icons)
target_link_libraries(paint_icons PRIVATE game engine)
set(icon_pngs)
foreach(size ${SWISHLINE_ICON_SIZES})
  list(APPEND icon_pngs ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}.png)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME swishline.png)
endforeach()
add_custom_command(OUTPUT ${icon_pngs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icons
  COMMAND paint_icons ${CMAKE_SOURCE_DIR}/assets/recipes/textures ${CMAKE_CURRENT_BINARY_DIR}/icons ${SWISHLINE_ICON_SIZES}
  DEPENDS paint_icons ${CMAKE_SOURCE_DIR}/assets/recipes/textures/ui.json
  COMMENT "Painting the desktop icons")
add_custom_target(desktop_icons ALL DEPENDS ${icon_pngs})
