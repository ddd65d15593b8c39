# SPDX-License-Identifier: MIT
if(CMAKE_CROSSCOMPILING)
  include(LumiscaCrossTesting)
else()
  find_package(GTest REQUIRED)
endif()

# The Qt platform of the tests that paint without a display. Linux: Qt's offscreen platform.
# Windows links Qt's Windows platform alone, which paints without a display under Wine too; the
# tests whose pixels and text measures are checked (LUMISCA_TEXT_TEST_PLATFORM) take its
# FreeType font engine there, which draws the same font files with the same rasterizer as Linux
# (Wine lists the machine's fonts in the Windows registry under their own paths), while the
# others draw with the Windows font engine, as the program does.
if(WIN32)
  set(LUMISCA_TEST_PLATFORM windows)
  set(LUMISCA_TEXT_TEST_PLATFORM windows:fontengine=freetype)
else()
  set(LUMISCA_TEST_PLATFORM offscreen)
  set(LUMISCA_TEXT_TEST_PLATFORM offscreen)
endif()

# Tests that need root run through this wrapper: for any other user it ends with 77 and a
# reason, and CTest shows them as skipped instead of failed.
set(LUMISCA_NEEDS_ROOT ${PROJECT_SOURCE_DIR}/tests/support/needs-root)
set(LUMISCA_SKIP_RETURN_CODE 77)
# The test LAN of network namespaces that the tests needing root build.
set(LUMISCA_TESTLAN ${PROJECT_SOURCE_DIR}/tests/net/testlan)

# lumisca_add_root_test(NAME [LABELS ...] [TIMEOUT s] [ENVIRONMENT ...] COMMAND ...)
# A test that needs root: COMMAND through the wrapper above (TIMEOUT 120 unless given).
function(lumisca_add_root_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "LABELS;ENVIRONMENT;COMMAND" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  add_test(NAME ${name} COMMAND ${LUMISCA_NEEDS_ROOT} ${ARG_COMMAND})
  set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT ${ARG_TIMEOUT}
                       SKIP_RETURN_CODE ${LUMISCA_SKIP_RETURN_CODE})
  if(ARG_ENVIRONMENT)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
endfunction()

# lumisca_test_starts_program(TARGET): the test program TARGET starts the real program on a
# test LAN; the paths of the program, the simulator, the port-67 helper (built, and where the
# program asks it once installed) and testlan are compiled in, and the programs are built
# first.
include(GNUInstallDirs)
function(lumisca_test_starts_program target)
  target_compile_definitions(${target} PRIVATE
    LUMISCA_PROGRAM="$<TARGET_FILE:lumisca>"
    LUMISCA_DEVSIM="$<TARGET_FILE:lumisca-devsim>"
    LUMISCA_PORT67_HELPER="$<TARGET_FILE:lumisca-port67>"
    LUMISCA_PORT67_HELPER_INSTALLED="${CMAKE_INSTALL_FULL_LIBEXECDIR}/lumisca/lumisca-port67"
    LUMISCA_TESTLAN="${LUMISCA_TESTLAN}"
  )
  add_dependencies(${target} lumisca lumisca-devsim lumisca-port67)
endfunction()

# lumisca_test_program_defaults(TARGET): the project's defaults and the precompiled test headers
# for a test program; call it once TARGET's libraries are linked. In the sanitizer builds the
# test code itself is compiled at -O1, which the sanitizers' manuals name as enough, and which
# takes a third less time there than -O2; the code under test keeps the build's level.
function(lumisca_test_program_defaults target)
  lumisca_target_defaults(${target})
  lumisca_use_precompiled_headers(${target} TEST)
  if(CMAKE_CXX_FLAGS MATCHES "-fsanitize")
    target_compile_options(${target} PRIVATE -O1)
  endif()
endfunction()

# lumisca_add_gtest(NAME SOURCES ... LIBS ... LABELS ... [ENVIRONMENT ...] [TIMEOUT s]
#                   [NEEDS_ROOT] [SHOWS_WINDOWS])
# One CTest entry per test program; labels: unit, gui, net, e2e. SHOWS_WINDOWS: the test shows
# windows and waits until they are exposed, which Qt's offscreen platform does on Linux and
# which under Wine takes an X display (see lumisca_run_under_emulator).
function(lumisca_add_gtest name)
  cmake_parse_arguments(ARG "NEEDS_ROOT;SHOWS_WINDOWS" "TIMEOUT" "SOURCES;LIBS;LABELS;ENVIRONMENT"
                        ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  lumisca_test_program_defaults(${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set(display "")
  if(ARG_NEEDS_ROOT)
    lumisca_add_root_test(${name} COMMAND $<TARGET_FILE:${name}>)
  elseif(ARG_SHOWS_WINDOWS AND CMAKE_CROSSCOMPILING)
    add_test(NAME ${name} COMMAND ${LUMISCA_WINE_ON_DISPLAY} $<TARGET_FILE:${name}>)
    set(display DISPLAY)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT ${ARG_TIMEOUT}
                                          ENVIRONMENT "${ARG_ENVIRONMENT}")
  if(CMAKE_CROSSCOMPILING)
    lumisca_run_under_emulator(${name} ${display})
  endif()
endfunction()

# lumisca_add_locale_runs(TEST PLATFORM LOCALES ... [ARGS ...] [SHOWS_WINDOWS]): the test
# program of TEST once more in each locale (as TEST_LOCALE, e.g. zh_CN), with its LANG and
# LC_ALL, on the Qt platform PLATFORM, with the arguments ARGS (SHOWS_WINDOWS: as in
# lumisca_add_gtest).
function(lumisca_add_locale_runs test platform)
  cmake_parse_arguments(ARG "SHOWS_WINDOWS" "" "LOCALES;ARGS" ${ARGN})
  foreach(locale ${ARG_LOCALES})
    set(display "")
    if(ARG_SHOWS_WINDOWS AND CMAKE_CROSSCOMPILING)
      add_test(NAME ${test}_${locale}
               COMMAND ${LUMISCA_WINE_ON_DISPLAY} $<TARGET_FILE:${test}> ${ARG_ARGS})
      set(display DISPLAY)
    else()
      add_test(NAME ${test}_${locale} COMMAND ${test} ${ARG_ARGS})
    endif()
    set_tests_properties(${test}_${locale} PROPERTIES LABELS gui TIMEOUT 120
      ENVIRONMENT "QT_QPA_PLATFORM=${platform};LANG=${locale}.UTF-8;LC_ALL=${locale}.UTF-8")
    if(CMAKE_CROSSCOMPILING)
      lumisca_run_under_emulator(${test}_${locale} ${display})
    endif()
  endforeach()
endfunction()

# lumisca_add_benchmark(NAME SOURCES ... LIBS ... [NEEDS_ROOT])
# A Google Benchmark program. CTest runs it once, very briefly (label bench), only to show it
# still runs; the figures come from running it by hand.
function(lumisca_add_benchmark name)
  cmake_parse_arguments(ARG "NEEDS_ROOT" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  lumisca_target_defaults(${name})
  if(ARG_NEEDS_ROOT)
    lumisca_add_root_test(${name} COMMAND $<TARGET_FILE:${name}> --benchmark_min_time=0.001)
  else()
    add_test(NAME ${name} COMMAND ${name} --benchmark_min_time=0.001)
  endif()
  set_tests_properties(${name} PROPERTIES LABELS bench TIMEOUT 300)
endfunction()
