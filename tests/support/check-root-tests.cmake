# SPDX-License-Identifier: MIT
# cmake -DBUILD_DIR=DIR -P check-root-tests.cmake
# Every test that needs root (label net, or a command that builds a test LAN) must run through
# tests/support/needs-root and take its exit code 77 as a skip, so that `ctest` as a user
# skips it with the reason instead of failing.
execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --show-only=json-v1
                WORKING_DIRECTORY ${BUILD_DIR} OUTPUT_VARIABLE json RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ctest --show-only failed in ${BUILD_DIR}")
endif()

function(test_property json index property out)
  set(value "")
  string(JSON count ERROR_VARIABLE none LENGTH "${json}" tests ${index} properties)
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(p RANGE ${last})
      string(JSON name GET "${json}" tests ${index} properties ${p} name)
      if(name STREQUAL property)
        string(JSON value GET "${json}" tests ${index} properties ${p} value)
      endif()
    endforeach()
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

set(checked 0)
set(wrong "")
string(JSON count LENGTH "${json}" tests)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON name GET "${json}" tests ${i} name)
  string(JSON command ERROR_VARIABLE none GET "${json}" tests ${i} command)
  test_property("${json}" ${i} LABELS labels)
  test_property("${json}" ${i} SKIP_RETURN_CODE skip)
  if(NOT labels MATCHES "\"net\"" AND NOT command MATCHES "/testlan\"")
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  string(JSON first ERROR_VARIABLE none GET "${json}" tests ${i} command 0)
  if(NOT first MATCHES "/tests/support/needs-root$" OR NOT skip EQUAL 77)
    list(APPEND wrong ${name})
  endif()
endforeach()
if(checked EQUAL 0)
  message(FATAL_ERROR "no test that needs root was found; the check looks at nothing")
endif()
if(wrong)
  list(JOIN wrong "\n  " wrong)
  message(FATAL_ERROR "these tests need root but do not run through tests/support/needs-root "
                      "with SKIP_RETURN_CODE 77 (add them with lumisca_add_root_test or a "
                      "function built on it):\n  ${wrong}")
endif()
message(STATUS "${checked} tests that need root are skipped for other users")
