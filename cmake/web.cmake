# The browser build (emscripten; scripts/build-web configures it). SDL2 and
# Bullet are Debian's sources built with emscripten into SWISHLINE_WEB_DEPS
# (lib/, include/); the header-only libraries are Debian's headers copied
# there too. The targets keep the native build's names, so the modules and the
# game link the same way.
set(SWISHLINE_WEB_DEPS "" CACHE PATH "Prefix holding the emscripten builds of SDL2 and Bullet")
if(NOT EXISTS "${SWISHLINE_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "SWISHLINE_WEB_DEPS (${SWISHLINE_WEB_DEPS}) has no libSDL2.a: run scripts/build-web")
endif()
set(web_inc "${SWISHLINE_WEB_DEPS}/include")
set(web_lib "${SWISHLINE_WEB_DEPS}/lib")

# C++ exceptions are how content faults reach the hook that met them.
add_compile_options(-fexceptions)
# libc++ 14 has only the experimental coroutine header (coroutine_support.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

function(swishline_web_import name)
  cmake_parse_arguments(W "" "" "INCLUDES;LIBS;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(W_INCLUDES)
    set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${W_INCLUDES}")
  endif()
  if(W_LIBS)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${W_LIBS}")
  endif()
  if(W_OPTIONS)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_OPTIONS "${W_OPTIONS}")
  endif()
endfunction()

swishline_web_import(SDL2::SDL2 INCLUDES "${web_inc};${web_inc}/SDL2" LIBS "${web_lib}/libSDL2.a")
swishline_web_import(PkgConfig::BULLET INCLUDES "${web_inc}/bullet"
  LIBS "${web_lib}/libBulletSoftBody.a;${web_lib}/libBulletDynamics.a;${web_lib}/libBulletCollision.a;${web_lib}/libLinearMath.a")
swishline_web_import(PkgConfig::GLES OPTIONS "-sMIN_WEBGL_VERSION=2;-sMAX_WEBGL_VERSION=2")
swishline_web_import(nlohmann_json::nlohmann_json INCLUDES "${web_inc}")
swishline_web_import(glm::glm INCLUDES "${web_inc}")
# Web requests go through the browser's fetch, not libcurl.
swishline_web_import(CURL::libcurl OPTIONS "-sFETCH=1")
# Single-threaded: the page plays from any static server, no isolation headers.
swishline_web_import(Threads::Threads)
include_directories(SYSTEM "${web_inc}")

# The page: the program as .js + .wasm, its assets and fonts as one preloaded
# data file, and the page's own files (web/) copied beside them into dist/.
function(swishline_web_page target)
  set(fonts /usr/share/fonts/truetype/dejavu)
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=1048576
    -sFORCE_FILESYSTEM=1 -lidbfs.js -sMODULARIZE=0 -sEXIT_RUNTIME=0
    -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536
    # SDL2 built from source calls two runtime helpers (web/sdl_runtime.js).
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/sdl_runtime.js"
    "-sEXPORTED_RUNTIME_METHODS=['callMain','FS','IDBFS','ENV']"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@${fonts}/DejaVuSans.ttf"
    "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@${fonts}/DejaVuSans-Bold.ttf")
  set(dist "${CMAKE_BINARY_DIR}/dist")
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${dist}")
  file(GLOB page_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/web/page/*")
  # Every build: the page's files copied, the service worker named after the build.
  add_custom_target(web_page ALL
    COMMAND ${CMAKE_COMMAND} -E copy ${page_files} "${dist}/"
    COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/packaging/THIRD_PARTY_NOTICES.md" "${dist}/"
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR}/web/sw.js.in -DDIST=${dist}
      -P ${CMAKE_SOURCE_DIR}/cmake/web_service_worker.cmake
    DEPENDS ${target}
    COMMENT "Copying the page's files into dist/, the service worker named after the build")
endfunction()

# wasm-ld takes whole archives as GNU ld does (CMake knows no such feature for it).
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
