# The DOS viewer: the viewer core and the DOS console services compiled to
# 16-bit real-mode code by g++ (-m16), linked by ld into a load module of
# two parts, the code segment's and the data segment's (dos/selfdoc-dos.bin),
# which mkselfdoc carries to make DOS programs. Plain custom commands: the host build and
# its flags are left alone, and the host build may use another compiler
# (clang): the real-mode code is always g++'s, found beside it or on PATH.
option(SELFDOC_DOS "Build the DOS viewer and let mkselfdoc pack --target dos" ON)

set(SELFDOC_DOS_BUILT OFF)
set(SELFDOC_DOS_DIR ${PROJECT_BINARY_DIR}/dos)
set(SELFDOC_DOS_SOURCE ${PROJECT_SOURCE_DIR}/src/programs/dos)

# The g++ that builds the real-mode code: the host compiler when it is g++,
# else the g++ on PATH.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(SELFDOC_DOS_CXX ${CMAKE_CXX_COMPILER} CACHE FILEPATH "The g++ that compiles the DOS viewer")
else()
  find_program(SELFDOC_DOS_CXX NAMES g++ DOC "The g++ that compiles the DOS viewer")
endif()

# Whether g++ -m16 and ld -m elf_i386 make a flat real-mode image here.
function(selfdoc_dos_probe result ld_flags)
  set(probe ${SELFDOC_DOS_DIR}/probe)
  file(MAKE_DIRECTORY ${probe})
  file(WRITE ${probe}/probe.cpp "extern \"C\" int probe(int a) { return a * 3; }\n")
  set(${result} OFF PARENT_SCOPE)
  if(NOT SELFDOC_DOS_CXX)
    return()
  endif()
  execute_process(COMMAND ${SELFDOC_DOS_CXX} -m16 -march=i386 -ffreestanding -fno-pic -c probe.cpp -o probe.o
                  WORKING_DIRECTORY ${probe} RESULT_VARIABLE compiled OUTPUT_QUIET ERROR_QUIET)
  if(NOT compiled EQUAL 0 OR NOT SELFDOC_DOS_LD OR NOT CMAKE_OBJCOPY)
    return()
  endif()
  execute_process(COMMAND ${SELFDOC_DOS_LD} -m elf_i386 -Ttext=0x100 -e probe -o probe.elf probe.o
                  WORKING_DIRECTORY ${probe} RESULT_VARIABLE linked OUTPUT_QUIET ERROR_QUIET)
  if(NOT linked EQUAL 0)
    return()
  endif()
  execute_process(COMMAND ${SELFDOC_DOS_LD} -m elf_i386 --no-warn-rwx-segments -Ttext=0x100 -e probe -o probe.elf probe.o
                  WORKING_DIRECTORY ${probe} RESULT_VARIABLE quiet OUTPUT_QUIET ERROR_QUIET)
  if(quiet EQUAL 0)
    set(${ld_flags} --no-warn-rwx-segments PARENT_SCOPE)
  endif()
  set(${result} ON PARENT_SCOPE)
endfunction()

if(SELFDOC_DOS)
  find_program(SELFDOC_DOS_LD NAMES ld)
  set(dos_ld_flags "")
  selfdoc_dos_probe(dos_toolchain dos_ld_flags)
  if(NOT dos_toolchain)
    message(STATUS "DOS viewer: skipped (no g++ whose -m16 and ld -m elf_i386 build it here); "
                   "mkselfdoc pack --target dos will say so")
  else()
    set(SELFDOC_DOS_BUILT ON)
  endif()
endif()

if(SELFDOC_DOS_BUILT)
  execute_process(COMMAND ${SELFDOC_DOS_CXX} -print-file-name=include
                  OUTPUT_VARIABLE gcc_include OUTPUT_STRIP_TRAILING_WHITESPACE)

  # Real mode, 386 instructions, no library underneath: no exceptions, no
  # run-time types, no guards for threads, no floating point. The only
  # headers are the compiler's own freestanding ones (<stdint.h>,
  # <stddef.h>) and the project's.
  set(SELFDOC_DOS_CXX_FLAGS
    -std=c++20 -DSELFDOC_CLASSIC_LAYOUT=1 -m16 -march=i386 -Os -ffreestanding -fno-pic -fno-exceptions -fno-rtti
    -fno-threadsafe-statics -fno-asynchronous-unwind-tables -mregparm=3 -mpreferred-stack-boundary=2
    -mgeneral-regs-only -fno-delete-null-pointer-checks --param=min-pagesize=0
    -fno-stack-protector -fcf-protection=none -ffunction-sections -fdata-sections
    -Wall -Wextra -Wpedantic
    -nostdinc -isystem ${gcc_include}
    -I${PROJECT_SOURCE_DIR}/src)

  set(dos_start_object ${SELFDOC_DOS_DIR}/obj/dos_start.o)
  add_custom_command(
    OUTPUT ${dos_start_object}
    COMMAND ${SELFDOC_DOS_CXX} -m16 -c ${SELFDOC_DOS_SOURCE}/dos_start.S -o ${dos_start_object}
    DEPENDS ${SELFDOC_DOS_SOURCE}/dos_start.S
    COMMENT "DOS viewer: assembling the start-up code"
    VERBATIM)
  selfdoc_freestanding_objects(dos_objects COMPILER ${SELFDOC_DOS_CXX} DIR ${SELFDOC_DOS_DIR} WHAT "DOS viewer"
    FLAGS ${SELFDOC_DOS_CXX_FLAGS}
    SOURCES ${SELFDOC_VIEWER_SOURCES}
            console/dos/dos_console.cpp
            console/dos/dos_display.cpp
            programs/dos/dos_main.cpp
            programs/dos/dos_runtime.cpp)

  set(SELFDOC_DOS_ELF ${SELFDOC_DOS_DIR}/selfdoc-dos.elf)
  set(SELFDOC_DOS_BIN ${SELFDOC_DOS_DIR}/selfdoc-dos.bin)
  set(dos_script ${SELFDOC_DOS_SOURCE}/selfdoc-dos.ld)
  add_custom_command(
    OUTPUT ${SELFDOC_DOS_BIN} ${SELFDOC_DOS_ELF}
    COMMAND ${SELFDOC_DOS_LD} -m elf_i386 ${dos_ld_flags} -T ${dos_script} --gc-sections --no-check-sections --emit-relocs
            -Map=${SELFDOC_DOS_DIR}/selfdoc-dos.map -o ${SELFDOC_DOS_ELF} ${dos_start_object} ${dos_objects}
    COMMAND ${CMAKE_OBJCOPY} -O binary ${SELFDOC_DOS_ELF} ${SELFDOC_DOS_BIN}
    DEPENDS ${dos_start_object} ${dos_objects} ${dos_script}
    COMMENT "DOS viewer: linking the load module"
    VERBATIM)
  add_custom_target(selfdoc_dos ALL DEPENDS ${SELFDOC_DOS_BIN})
endif()

# src/ includes this file; the tests and the benchmark beside it need to know.
set(SELFDOC_DOS_BUILT ${SELFDOC_DOS_BUILT} PARENT_SCOPE)
set(SELFDOC_DOS_BIN ${SELFDOC_DOS_BIN} PARENT_SCOPE)
set(SELFDOC_DOS_ELF ${SELFDOC_DOS_ELF} PARENT_SCOPE)
set(SELFDOC_DOS_CXX ${SELFDOC_DOS_CXX} PARENT_SCOPE)
