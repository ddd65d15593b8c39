# SPDX-License-Identifier: MIT
if(CMAKE_CROSSCOMPILING)
  include(LumiscaCrossTesting)
else()
  find_package(GTest REQUIRED)
endif()

# Tests that need root run through this wrapper: for any other user it ends with 77 and a
# reason, and CTest shows them as skipped instead of failed.
set(LUMISCA_NEEDS_ROOT ${PROJECT_SOURCE_DIR}/tests/support/needs-root)
set(LUMISCA_SKIP_RETURN_CODE 77)

# lumisca_add_gtest(NAME SOURCES ... LIBS ... LABELS ... [ENVIRONMENT ...] [TIMEOUT s]
#                   [NEEDS_ROOT])
# One CTest entry per test program; labels: unit, gui, net, e2e.
function(lumisca_add_gtest name)
  cmake_parse_arguments(ARG "NEEDS_ROOT" "TIMEOUT" "SOURCES;LIBS;LABELS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  lumisca_target_defaults(${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  if(ARG_NEEDS_ROOT)
    add_test(NAME ${name} COMMAND ${LUMISCA_NEEDS_ROOT} $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE ${LUMISCA_SKIP_RETURN_CODE})
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT ${ARG_TIMEOUT}
                                          ENVIRONMENT "${ARG_ENVIRONMENT}")
  if(CMAKE_CROSSCOMPILING)
    lumisca_run_under_emulator(${name})
  endif()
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
    add_test(NAME ${name}
             COMMAND ${LUMISCA_NEEDS_ROOT} $<TARGET_FILE:${name}> --benchmark_min_time=0.001)
    set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE ${LUMISCA_SKIP_RETURN_CODE})
  else()
    add_test(NAME ${name} COMMAND ${name} --benchmark_min_time=0.001)
  endif()
  set_tests_properties(${name} PROPERTIES LABELS bench TIMEOUT 300)
endfunction()
