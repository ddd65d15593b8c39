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

# lumisca_add_wine_prefix(FIXTURE PREFIX [DESKTOP] [LABELS ...]): a test that makes (or brings
# up to date) the Wine prefix PREFIX, as the fixture FIXTURE, and waits until its wineserver has
# ended, so that the tests that use it start their own server where they run. DESKTOP: the
# prefix shows its windows in a Wine desktop of its own (Wine's virtual desktop, 800 x 600).
function(lumisca_add_wine_prefix fixture prefix)
  cmake_parse_arguments(ARG "DESKTOP" "" "LABELS" ${ARGN})
  set(desktop "")
  if(ARG_DESKTOP)
    set(explorer "'HKCU\\Software\\Wine\\Explorer")
    set(desktop "&& \"$0\" reg add ${explorer}' /v Desktop /d Default /f >/dev/null \
                 && \"$0\" reg add ${explorer}\\Desktops' /v Default /d 800x600 /f >/dev/null")
  endif()
  add_test(NAME ${fixture}
           COMMAND sh -c "\"$0\" wineboot --init ${desktop} && \"$1\" -w"
                   ${CMAKE_CROSSCOMPILING_EMULATOR} ${LUMISCA_WINESERVER})
  set_tests_properties(${fixture} PROPERTIES FIXTURES_SETUP ${fixture} LABELS "${ARG_LABELS}"
                       ENVIRONMENT "WINEPREFIX=${prefix};${LUMISCA_WINE_ENVIRONMENT}")
endfunction()

lumisca_add_wine_prefix(wine_prefix "${LUMISCA_WINE_PREFIX}" LABELS unit)

# The prefix of the tests that show windows and wait for them, with Wine's virtual desktop,
# where a window shows at once (on a bare X server Wine took two seconds for every window).
# They share one Xvfb display (-displayfd) and one wineserver, which the fixture wine_display
# starts before them and ends after them, and run one at a time, as they move the pointer and
# the focus; LUMISCA_WINE_ON_DISPLAY is the command that runs a program there.
set(LUMISCA_WINE_DISPLAY_PREFIX "${CMAKE_BINARY_DIR}/wine/display")
set(_session "${CMAKE_BINARY_DIR}/wine/display-session")
set(_display ${PROJECT_SOURCE_DIR}/tests/wine/wine_display.sh)
set(LUMISCA_WINE_ON_DISPLAY ${_display} run ${_session})
if(LUMISCA_WITH_QT)
  lumisca_add_wine_prefix(wine_display_prefix "${LUMISCA_WINE_DISPLAY_PREFIX}" DESKTOP LABELS gui)
  add_test(NAME wine_display_up COMMAND ${_display} up ${_session})
  add_test(NAME wine_display_down COMMAND ${_display} down ${_session})
  set_tests_properties(wine_display_up PROPERTIES FIXTURES_SETUP wine_display)
  set_tests_properties(wine_display_down PROPERTIES FIXTURES_CLEANUP wine_display)
  set_tests_properties(wine_display_up wine_display_down PROPERTIES LABELS gui
    FIXTURES_REQUIRED wine_display_prefix RESOURCE_LOCK wine_display_prefix
    ENVIRONMENT "WINEPREFIX=${LUMISCA_WINE_DISPLAY_PREFIX};WINE=${CMAKE_CROSSCOMPILING_EMULATOR};WINESERVER=${LUMISCA_WINESERVER}")
endif()

# lumisca_run_under_emulator(TEST [DISPLAY]): TEST runs under Wine in the prefix of the tests
# in this machine's own namespace, or with DISPLAY on the display of the tests that show
# windows (TEST's command is then LUMISCA_WINE_ON_DISPLAY's). Wine keeps the environment's QT_ variables
# from Windows programs (they are the Linux Qt's) and hands them the WINEQT_ ones as QT_, so a
# test's QT_ settings go over as WINEQT_.
function(lumisca_run_under_emulator test)
  set(prefix ${LUMISCA_WINE_PREFIX})
  set(fixture wine_prefix)
  if(ARGV1 STREQUAL DISPLAY)
    set(prefix ${LUMISCA_WINE_DISPLAY_PREFIX})
    set(fixture wine_display)
    set_tests_properties(${test} PROPERTIES RESOURCE_LOCK wine_display_prefix)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT WINE=${CMAKE_CROSSCOMPILING_EMULATOR})
  endif()
  get_test_property(${test} ENVIRONMENT environment)
  if(NOT environment)
    set(environment "")
  endif()
  list(TRANSFORM environment REPLACE "^QT_" "WINEQT_")
  set_tests_properties(${test} PROPERTIES ENVIRONMENT
                       "${environment};WINEPREFIX=${prefix};${LUMISCA_WINE_ENVIRONMENT}")
  set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED ${fixture})
endfunction()
