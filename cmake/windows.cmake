# The Windows viewer: the viewer core and the Windows console backend,
# freestanding, cross-compiled by Debian's mingw-w64 (x86_64-w64-mingw32-g++)
# into a console program that links no C library and imports KERNEL32.DLL
# alone. Plain custom commands, like the other viewers': the host build and
# its flags are left alone. The viewer is built once with the built-in
# manual (windows/selfdoc.exe) and stripped into the template mkselfdoc
# copies (windows/selfdoc.exe.template). Skipped with a message where the
# cross compiler is missing.
option(SELFDOC_WINDOWS "Build the Windows viewer and let mkselfdoc pack --target windows" ON)

set(SELFDOC_WINDOWS_BUILT OFF)
set(SELFDOC_WINDOWS_VIEWER "")
set(SELFDOC_WINDOWS_TEMPLATE "")
set(SELFDOC_WINDOWS_DIR ${PROJECT_BINARY_DIR}/windows)

# The freestanding sources of the Windows viewer, relative to src/.
set(SELFDOC_WINDOWS_VIEWER_SOURCES
  ${SELFDOC_VIDEO_SOURCES}
  ${SELFDOC_WINDOWS_CONSOLE_SOURCES}
  console/win32/windows_console.cpp
  console/win32/windows_files.cpp
  console/win32/windows_process.cpp
  programs/windows/windows_main.cpp
)

# The folder of the system's headers (windows.h) the cross compiler uses.
function(selfdoc_windows_headers compiler result)
  set(${result} "" PARENT_SCOPE)
  selfdoc_header_search(${compiler} search)
  foreach(dir ${search})
    if(EXISTS ${dir}/windows.h)
      get_filename_component(dir ${dir} REALPATH)
      set(${result} ${dir} PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

if(SELFDOC_WINDOWS)
  find_program(SELFDOC_WINDOWS_CXX NAMES x86_64-w64-mingw32-g++ x86_64-w64-mingw32-g++-win32
               DOC "The mingw-w64 g++ that compiles the Windows viewer")
  find_program(SELFDOC_WINDOWS_STRIP NAMES x86_64-w64-mingw32-strip)
  set(windows_headers "")
  if(SELFDOC_WINDOWS_CXX AND SELFDOC_WINDOWS_STRIP)
    selfdoc_windows_headers(${SELFDOC_WINDOWS_CXX} windows_headers)
    execute_process(COMMAND ${SELFDOC_WINDOWS_CXX} -print-file-name=include
                    OUTPUT_VARIABLE windows_compiler_include OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
  if(windows_headers AND EXISTS ${windows_compiler_include}/stdint.h)
    set(SELFDOC_WINDOWS_BUILT ON)
  else()
    message(STATUS "Windows viewer: skipped (no x86_64-w64-mingw32-g++ with its headers: Debian's "
                   "g++-mingw-w64-x86-64-win32); mkselfdoc pack --target windows will say so")
  endif()
endif()

if(SELFDOC_WINDOWS_BUILT)
  # No C library underneath: the compiler's freestanding headers, the
  # system's own API headers, and the project's.
  set(flags
    -std=c++20 -Os -ffreestanding -nostdinc -isystem ${windows_compiler_include}
    -isystem ${windows_compiler_include}-fixed -isystem ${windows_headers}
    -fno-exceptions -fno-rtti -fno-threadsafe-statics -fno-asynchronous-unwind-tables -fno-unwind-tables
    -fno-stack-protector -ffunction-sections
    -Wall -Wextra -Wpedantic -I${PROJECT_SOURCE_DIR}/src)
  selfdoc_freestanding_objects(objects COMPILER ${SELFDOC_WINDOWS_CXX} DIR ${SELFDOC_WINDOWS_DIR} WHAT "Windows viewer"
    FLAGS ${flags} SOURCES ${SELFDOC_CORE_SOURCES} ${SELFDOC_WINDOWS_VIEWER_SOURCES} ${MANUAL_SEGMENT})
  # The block copies the compiler emits, the same as the static Linux
  # program's, must not become calls of themselves.
  selfdoc_freestanding_objects(runtime_object COMPILER ${SELFDOC_WINDOWS_CXX} DIR ${SELFDOC_WINDOWS_DIR}
    WHAT "Windows viewer" FLAGS ${flags} -fno-tree-loop-distribute-patterns SOURCES programs/runtime/runtime.cpp)
  set(SELFDOC_WINDOWS_VIEWER ${SELFDOC_WINDOWS_DIR}/selfdoc.exe)
  set(SELFDOC_WINDOWS_TEMPLATE ${SELFDOC_WINDOWS_DIR}/selfdoc.exe.template)
  # A console program for Windows 7 (6.1) and later; libgcc gives the
  # stack probes of large frames.
  add_custom_command(
    OUTPUT ${SELFDOC_WINDOWS_VIEWER}
    COMMAND ${SELFDOC_WINDOWS_CXX} -nostdlib -static -Wl,--gc-sections -Wl,-e,selfdoc_windows_start
            -Wl,--subsystem,console:6.1 -Wl,--major-os-version,6 -Wl,--minor-os-version,1
            -Wl,--no-insert-timestamp -o ${SELFDOC_WINDOWS_VIEWER} ${runtime_object} ${objects} -lkernel32 -lgcc
    DEPENDS ${runtime_object} ${objects}
    COMMENT "Windows viewer: linking"
    VERBATIM)
  selfdoc_stripped_template(${SELFDOC_WINDOWS_STRIP} ${SELFDOC_WINDOWS_VIEWER} ${SELFDOC_WINDOWS_TEMPLATE}
                            "Windows viewer")
  add_custom_target(selfdoc_windows ALL DEPENDS ${SELFDOC_WINDOWS_VIEWER} ${SELFDOC_WINDOWS_TEMPLATE})
endif()

# src/ includes this file; the tests and the benchmark beside it need to know.
set(SELFDOC_WINDOWS_BUILT ${SELFDOC_WINDOWS_BUILT} PARENT_SCOPE)
set(SELFDOC_WINDOWS_VIEWER ${SELFDOC_WINDOWS_VIEWER} PARENT_SCOPE)
set(SELFDOC_WINDOWS_TEMPLATE ${SELFDOC_WINDOWS_TEMPLATE} PARENT_SCOPE)
set(SELFDOC_WINDOWS_CXX ${SELFDOC_WINDOWS_CXX} PARENT_SCOPE)
