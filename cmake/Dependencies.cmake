# Every library comes from Debian's archive (scripts/setup.sh installs them).
# The browser build finds its own (cmake/WebDependencies.cmake).
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()

find_package(PkgConfig REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(spdlog REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)

# Recast/Detour ships no CMake config: find the headers and the three
# libraries the navigation piece uses and wrap them in imported targets.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(recast_lib IN ITEMS Recast Detour DetourCrowd)
  find_library(RECAST_${recast_lib}_LIBRARY ${recast_lib} REQUIRED)
  add_library(Recast::${recast_lib} UNKNOWN IMPORTED)
  set_target_properties(Recast::${recast_lib} PROPERTIES
    IMPORTED_LOCATION "${RECAST_${recast_lib}_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${RECAST_INCLUDE_DIR}")
endforeach()
set_property(TARGET Recast::DetourCrowd PROPERTY INTERFACE_LINK_LIBRARIES Recast::Detour)

if(FIRECREW_BUILD_TESTS)
  find_package(GTest REQUIRED)
  if(NOT TARGET GTest::gmock_main)
    message(FATAL_ERROR "GoogleTest's gmock was not found (Debian's libgmock-dev)")
  endif()
  include(GoogleTest)
endif()
if(FIRECREW_BUILD_BENCH)
  find_package(benchmark REQUIRED)
  # nanoflann is the yardstick of the k-d tree benchmark only; it is
  # header-only and ships no CMake config.
  find_path(NANOFLANN_INCLUDE_DIR nanoflann.hpp REQUIRED)
endif()

# Window, GL ES 3 context and input; GL ES 3.1 linked directly (glvnd's
# libGLESv2, no loader); EGL for the surfaceless headless context; stb for
# the font rasteriser and the PNG writer (libstb carries the implementations).
find_package(SDL2 REQUIRED)
pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
set(OpenGL_GL_PREFERENCE GLVND)
find_package(OpenGL REQUIRED COMPONENTS EGL)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
# Sound: OpenAL (OpenAL Soft here; Emscripten ships its own for the browser).
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
