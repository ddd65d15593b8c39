# SPDX-License-Identifier: MIT
# Tests of a cross build: GoogleTest built from Debian's source package with the same
# toolchain, and the tests run under Wine in a Wine prefix of the build tree.
set(LUMISCA_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources (package googletest)")
if(NOT EXISTS "${LUMISCA_GTEST_SOURCE_DIR}/CMakeLists.txt")
  message(FATAL_ERROR "No GoogleTest sources in ${LUMISCA_GTEST_SOURCE_DIR}: install googletest")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory(${LUMISCA_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  message(FATAL_ERROR "Cross-built tests need an emulator to run them (Wine: install wine64)")
endif()
get_filename_component(_wine_dir "${CMAKE_CROSSCOMPILING_EMULATOR}" DIRECTORY)
find_program(LUMISCA_WINESERVER NAMES wineserver64 wineserver HINTS "${_wine_dir}"
             NO_CMAKE_FIND_ROOT_PATH)
# One prefix for the tests that run in this machine's own namespace; a test in a network
# namespace of its own needs a prefix of its own, with a wineserver started in that namespace.
set(LUMISCA_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine/unit")
file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/wine")
set(LUMISCA_WINE_ENVIRONMENT WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=)

# lumisca_add_wine_prefix(FIXTURE PREFIX [LABELS ...]): a test that makes (or brings up to
# date) the Wine prefix PREFIX, as the fixture FIXTURE, and waits until its wineserver has
# ended, so that the tests that use it start their own server where they run.
function(lumisca_add_wine_prefix fixture prefix)
  cmake_parse_arguments(ARG "" "" "LABELS" ${ARGN})
  add_test(NAME ${fixture}
           COMMAND sh -c "\"$0\" wineboot --init && \"$1\" -w"
                   ${CMAKE_CROSSCOMPILING_EMULATOR} ${LUMISCA_WINESERVER})
  set_tests_properties(${fixture} PROPERTIES FIXTURES_SETUP ${fixture} LABELS "${ARG_LABELS}"
                       ENVIRONMENT "WINEPREFIX=${prefix};${LUMISCA_WINE_ENVIRONMENT}")
endfunction()

lumisca_add_wine_prefix(wine_prefix "${LUMISCA_WINE_PREFIX}" LABELS unit)

function(lumisca_run_under_emulator test)
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "WINEPREFIX=${LUMISCA_WINE_PREFIX}"
               ${LUMISCA_WINE_ENVIRONMENT})
  set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED wine_prefix)
endfunction()
