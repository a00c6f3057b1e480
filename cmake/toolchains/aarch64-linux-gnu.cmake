# SPDX-License-Identifier: MIT
# Linux on 64-bit Arm with Debian's cross compilers (g++-aarch64-linux-gnu).
# Tests run under user-mode emulation (qemu-user); configuring fails when the
# emulator is missing, so no test can pass without having run.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(target_triple aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${target_triple}-gcc)
set(CMAKE_CXX_COMPILER ${target_triple}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${target_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Packages may live in a prefix of their own outside the target's root, as
# the installed smc_format does in the package tests.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

find_program(SMC_FORMAT_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${SMC_FORMAT_QEMU_AARCH64} -L /usr/${target_triple})
