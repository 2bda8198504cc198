# `cmake --install`: the game, its assets, fonts and desktop integration in the
# places a desktop looks (PREFIX/bin, PREFIX/share/...). The installed binary
# finds PREFIX/share/swishline/assets relative to itself.
include(GNUInstallDirs)

install(TARGETS swishline RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/swishline/assets
  PATTERN "README.md" EXCLUDE)

# The one outside asset: DejaVu Sans, copied so the game also runs where
# fonts-dejavu-core is not installed (the settings' fontsFolder is tried first).
set(SWISHLINE_FONTS_SOURCE "/usr/share/fonts/truetype/dejavu" CACHE PATH "Where DejaVu Sans is copied from at install")
foreach(face DejaVuSans DejaVuSans-Bold DejaVuSans-Oblique DejaVuSans-BoldOblique)
  if(EXISTS "${SWISHLINE_FONTS_SOURCE}/${face}.ttf")
    install(FILES "${SWISHLINE_FONTS_SOURCE}/${face}.ttf" DESTINATION ${CMAKE_INSTALL_DATADIR}/swishline/fonts)
  endif()
endforeach()

install(FILES ${CMAKE_SOURCE_DIR}/packaging/swishline.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
