# Fails, naming each line, when a source under DIR includes a quoted path
# that starts with "./" or "../": the compiler resolves those beside the
# including file, past the layers' include roots.

if(NOT DEFINED DIR)
  message(FATAL_ERROR "check_relative_includes: DIR is not set")
endif()
file(GLOB_RECURSE sources ${DIR}/*.h ${DIR}/*.cpp)
if(NOT sources)
  message(FATAL_ERROR "check_relative_includes: no sources under ${DIR}")
endif()
set(found)
foreach(source IN LISTS sources)
  file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"\\.\\.?/")
  foreach(line IN LISTS lines)
    file(RELATIVE_PATH shown ${DIR} ${source})
    string(APPEND found "\n  ${shown}: ${line}")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "includes relative to the including file (spell them from the root):${found}")
endif()
list(LENGTH sources count)
message(STATUS "${count} sources, every include spelled from the root")
