# The layer rule, built in: each library sees only its own folder and those of the libraries it
# uses, all the way down. Static libraries alone do not stop an upward call (symbols resolve at
# the final link), so each library compiles against an include root of its own,
# build/layers/NAME, holding links only to the folders it may see. An include of anything else
# fails to compile ("No such file or directory"), and the layer check (tools/layers) names the
# file and line of every include that breaks the rule.
#
# The sideways includes the component design needs (a component using another subsystem's live
# object through its class-wide `instance` slot) are listed in cmake/sideways-includes.txt, one
# including file and one header a line. A library's root links exactly those headers (and what
# they include), never their whole folder.

set(FLIPSIDE_SIDEWAYS_INCLUDES ${CMAKE_CURRENT_LIST_DIR}/sideways-includes.txt)
set_property(GLOBAL PROPERTY FLIPSIDE_LIBRARIES "")

# flipside_library(NAME [USES LIBRARY...] [LINKS EXTERNAL...]): a static library of every .cpp
# under the current folder, which may include the folders of the USES libraries.
function(flipside_library name)
  cmake_parse_arguments(L "" "" "USES;LINKS" ${ARGN})
  file(RELATIVE_PATH folder ${FLIPSIDE_ROOT} ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC ${L_USES} ${L_LINKS})
  set_target_properties(${name} PROPERTIES FLIPSIDE_FOLDER ${folder} FLIPSIDE_USES "${L_USES}")
  # A target that is not a layer (the game, the tests, the tools) sees the whole tree through
  # any library it links; the layers see only their own roots.
  target_include_directories(${name} INTERFACE
    $<$<NOT:$<BOOL:$<TARGET_PROPERTY:FLIPSIDE_FOLDER>>>:${FLIPSIDE_ROOT}>)
  set_property(GLOBAL APPEND PROPERTY FLIPSIDE_LIBRARIES ${name})
endfunction()

# The library whose folder holds `path` (the deepest one), or "" for a path outside them.
function(_flipside_owner path out)
  get_property(libs GLOBAL PROPERTY FLIPSIDE_LIBRARIES)
  set(best "")
  set(best_length 0)
  foreach(lib ${libs})
    get_target_property(folder ${lib} FLIPSIDE_FOLDER)
    string(LENGTH "${folder}/" length)
    string(SUBSTRING "${path}" 0 ${length} head)
    if(head STREQUAL "${folder}/" AND length GREATER best_length)
      set(best ${lib})
      set(best_length ${length})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# `lib` and every library below it.
function(_flipside_closure lib out)
  set(result ${lib})
  set(todo ${lib})
  while(todo)
    list(POP_FRONT todo current)
    get_target_property(uses ${current} FLIPSIDE_USES)
    foreach(used ${uses})
      if(NOT used IN_LIST result)
        list(APPEND result ${used})
        list(APPEND todo ${used})
      endif()
    endforeach()
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# `header` and every project header it includes, directly or not.
function(_flipside_header_closure header out)
  set(result ${header})
  set(todo ${header})
  while(todo)
    list(POP_FRONT todo current)
    if(NOT EXISTS ${FLIPSIDE_ROOT}/${current})
      continue()
    endif()
    file(STRINGS ${FLIPSIDE_ROOT}/${current} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" included "${line}")
      _flipside_owner(${included} owner)
      if(owner AND NOT included IN_LIST result)
        list(APPEND result ${included})
        list(APPEND todo ${included})
      endif()
    endforeach()
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(_flipside_link source link)
  get_filename_component(parent ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${source} ${link} SYMBOLIC)
endfunction()

# Call once, after every flipside_library: makes the include roots and writes
# build/layers/rules.txt for the layer check.
function(flipside_layers_done)
  get_property(libs GLOBAL PROPERTY FLIPSIDE_LIBRARIES)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${FLIPSIDE_SIDEWAYS_INCLUDES})

  # The allow-list: "FILE HEADER WHY", '#' comments.
  set(allowed_files "")
  set(allowed_headers "")
  file(STRINGS ${FLIPSIDE_SIDEWAYS_INCLUDES} entries)
  foreach(entry ${entries})
    string(REGEX REPLACE "#.*" "" entry "${entry}")
    if(entry MATCHES "^[ \t]*([^ \t]+)[ \t]+([^ \t]+)")
      list(APPEND allowed_files ${CMAKE_MATCH_1})
      list(APPEND allowed_headers ${CMAKE_MATCH_2})
    endif()
  endforeach()

  set(layers_dir ${CMAKE_BINARY_DIR}/layers)
  file(REMOVE_RECURSE ${layers_dir})
  set(rules "# Written by cmake/Layers.cmake: each library folder and the folders it sees.\n")
  foreach(lib ${libs})
    _flipside_closure(${lib} below)
    set(root ${layers_dir}/${lib})
    set(seen_folders "")
    foreach(seen ${below})
      get_target_property(folder ${seen} FLIPSIDE_FOLDER)
      list(APPEND seen_folders ${folder})
      _flipside_link(${FLIPSIDE_ROOT}/${folder} ${root}/${folder})
    endforeach()
    list(JOIN seen_folders " " seen_text)
    get_target_property(own_folder ${lib} FLIPSIDE_FOLDER)
    string(APPEND rules "${own_folder}: ${seen_text}\n")

    # The allowed headers, with every project header they include in turn.
    set(extra "")
    list(LENGTH allowed_files count)
    if(count GREATER 0)
      math(EXPR last "${count} - 1")
      foreach(i RANGE ${last})
        list(GET allowed_files ${i} from)
        list(GET allowed_headers ${i} header)
        _flipside_owner(${from} from_lib)
        _flipside_owner(${header} header_lib)
        # A library's own files, and the headers of the libraries below it, which its files may
        # include in turn.
        if(NOT header_lib OR NOT (from_lib STREQUAL lib OR (from_lib IN_LIST below AND from MATCHES "\\.h$")))
          continue()
        endif()
        if(from_lib STREQUAL lib AND NOT header_lib IN_LIST below)
          # The class-wide slot is defined in the header's library.
          target_link_libraries(${lib} PRIVATE ${header_lib})
        endif()
        _flipside_header_closure(${header} needed)
        list(APPEND extra ${needed})
      endforeach()
    endif()
    list(REMOVE_DUPLICATES extra)
    foreach(header ${extra})
      _flipside_owner(${header} header_lib)
      if(NOT header_lib IN_LIST below)
        _flipside_link(${FLIPSIDE_ROOT}/${header} ${root}/${header})
      endif()
    endforeach()
    target_include_directories(${lib} PRIVATE ${root})
  endforeach()
  foreach(top app bench desktop fuzz tests tools)
    string(APPEND rules "${top}: *\n")
  endforeach()
  file(WRITE ${layers_dir}/rules.txt "${rules}")
endfunction()
