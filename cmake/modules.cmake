# Helpers shared by the engine modules, the game, tests and benchmarks.

# Warnings on for our own code, fatal when SWISHLINE_WERROR is on (scripts/test
# and CI turn it on; a packager's plain build does not stop on a new compiler's
# warning). Third-party headers come in as SYSTEM.
function(swishline_own_code target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    return()
  endif()
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wnon-virtual-dtor)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wshadow=local)  # GCC's spelling; clang has none
  endif()
  # GCC 12 at -O3 reports plain std::string concatenations ("#" + std::to_string(i))
  # as overlapping copies inside the standard library, a false positive of
  # that release only (GCC bug 105329); the check stays on for other compilers.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(SWISHLINE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()

# swishline_module(NAME DEPS ...): engine/NAME/*.cpp as the static library engine_NAME.
# A module without sources yet is an interface library, so the tree builds while it grows.
function(swishline_module name)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/${name}/*.cpp ${CMAKE_SOURCE_DIR}/engine/${name}/*/*.cpp)
  # Platform back ends: NAME_web.cpp in the browser build only, NAME_native.cpp
  # (and the libcurl files, NAME_curl.cpp) everywhere else.
  if(EMSCRIPTEN)
    list(FILTER sources EXCLUDE REGEX "_(native|curl)\\.cpp$")
  else()
    list(FILTER sources EXCLUDE REGEX "_web\\.cpp$")
  endif()
  if(sources)
    add_library(engine_${name} STATIC ${sources})
    swishline_own_code(engine_${name})
    target_link_libraries(engine_${name} PUBLIC ${M_DEPS})
  else()
    add_library(engine_${name} INTERFACE)
    target_include_directories(engine_${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(engine_${name} INTERFACE ${M_DEPS})
  endif()
endfunction()

# swishline_test(NAME LIBS ...): tests/NAME/*.cpp as the GoogleTest executable test_NAME.
function(swishline_test name)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${name}/*.cpp)
  if(NOT sources)
    return()
  endif()
  # Every test program fails on faults it did not expect (tests/support/fault_guard.cpp).
  add_executable(test_${name} ${sources} ${CMAKE_SOURCE_DIR}/tests/support/fault_guard.cpp)
  swishline_own_code(test_${name})
  target_link_libraries(test_${name} PRIVATE ${T_LIBS} engine_core GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(test_${name} PRIVATE SWISHLINE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    SWISHLINE_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "LP_NUM_THREADS=2;SDL_AUDIODRIVER=dummy")
endfunction()
