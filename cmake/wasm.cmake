# The browser viewer: the viewer core and the browser console compiled to
# WebAssembly by clang (--target=wasm32, freestanding, the compiler's own
# <stdint.h> and <stddef.h>) and linked by wasm-ld with no C library, into
# wasm/selfdoc.wasm, which mkselfdoc carries to make HTML documents. Plain
# custom commands, like the DOS and Linux viewers': the host build and its
# flags are left alone, whatever compiler it uses.

set(SELFDOC_WASM_BUILT OFF)
set(SELFDOC_WASM_MODULE "")
set(SELFDOC_WASM_DIR ${PROJECT_BINARY_DIR}/wasm)

if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(SELFDOC_WASM_CXX ${CMAKE_CXX_COMPILER} CACHE FILEPATH "The clang that compiles the browser viewer")
else()
  find_program(SELFDOC_WASM_CXX NAMES clang++ clang DOC "The clang that compiles the browser viewer")
endif()
find_program(SELFDOC_WASM_LD NAMES wasm-ld wasm-ld-19 wasm-ld-18 wasm-ld-17 wasm-ld-16 wasm-ld-15 wasm-ld-14
             DOC "The linker of the browser viewer (lld)")

# Whether clang compiles freestanding wasm32 code and wasm-ld links it here.
function(selfdoc_wasm_probe result include_dir)
  set(${result} OFF PARENT_SCOPE)
  if(NOT SELFDOC_WASM_CXX OR NOT SELFDOC_WASM_LD)
    return()
  endif()
  execute_process(COMMAND ${SELFDOC_WASM_CXX} -print-resource-dir
                  OUTPUT_VARIABLE resource OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
  if(failed OR NOT EXISTS ${resource}/include/stdint.h)
    return()
  endif()
  set(probe ${SELFDOC_WASM_DIR}/probe)
  file(MAKE_DIRECTORY ${probe})
  file(WRITE ${probe}/probe.cpp "#include <stdint.h>\nextern \"C\" uint32_t probe(uint32_t a) { return a * 3; }\n")
  execute_process(COMMAND ${SELFDOC_WASM_CXX} --target=wasm32 -ffreestanding -nostdinc -isystem ${resource}/include
                          -c probe.cpp -o probe.o
                  WORKING_DIRECTORY ${probe} RESULT_VARIABLE compiled OUTPUT_QUIET ERROR_QUIET)
  if(NOT compiled EQUAL 0)
    return()
  endif()
  execute_process(COMMAND ${SELFDOC_WASM_LD} --no-entry --export=probe -o probe.wasm probe.o
                  WORKING_DIRECTORY ${probe} RESULT_VARIABLE linked OUTPUT_QUIET ERROR_QUIET)
  if(NOT linked EQUAL 0)
    return()
  endif()
  set(${result} ON PARENT_SCOPE)
  set(${include_dir} ${resource}/include PARENT_SCOPE)
endfunction()

selfdoc_wasm_probe(wasm_toolchain wasm_include)
if(NOT wasm_toolchain)
  message(STATUS "browser viewer: skipped (no clang that compiles --target=wasm32 with a wasm-ld beside it; "
                 "Debian: clang and lld); mkselfdoc pack --target html will say so")
else()
  set(SELFDOC_WASM_BUILT ON)
endif()

# What the module exports to the page, and the page's services it imports.
set(SELFDOC_WASM_EXPORTS
  start press waiting printed_view screen_cells cursor_row cursor_column segment_bytes glyph event_code_buffer
  key_for_event)
set(SELFDOC_WASM_IMPORTS ${PROJECT_SOURCE_DIR}/src/programs/wasm/page_imports.txt)

if(SELFDOC_WASM_BUILT)
  # Bulk memory turns the compiler's block copies and fills into
  # instructions, so the module needs no run-time routines.
  set(flags
    --target=wasm32 -std=c++20 -Os -mbulk-memory -ffreestanding -nostdinc -isystem ${wasm_include}
    -fno-exceptions -fno-rtti -fno-threadsafe-statics -ffunction-sections -fdata-sections
    -Wall -Wextra -Wpedantic -I${PROJECT_SOURCE_DIR}/src)
  selfdoc_freestanding_objects(objects COMPILER ${SELFDOC_WASM_CXX} DIR ${SELFDOC_WASM_DIR} WHAT "Browser viewer"
    FLAGS ${flags}
    SOURCES ${SELFDOC_CORE_SOURCES} console/video/pc_screen.cpp ${SELFDOC_BROWSER_SOURCES}
            programs/wasm/browser_main.cpp)
  set(exports)
  foreach(name ${SELFDOC_WASM_EXPORTS})
    list(APPEND exports --export=${name})
  endforeach()
  set(SELFDOC_WASM_MODULE ${SELFDOC_WASM_DIR}/selfdoc.wasm)
  add_custom_command(
    OUTPUT ${SELFDOC_WASM_MODULE}
    COMMAND ${SELFDOC_WASM_LD} --no-entry --gc-sections --strip-all --allow-undefined-file=${SELFDOC_WASM_IMPORTS}
            ${exports} -o ${SELFDOC_WASM_MODULE} ${objects}
    DEPENDS ${objects} ${SELFDOC_WASM_IMPORTS}
    COMMENT "Browser viewer: linking the WebAssembly module"
    VERBATIM)
  add_custom_target(selfdoc_wasm ALL DEPENDS ${SELFDOC_WASM_MODULE})
endif()

# src/ includes this file; the tests and the benchmark beside it need to know.
set(SELFDOC_WASM_BUILT ${SELFDOC_WASM_BUILT} PARENT_SCOPE)
