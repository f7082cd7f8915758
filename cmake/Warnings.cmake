# Warnings for the project's own targets. Third-party headers come in as system
# includes, so their warnings never fail our build.
#
# Warnings are fatal only with FIRECREW_WARNINGS_AS_ERRORS, which every preset
# turns on: our own builds stop on a new warning, while a hand-made build
# (plain cmake) still builds when a newer or older compiler warns about
# something new or raises a false alarm.
function(firecrew_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
    -Wcast-align -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)
  if(EMSCRIPTEN)
    # The browser build's library has only the pre-standard
    # <experimental/coroutine>, which its compiler calls deprecated at every
    # coroutine (platform/routine/coroutine.h picks it).
    target_compile_options(${target} PRIVATE -Wno-deprecated-experimental-coroutine)
  endif()
  if(FIRECREW_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
