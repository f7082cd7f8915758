# Run at every build (cmake -P): writes the commit the sources are built from
# into OUTPUT as a C++ source. The file is rewritten only when its text
# changes, so an unchanged commit recompiles nothing.
#   -DGIT=path of git (may be empty)  -DSOURCE_DIR=...  -DOUTPUT=...
set(commit "unknown")
set(modified "false")
if(GIT)
  execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
                  OUTPUT_VARIABLE head RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT failed AND head MATCHES "^[0-9a-f]+$")
    set(commit "${head}")
    # Tracked files that differ from the commit; untracked files do not count.
    execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" status --porcelain --untracked-files=no
                    OUTPUT_VARIABLE changes RESULT_VARIABLE failed ERROR_QUIET)
    if(NOT failed AND NOT changes STREQUAL "")
      set(modified "true")
    endif()
  endif()
endif()

set(text "// Written by cmake/BuildCommit.cmake at build time.
#include \"app/cli/build_commit.h\"

namespace fc {

const char* BuildCommit() { return \"${commit}\"; }
bool BuiltWithUncommittedChanges() { return ${modified}; }

}  // namespace fc
")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
else()
  set(old "")
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
