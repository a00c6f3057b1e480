# SPDX-License-Identifier: MIT
# WebAssembly for the web page: Debian's clang 14 and lld for wasm32-wasi,
# with wasi-libc and the libc++ built for it (wasi-libc,
# libc++-14-dev-wasm32, libc++abi-14-dev-wasm32 and
# libclang-rt-14-dev-wasm32). Debian installs their headers and libraries
# beside the machine's own, under /usr, so the search starts with libc++'s
# wasm32 headers and leaves out the machine's libc++ ones.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)

set(target_triple wasm32-wasi)
foreach(needed /usr/include/${target_triple}/c++/v1/cstdint /usr/lib/${target_triple}/libc.a
        /usr/lib/${target_triple}/libc++.a /usr/lib/llvm-14/bin/wasm-ld)
  if(NOT EXISTS ${needed})
    message(FATAL_ERROR "no ${needed}: the web page needs clang-14, lld-14, wasi-libc, "
                        "libc++-14-dev-wasm32, libc++abi-14-dev-wasm32 and libclang-rt-14-dev-wasm32")
  endif()
endforeach()
set(CMAKE_C_COMPILER /usr/bin/clang-14)
set(CMAKE_CXX_COMPILER /usr/bin/clang++-14)
set(CMAKE_C_COMPILER_TARGET ${target_triple})
set(CMAKE_CXX_COMPILER_TARGET ${target_triple})
set(CMAKE_SYSROOT /usr)
set(CMAKE_CXX_FLAGS_INIT "-nostdinc++ -isystem /usr/include/${target_triple}/c++/v1")
# The link sees the compile flags too, where -nostdinc++ has nothing to do.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld -Wno-unused-command-line-argument")
# The compiler checks build a static library: a program would need an entry
# point, and nothing built here runs on the machine anyway.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
