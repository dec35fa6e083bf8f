# The static Linux viewers: the viewer core and the Linux terminal backend,
# freestanding, on the kernel's system calls, linked with no C library and
# no program interpreter, for x86-64 and (with Debian's cross compiler)
# arm64. Plain custom commands, like the DOS viewer's: the host build and
# its flags are left alone. Each viewer is built once with the built-in
# manual (for selfdoc itself) and stripped into the template mkselfdoc
# copies.

# The compiler's and the kernel's headers only: the kernel's linux/, asm/
# and asm-generic/ folders are linked into a folder of their own, so that no
# C library header can be found.
function(selfdoc_kernel_headers compiler arch result)
  set(${result} "" PARENT_SCOPE)
  selfdoc_header_search(${compiler} search)
  if(NOT search)
    return()
  endif()
  set(folder ${PROJECT_BINARY_DIR}/linux-${arch}/kernel-include)
  file(MAKE_DIRECTORY ${folder})
  foreach(part linux asm asm-generic)
    set(found "")
    foreach(dir ${search})
      if(NOT found AND EXISTS ${dir}/${part}/types.h)
        set(found ${dir}/${part})
      endif()
    endforeach()
    if(NOT found)
      return()
    endif()
    file(CREATE_LINK ${found} ${folder}/${part} SYMBOLIC)
  endforeach()
  set(${result} ${folder} PARENT_SCOPE)
endfunction()

# The freestanding sources of a Linux viewer, relative to src/.
set(SELFDOC_LINUX_VIEWER_SOURCES
  ${SELFDOC_VIDEO_SOURCES}
  ${SELFDOC_TERMINAL_SOURCES}
  ${SELFDOC_LINUX_SOURCES}
  programs/linux/viewer_main.cpp
  programs/linux/static_start.cpp
)

# Builds the static viewer for arch with compiler: ${out_dir}/selfdoc (with
# the manual) and ${out_dir}/selfdoc.template (stripped). Sets
# SELFDOC_LINUX_<ARCH>_VIEWER and _TEMPLATE in the caller, or leaves them
# empty when the compiler cannot build it.
function(selfdoc_static_viewer arch compiler strip_tool)
  string(TOUPPER ${arch} upper)
  set(SELFDOC_LINUX_${upper}_VIEWER "" PARENT_SCOPE)
  set(SELFDOC_LINUX_${upper}_TEMPLATE "" PARENT_SCOPE)
  if(NOT compiler OR NOT strip_tool)
    return()
  endif()
  selfdoc_kernel_headers(${compiler} ${arch} kernel_include)
  execute_process(COMMAND ${compiler} -print-file-name=include
                  OUTPUT_VARIABLE compiler_include OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT kernel_include OR NOT EXISTS ${compiler_include}/stdint.h)
    return()
  endif()
  set(out_dir ${PROJECT_BINARY_DIR}/linux-${arch})
  set(flags
    -std=c++20 -Os -ffreestanding -nostdinc -isystem ${compiler_include} -isystem ${kernel_include}
    -fno-exceptions -fno-rtti -fno-threadsafe-statics -fno-asynchronous-unwind-tables -fno-unwind-tables
    -fno-stack-protector -fno-pie -ffunction-sections -fdata-sections
    -Wall -Wextra -Wpedantic -I${PROJECT_SOURCE_DIR}/src)
  selfdoc_freestanding_objects(objects COMPILER ${compiler} DIR ${out_dir} WHAT "Linux ${arch} viewer" FLAGS ${flags}
    SOURCES ${SELFDOC_CORE_SOURCES} ${SELFDOC_LINUX_VIEWER_SOURCES}
            console/linux/syscall_${arch}.cpp console/linux/signal_return_${arch}.cpp ${MANUAL_SEGMENT})
  # The block copies must not become calls of themselves.
  selfdoc_freestanding_objects(runtime_object COMPILER ${compiler} DIR ${out_dir} WHAT "Linux ${arch} viewer"
    FLAGS ${flags} -fno-tree-loop-distribute-patterns SOURCES programs/runtime/runtime.cpp)
  set(start ${PROJECT_SOURCE_DIR}/src/programs/linux/start_${arch}.S)
  set(start_object ${out_dir}/obj/start.o)
  add_custom_command(
    OUTPUT ${start_object}
    COMMAND ${compiler} -c ${start} -o ${start_object}
    DEPENDS ${start}
    COMMENT "Linux ${arch} viewer: assembling the start-up code"
    VERBATIM)
  set(viewer ${out_dir}/selfdoc)
  set(template ${out_dir}/selfdoc.template)
  add_custom_command(
    OUTPUT ${viewer}
    COMMAND ${compiler} -nostdlib -static -no-pie -Wl,--gc-sections -Wl,-z,noexecstack -Wl,-z,max-page-size=4096 -Wl,--build-id=none
            -o ${viewer} ${start_object} ${runtime_object} ${objects} -lgcc
    DEPENDS ${start_object} ${runtime_object} ${objects}
    COMMENT "Linux ${arch} viewer: linking"
    VERBATIM)
  selfdoc_stripped_template(${strip_tool} ${viewer} ${template} "Linux ${arch} viewer")
  add_custom_target(selfdoc_linux_${arch} ALL DEPENDS ${viewer} ${template})
  set(SELFDOC_LINUX_${upper}_VIEWER ${viewer} PARENT_SCOPE)
  set(SELFDOC_LINUX_${upper}_TEMPLATE ${template} PARENT_SCOPE)
endfunction()
