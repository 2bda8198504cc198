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

# The face for characters DejaVu lacks (names in Chinese, Japanese, Korean),
# from fonts-droid-fallback, copied beside DejaVu for the same reason.
set(SWISHLINE_FALLBACK_FONT "/usr/share/fonts-droid-fallback/truetype/DroidSansFallback.ttf" CACHE FILEPATH
  "The fallback face copied at install")
if(EXISTS "${SWISHLINE_FALLBACK_FONT}")
  install(FILES "${SWISHLINE_FALLBACK_FONT}" DESTINATION ${CMAKE_INSTALL_DATADIR}/swishline/fonts)
endif()

install(FILES ${CMAKE_SOURCE_DIR}/packaging/swishline.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The icon the desktop entry names (Icon=swishline): painted by the game
# itself from its recipes at install time, then installed like any file.
install(CODE "
  set(icon \"${CMAKE_CURRENT_BINARY_DIR}/swishline-icon.png\")
  execute_process(COMMAND \"$<TARGET_FILE:swishline>\" --write-icon \"\${icon}\" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR \"swishline --write-icon failed (\${rc})\")
  endif()
  file(INSTALL \"\${icon}\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps\"
       RENAME swishline.png)
")
