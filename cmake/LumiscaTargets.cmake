# SPDX-License-Identifier: MIT
# The suffix of the files that hold one operating system's calls (Sockets_posix.cpp,
# Sockets_win32.cpp): the folders list NAME_${LUMISCA_SYSTEM}.cpp.
if(WIN32)
  set(LUMISCA_SYSTEM win32)
else()
  set(LUMISCA_SYSTEM posix)
endif()

# Off by default, so that a distribution's newer compiler with a new warning still builds the
# release; the presets and CI turn it on.
option(LUMISCA_WERROR "Treat compiler warnings as errors" OFF)

# The hardening Debian builds with (fortified libc calls, a read-only GOT), for what ships:
# the optimised Linux builds; the sanitizer builds watch the code in their own way.
if(NOT WIN32 AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  set(LUMISCA_HARDENING ON)
endif()

include(LumiscaPrecompiledHeaders)

# Project-wide defaults for the project's own targets (never for third-party code).
function(lumisca_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra $<$<BOOL:${LUMISCA_WERROR}>:-Werror>)
  if(LUMISCA_HARDENING)
    target_compile_definitions(${target} PRIVATE
                               $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
    target_link_options(${target} PRIVATE -Wl,-z,relro -Wl,-z,now)
  endif()
  target_compile_features(${target} PUBLIC cxx_std_20)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# lumisca_add_library(NAME SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# One library per subsystem folder. The source root is the one include root, so that every
# include names its folder; the link lines keep the dependencies pointing one way.
function(lumisca_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  lumisca_target_defaults(${name})
  lumisca_use_precompiled_headers(${name})
endfunction()
