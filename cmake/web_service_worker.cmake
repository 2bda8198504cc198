# Writes dist/sw.js from web/sw.js.in with the build's digest (of the program
# and its data) as the cache's name. Run by the build after each link:
#   cmake -DSOURCE=web/sw.js.in -DDIST=build-web/dist -P cmake/web_service_worker.cmake
set(digest "")
foreach(f swishline.js swishline.wasm swishline.data swishline-page.js index.html)
  file(MD5 "${DIST}/${f}" one)
  string(APPEND digest "${one}")
endforeach()
string(MD5 digest "${digest}")
string(SUBSTRING "${digest}" 0 16 BUILD_DIGEST)
configure_file("${SOURCE}" "${DIST}/sw.js" @ONLY)
