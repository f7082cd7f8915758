# The engine layer as libraries the compiler keeps apart.
#
# Each layer is a static library `fc_platform_<name>` built from one folder
# of src/platform (or from named files of a folder that two layers share).
# Its sources and its users see its headers through an include root of its
# own in the build tree, `layers/<name>/platform/<folder>`, which holds a
# symlink to the folder (or to each of the layer's headers). A layer has no
# include path to src/ itself: the only headers it can reach are its own and
# those of the layers it USES (and theirs, in turn), so an include that
# climbs a layer, or reaches into a game folder, is "file not found".
#
#   firecrew_platform_layer(<name>
#     [FOLDER <folder>]      the folder under src/platform (default: <name>)
#     [FILES <stem>...]      only these files of the folder, each stem being a
#                            path without extension (the .h and the .cpp);
#                            a layer without FILES takes the folder's other
#                            files
#     [USES <layer>...]      the layers it may include
#     [LIBRARIES <target>...]   third-party libraries, private to the layer
#     [ONLY desktop|web])    built only for the desktop, or only for the
#                            browser (EMSCRIPTEN); its folder still belongs
#                            to it in the other build
#
# Layers are declared first and built by firecrew_platform_build_layers(),
# so that a folder's remainder is known whatever the order of declarations.
# New files need no edit: folders are globbed at every build.

set(FC_PLATFORM_DIR ${PROJECT_SOURCE_DIR}/src/platform)
set(FC_LAYERS_ROOT ${PROJECT_BINARY_DIR}/src/layers)

function(firecrew_platform_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FOLDER;ONLY" "FILES;USES;LIBRARIES")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "platform layer ${name}: unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_FOLDER)
    set(arg_FOLDER ${name})
  endif()
  if(arg_ONLY AND NOT arg_ONLY MATCHES "^(desktop|web)$")
    message(FATAL_ERROR "platform layer ${name}: ONLY takes desktop or web, not ${arg_ONLY}")
  endif()
  if(NOT IS_DIRECTORY ${FC_PLATFORM_DIR}/${arg_FOLDER})
    message(FATAL_ERROR "platform layer ${name}: there is no folder src/platform/${arg_FOLDER}")
  endif()
  # A layer left out of this build still owns its files of the folder.
  set_property(GLOBAL APPEND PROPERTY FC_LAYER_FOLDER_${arg_FOLDER}_LAYERS ${name})
  set_property(GLOBAL PROPERTY FC_LAYER_${name}_FOLDER ${arg_FOLDER})
  set_property(GLOBAL PROPERTY FC_LAYER_${name}_FILES ${arg_FILES})
  if((arg_ONLY STREQUAL "desktop" AND EMSCRIPTEN) OR (arg_ONLY STREQUAL "web" AND NOT EMSCRIPTEN))
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY FC_PLATFORM_LAYERS ${name})
  set_property(GLOBAL PROPERTY FC_LAYER_${name}_USES ${arg_USES})
  set_property(GLOBAL PROPERTY FC_LAYER_${name}_LIBRARIES ${arg_LIBRARIES})
endfunction()

