# SPDX-License-Identifier: MIT
# How this project compiles its own targets: the library, the programs, the
# tests and their fixtures. Each of them calls smc_format_own_target(); nothing
# here is set globally, so a project that adds smc_format with add_subdirectory
# or FetchContent keeps its own flags, and the installed package carries none.

option(SMC_FORMAT_WARNINGS "Compile smc_format's own targets with its warning set"
       ${PROJECT_IS_TOP_LEVEL})
set(SMC_FORMAT_SANITIZERS "" CACHE STRING
    "Sanitizers for smc_format's own targets, a list such as address;undefined")

# The warning set, for GCC and Clang in C and C++. Warnings as errors are
# CMAKE_COMPILE_WARNING_AS_ERROR's business, not this list's.
set(smc_format_gnu_warnings -Wall -Wextra -Wpedantic)

# Compile flags for SMC_FORMAT_SANITIZERS, and the link flags that bring in
# their runtime (which the package tests' consumers need too); both empty
# when none are asked for. Any finding ends the program, so a test cannot
# pass over one.
set(smc_format_sanitizer_flags "")
set(smc_format_sanitizer_link_flags "")
if(SMC_FORMAT_SANITIZERS)
  list(JOIN SMC_FORMAT_SANITIZERS "," sanitizer_list)
  set(smc_format_sanitizer_link_flags -fsanitize=${sanitizer_list})
  set(smc_format_sanitizer_flags ${smc_format_sanitizer_link_flags} -fno-sanitize-recover=all
                                 -fno-omit-frame-pointer)
endif()

function(smc_format_own_target target)
  # One C++ standard for every C++ source of the project, without extensions.
  target_compile_features(${target} PRIVATE cxx_std_20)
  set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)

  if(SMC_FORMAT_WARNINGS)
    target_compile_options(
      ${target}
      PRIVATE "$<$<COMPILE_LANG_AND_ID:C,GNU,Clang,AppleClang>:${smc_format_gnu_warnings}>"
              "$<$<COMPILE_LANG_AND_ID:CXX,GNU,Clang,AppleClang>:${smc_format_gnu_warnings}>"
              $<$<COMPILE_LANG_AND_ID:C,MSVC>:/W4> $<$<COMPILE_LANG_AND_ID:CXX,MSVC>:/W4>)
  endif()

  if(smc_format_sanitizer_flags)
    target_compile_options(${target} PRIVATE ${smc_format_sanitizer_flags})
    # Clang's UBSan "function" check makes every C++ function refer to C++
    # type information, which a C program linking the static library lacks.
    # The code makes no indirect calls for the check to look at.
    if("undefined" IN_LIST SMC_FORMAT_SANITIZERS)
      target_compile_options(${target}
                             PRIVATE $<$<COMPILE_LANG_AND_ID:CXX,Clang>:-fno-sanitize=function>)
    endif()
    get_target_property(type ${target} TYPE)
    if(type MATCHES "EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY")
      target_link_options(${target} PRIVATE ${smc_format_sanitizer_link_flags})
    endif()
  endif()
endfunction()

# The project's executables and its shared library need nothing but the C
# library at run time. clang links libstdc++ and libm even when nothing uses
# them, and loading them costs far more than the whole report, so drop unused
# libraries on ELF.
function(smc_format_link_only_needed target)
  if(CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF" AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_link_options(${target} PRIVATE LINKER:--as-needed)
  endif()
endfunction()

# Installs a program to bin/. With a shared library, the installed program
# finds it from its own place, so the installed tree can be moved.
function(smc_format_install_program target)
  if(NOT SMC_FORMAT_INSTALL)
    return()
  endif()
  if(BUILD_SHARED_LIBS)
    file(RELATIVE_PATH bin_to_lib "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_LIBDIR}")
    if(APPLE)
      set_target_properties(${target} PROPERTIES INSTALL_RPATH "@loader_path/${bin_to_lib}")
    elseif(CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
      set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/${bin_to_lib}")
    endif()
  endif()
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Programs)
endfunction()
