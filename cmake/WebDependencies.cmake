# The browser build's libraries, under the same target names as the
# desktop's, so that the layers declare their libraries once.
#
# - Bullet and Recast/Detour are compiled for WebAssembly by
#   scripts/web-deps.sh from Debian's source packages into a cache outside
#   the clone; FIRECREW_WEB_DEPS names the finished install (the Makefile
#   passes it).
# - The header-only libraries (nlohmann-json, spdlog with fmt, CLI11, stb,
#   nanoflann) come from Debian's -dev packages through a folder of links in
#   the build tree: adding the host's include folder whole would let its C
#   library headers shadow emscripten's.
# - GL ES 3.0 is the browser's WebGL 2 and OpenAL is emscripten's own; both
#   are link options.

set(FIRECREW_WEB_DEPS "" CACHE PATH "Bullet and Recast/Detour built for WebAssembly by scripts/web-deps.sh")
set(FIRECREW_HOST_INCLUDE_DIR /usr/include CACHE PATH "Where Debian's header-only -dev packages put their headers")

if(NOT EXISTS "${FIRECREW_WEB_DEPS}/firecrew-web-deps.stamp")
  message(FATAL_ERROR "no finished WebAssembly build of Bullet and Recast/Detour at '${FIRECREW_WEB_DEPS}': "
                      "run scripts/web-deps.sh and pass its folder as -DFIRECREW_WEB_DEPS=... (make web does both)")
endif()

# The links to the header-only libraries, one per library, and the targets
# that carry them as system headers (their warnings are not ours).
set(FC_WEB_HEADERS ${PROJECT_BINARY_DIR}/web-headers)
file(REMOVE_RECURSE ${FC_WEB_HEADERS})
file(MAKE_DIRECTORY ${FC_WEB_HEADERS})
foreach(entry IN ITEMS nlohmann spdlog fmt CLI stb nanoflann.hpp)
  if(NOT EXISTS ${FIRECREW_HOST_INCLUDE_DIR}/${entry})
    message(FATAL_ERROR "${FIRECREW_HOST_INCLUDE_DIR}/${entry} is missing (run scripts/setup.sh web)")
  endif()
  file(CREATE_LINK ${FIRECREW_HOST_INCLUDE_DIR}/${entry} ${FC_WEB_HEADERS}/${entry} SYMBOLIC)
endforeach()

function(_firecrew_web_interface target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "INCLUDES;DEFINES;LIBRARIES;LINK_OPTIONS")
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}"
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${arg_INCLUDES}"
    INTERFACE_COMPILE_DEFINITIONS "${arg_DEFINES}"
    INTERFACE_LINK_LIBRARIES "${arg_LIBRARIES}"
    INTERFACE_LINK_OPTIONS "${arg_LINK_OPTIONS}")
endfunction()

_firecrew_web_interface(nlohmann_json::nlohmann_json INCLUDES ${FC_WEB_HEADERS})
# spdlog and fmt header-only: no compiled library of either for WebAssembly.
_firecrew_web_interface(spdlog::spdlog INCLUDES ${FC_WEB_HEADERS}
  DEFINES SPDLOG_HEADER_ONLY SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)
_firecrew_web_interface(CLI11::CLI11 INCLUDES ${FC_WEB_HEADERS})
# No threads in the browser build (platform/core/threads.h).
_firecrew_web_interface(Threads::Threads)

# stb's implementations, compiled once here (on the desktop libstb carries them).
set(FC_STB_SOURCE ${PROJECT_BINARY_DIR}/web-generated/stb_implementations.cpp)
file(WRITE ${FC_STB_SOURCE}.in
  "#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb_truetype.h>\n"
  "#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n")
configure_file(${FC_STB_SOURCE}.in ${FC_STB_SOURCE} COPYONLY)
add_library(fc_web_stb STATIC ${FC_STB_SOURCE})
target_include_directories(fc_web_stb SYSTEM PUBLIC ${FC_WEB_HEADERS}/stb)
_firecrew_web_interface(PkgConfig::STB INCLUDES ${FC_WEB_HEADERS}/stb LIBRARIES fc_web_stb)

set(FC_WEB_DEPS_LIB ${FIRECREW_WEB_DEPS}/lib)
_firecrew_web_interface(PkgConfig::BULLET INCLUDES ${FIRECREW_WEB_DEPS}/include/bullet
  LIBRARIES ${FC_WEB_DEPS_LIB}/libBulletSoftBody.a ${FC_WEB_DEPS_LIB}/libBulletDynamics.a
            ${FC_WEB_DEPS_LIB}/libBulletCollision.a ${FC_WEB_DEPS_LIB}/libLinearMath.a)
_firecrew_web_interface(Recast::Recast INCLUDES ${FIRECREW_WEB_DEPS}/include/recastnavigation
  LIBRARIES ${FC_WEB_DEPS_LIB}/libRecast.a)
_firecrew_web_interface(Recast::Detour INCLUDES ${FIRECREW_WEB_DEPS}/include/recastnavigation
  LIBRARIES ${FC_WEB_DEPS_LIB}/libDetour.a)
_firecrew_web_interface(Recast::DetourCrowd INCLUDES ${FIRECREW_WEB_DEPS}/include/recastnavigation
  LIBRARIES ${FC_WEB_DEPS_LIB}/libDetourCrowd.a Recast::Detour)

# WebGL 2 only: the GL ES 3.0 calls; the GL ES 3.1 ones are left out by the
# code under FC_GL_ES31=0.
_firecrew_web_interface(PkgConfig::GLESV2
  LINK_OPTIONS -sUSE_WEBGL2=1 -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2)
_firecrew_web_interface(PkgConfig::OPENAL LINK_OPTIONS -lopenal)
