# SPDX-License-Identifier: MIT
# Cross build for 64-bit Windows with Debian's mingw-w64 (GCC 12, posix threads); CTest runs
# the programs under Wine. The windows preset uses this file.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(LUMISCA_MINGW_TARGET x86_64-w64-mingw32)
# C for GoogleTest's project, which is built from source with the same compilers.
set(CMAKE_C_COMPILER ${LUMISCA_MINGW_TARGET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LUMISCA_MINGW_TARGET}-g++-posix)
set(CMAKE_RC_COMPILER ${LUMISCA_MINGW_TARGET}-windres)

# Libraries and headers of the target only: the build machine's /usr/include would hide
# mingw's C library. The header-only libraries come in through LumiscaCrossHeaders.
set(CMAKE_FIND_ROOT_PATH /usr/${LUMISCA_MINGW_TARGET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No interprocedural register allocation: with it GCC lets a caller keep values in registers
# that calls may overwrite across a call to a template function whose body its own object holds,
# while a static link keeps one copy of each such function, from the first object that has one,
# compiled elsewhere and using other registers (Qt's random generator lost its output pointer
# to the copy of std::mt19937 of a test and wrote at a random address). scripts/qt-windows
# builds Qt for Windows with this file too.
set(CMAKE_C_FLAGS_INIT -fno-ipa-ra)
set(CMAKE_CXX_FLAGS_INIT -fno-ipa-ra)

# Static, so that the programs need none of the toolchain's DLLs: Wine would not find them,
# and says nothing when its messages are off.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

find_program(LUMISCA_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(LUMISCA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${LUMISCA_WINE})
endif()
