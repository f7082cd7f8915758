# Compiles one line, `#include "<HEADER>"`, with the include paths of one
# engine layer's own sources, and checks what the compiler says:
#   EXPECT=found    the header compiles
#   EXPECT=missing  the compile stops because the header cannot be found
# The header must exist under src/, so a misspelt case cannot pass as
# "missing".
#
# Variables: COMPILER, INCLUDES (paths joined by "|"), HEADER, EXPECT,
# SOURCE_DIR (the project's), WORK_DIR (for the probe file).

foreach(var IN ITEMS COMPILER INCLUDES HEADER EXPECT SOURCE_DIR WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_include: ${var} is not set")
  endif()
endforeach()
if(NOT EXISTS ${SOURCE_DIR}/src/${HEADER})
  message(FATAL_ERROR "check_include: src/${HEADER} does not exist")
endif()

string(REPLACE "|" ";" include_dirs "${INCLUDES}")
set(include_flags)
foreach(dir IN LISTS include_dirs)
  list(APPEND include_flags -I${dir})
endforeach()

string(MAKE_C_IDENTIFIER "${HEADER}" probe_name)
set(probe ${WORK_DIR}/${probe_name}.cpp)
file(WRITE ${probe} "#include \"${HEADER}\"\n")
execute_process(
  COMMAND ${COMPILER} -std=c++20 -fsyntax-only ${include_flags} ${probe}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)

if(EXPECT STREQUAL "found")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${HEADER} should compile in this layer, but:\n${output}")
  endif()
elseif(EXPECT STREQUAL "missing")
  # g++: "x.h: No such file or directory"; clang++: "'x.h' file not found".
  string(REPLACE "." "\\." header_pattern "${HEADER}")
  string(REGEX MATCH "[^\n]*(${header_pattern}: No such file or directory|'${header_pattern}' file not found)[^\n]*" line
               "${output}")
  if(status EQUAL 0 OR NOT line)
    message(FATAL_ERROR "${HEADER} should not be found from this layer, but the compiler said (status ${status}):\n${output}")
  endif()
  message(STATUS "refused as expected: ${line}")
else()
  message(FATAL_ERROR "check_include: EXPECT is found or missing, not ${EXPECT}")
endif()