# The sources and headers of one layer, as paths relative to its folder.
function(_firecrew_layer_files name out_sources out_headers)
  get_property(folder GLOBAL PROPERTY FC_LAYER_${name}_FOLDER)
  get_property(stems GLOBAL PROPERTY FC_LAYER_${name}_FILES)
  get_property(sharers GLOBAL PROPERTY FC_LAYER_FOLDER_${folder}_LAYERS)
  file(GLOB_RECURSE all_files CONFIGURE_DEPENDS RELATIVE ${FC_PLATFORM_DIR}/${folder}
       ${FC_PLATFORM_DIR}/${folder}/*.cpp ${FC_PLATFORM_DIR}/${folder}/*.h)

  if(stems)
    set(files)
    foreach(stem IN LISTS stems)
      set(matched)
      foreach(ext IN ITEMS h cpp)
        if(${stem}.${ext} IN_LIST all_files)
          list(APPEND matched ${stem}.${ext})
        endif()
      endforeach()
      if(NOT matched)
        message(FATAL_ERROR "platform layer ${name}: src/platform/${folder} has no ${stem}.h or ${stem}.cpp")
      endif()
      list(APPEND files ${matched})
    endforeach()
  else()
    # The folder's files that no other layer of the folder names.
    set(files ${all_files})
    foreach(other IN LISTS sharers)
      if(NOT other STREQUAL name)
        get_property(other_stems GLOBAL PROPERTY FC_LAYER_${other}_FILES)
        if(NOT other_stems)
          message(FATAL_ERROR "platform layers ${name} and ${other} both take the rest of src/platform/${folder}")
        endif()
        foreach(stem IN LISTS other_stems)
          list(REMOVE_ITEM files ${stem}.h ${stem}.cpp)
        endforeach()
      endif()
    endforeach()
  endif()

  set(sources ${files})
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  set(headers ${files})
  list(FILTER headers INCLUDE REGEX "\\.h$")
  set(${out_sources} ${sources} PARENT_SCOPE)
  set(${out_headers} ${headers} PARENT_SCOPE)
endfunction()

# The layer's include root: one symlink to the folder when the layer has it
# alone, otherwise one symlink per header of the layer.
function(_firecrew_layer_include_root name headers out_root)
  get_property(folder GLOBAL PROPERTY FC_LAYER_${name}_FOLDER)
  get_property(sharers GLOBAL PROPERTY FC_LAYER_FOLDER_${folder}_LAYERS)
  set(root ${FC_LAYERS_ROOT}/${name})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/platform)
  list(LENGTH sharers sharer_count)
  if(sharer_count EQUAL 1)
    file(CREATE_LINK ${FC_PLATFORM_DIR}/${folder} ${root}/platform/${folder} SYMBOLIC)
  else()
    foreach(header IN LISTS headers)
      get_filename_component(header_dir ${root}/platform/${folder}/${header} DIRECTORY)
      file(MAKE_DIRECTORY ${header_dir})
      file(CREATE_LINK ${FC_PLATFORM_DIR}/${folder}/${header} ${root}/platform/${folder}/${header} SYMBOLIC)
    endforeach()
  endif()
  set(${out_root} ${root} PARENT_SCOPE)
endfunction()

function(firecrew_platform_build_layers)
  # Every folder of the engine layer belongs to a layer, so a new folder
  # cannot be left out of the build (or out of the rules) unnoticed.
  file(GLOB folders LIST_DIRECTORIES true CONFIGURE_DEPENDS RELATIVE ${FC_PLATFORM_DIR} ${FC_PLATFORM_DIR}/*)
  foreach(folder IN LISTS folders)
    get_property(layers GLOBAL PROPERTY FC_LAYER_FOLDER_${folder}_LAYERS)
    if(IS_DIRECTORY ${FC_PLATFORM_DIR}/${folder} AND NOT layers)
      message(FATAL_ERROR "src/platform/${folder} belongs to no layer: declare it in src/CMakeLists.txt, "
                          "e.g. firecrew_platform_layer(${folder} USES core)")
    endif()
  endforeach()

  get_property(layers GLOBAL PROPERTY FC_PLATFORM_LAYERS)
  foreach(name IN LISTS layers)
    get_property(folder GLOBAL PROPERTY FC_LAYER_${name}_FOLDER)
    get_property(uses GLOBAL PROPERTY FC_LAYER_${name}_USES)
    get_property(libraries GLOBAL PROPERTY FC_LAYER_${name}_LIBRARIES)
    _firecrew_layer_files(${name} sources headers)
    if(NOT sources)
      message(FATAL_ERROR "platform layer ${name}: no source files in src/platform/${folder}")
    endif()
    _firecrew_layer_include_root(${name} "${headers}" root)
    list(TRANSFORM sources PREPEND ${FC_PLATFORM_DIR}/${folder}/)

    add_library(fc_platform_${name} STATIC ${sources})
    target_include_directories(fc_platform_${name} PUBLIC ${root})
    foreach(used IN LISTS uses)
      if(NOT used IN_LIST layers)
        message(FATAL_ERROR "platform layer ${name} uses ${used}, which is no layer")
      endif()
      target_link_libraries(fc_platform_${name} PUBLIC fc_platform_${used})
    endforeach()
    target_link_libraries(fc_platform_${name} PRIVATE ${libraries})
    firecrew_warnings(fc_platform_${name})
  endforeach()

  # The whole engine layer, for the game folders and the engine's tests.
  add_library(fc_platform INTERFACE)
  list(TRANSFORM layers PREPEND fc_platform_)
  target_link_libraries(fc_platform INTERFACE ${layers})
endfunction()
