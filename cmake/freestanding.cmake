# What every freestanding viewer's build does the same way, with its own
# compiler and flags in plain custom commands: the host build and its flags
# are left alone.

# The folders the compiler searches for <...> headers, in its order; empty
# when it cannot say.
function(selfdoc_header_search compiler result)
  set(${result} "" PARENT_SCOPE)
  execute_process(COMMAND ${compiler} -E -Wp,-v -xc++ /dev/null
                  ERROR_VARIABLE search OUTPUT_QUIET RESULT_VARIABLE failed)
  if(failed)
    return()
  endif()
  string(REGEX MATCHALL "\n [^\n]+" lines "${search}")
  set(folders)
  foreach(line ${lines})
    string(STRIP "${line}" folder)
    list(APPEND folders ${folder})
  endforeach()
  set(${result} ${folders} PARENT_SCOPE)
endfunction()

# Compiles each of SOURCES (relative to src/, or absolute for a generated
# one) with COMPILER and FLAGS into an object of its own under DIR/obj,
# the headers it includes its dependencies. Sets result to the objects, in
# the order of the sources, which is the order they are linked in. WHAT
# names the viewer in the build's messages.
function(selfdoc_freestanding_objects result)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "COMPILER;DIR;WHAT" "FLAGS;SOURCES")
  set(objects)
  foreach(source ${arg_SOURCES})
    if(IS_ABSOLUTE ${source})
      file(RELATIVE_PATH name ${PROJECT_BINARY_DIR} ${source})
    else()
      set(name ${source})
      set(source ${PROJECT_SOURCE_DIR}/src/${source})
    endif()
    string(REGEX REPLACE "[/.]" "_" name "${name}")
    set(object ${arg_DIR}/obj/${name}.o)
    add_custom_command(
      OUTPUT ${object}
      COMMAND ${arg_COMPILER} ${arg_FLAGS} -MD -MF ${object}.d -c ${source} -o ${object}
      DEPENDS ${source}
      DEPFILE ${object}.d
      COMMENT "${arg_WHAT}: compiling ${name}"
      VERBATIM)
    list(APPEND objects ${object})
  endforeach()
  set(${result} ${objects} PARENT_SCOPE)
endfunction()

# The template mkselfdoc carries: the viewer with every symbol stripped.
# strip writes the time it runs into a PE header unless SOURCE_DATE_EPOCH
# names another: 0, as the linker leaves it, so that every build of the
# template, and every program made from it, is the same.
function(selfdoc_stripped_template strip_tool viewer template what)
  add_custom_command(
    OUTPUT ${template}
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0 ${strip_tool} --strip-all -o ${template} ${viewer}
    DEPENDS ${viewer}
    COMMENT "${what}: stripping the template mkselfdoc carries"
    VERBATIM)
endfunction()
