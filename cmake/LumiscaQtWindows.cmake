# SPDX-License-Identifier: MIT
# Qt for Windows: the static mingw-w64 build of Debian's qtbase that scripts/qt-windows makes
# once per machine, in a cache folder outside the tree. Its moc, rcc and uic are the build
# machine's (QT_HOST_PATH), of the same version.
execute_process(COMMAND "${PROJECT_SOURCE_DIR}/scripts/qt-windows" --print
                OUTPUT_VARIABLE _prefix OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE _result)
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "scripts/qt-windows --print failed: is qt6-base-dev installed?")
endif()
# A build tree made with another Qt for Windows (of an older key: other flags, compiler or
# toolchain file) forgets where that one's packages were, so that it links the Qt of today's
# key, and takes the toolchain file's compiler flags anew.
if(DEFINED CACHE{LUMISCA_QT_WINDOWS_PREFIX} AND NOT LUMISCA_QT_WINDOWS_PREFIX STREQUAL _prefix)
  foreach(_language C CXX)
    set(CMAKE_${_language}_FLAGS "${CMAKE_${_language}_FLAGS_INIT}" CACHE STRING "" FORCE)
  endforeach()
  get_property(_entries DIRECTORY PROPERTY CACHE_VARIABLES)
  foreach(_entry IN LISTS _entries)
    string(FIND "$CACHE{${_entry}}" "${LUMISCA_QT_WINDOWS_PREFIX}/" _at)
    if(_at EQUAL 0)
      unset(${_entry} CACHE)
    endif()
  endforeach()
endif()
set(LUMISCA_QT_WINDOWS_PREFIX "${_prefix}" CACHE INTERNAL "Qt for Windows (scripts/qt-windows)")
if(NOT EXISTS "${LUMISCA_QT_WINDOWS_PREFIX}/.complete")
  message(FATAL_ERROR "No Qt for Windows in ${LUMISCA_QT_WINDOWS_PREFIX}: run scripts/qt-windows "
                      "(about 32 CPU-minutes, once per machine)")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${LUMISCA_QT_WINDOWS_PREFIX}")
set(QT_HOST_PATH /usr CACHE PATH "The build machine's Qt, whose tools a cross build runs")
file(GLOB _host_qt_config /usr/lib/*/cmake/Qt6/Qt6Config.cmake)
if(NOT _host_qt_config)
  message(FATAL_ERROR "The build machine's Qt 6 is missing: install qt6-base-dev")
endif()
list(GET _host_qt_config 0 _host_qt_config)
cmake_path(GET _host_qt_config PARENT_PATH _host_qt_dir)
cmake_path(GET _host_qt_dir PARENT_PATH _host_cmake_dir)
set(QT_HOST_PATH_CMAKE_DIR "${_host_cmake_dir}" CACHE PATH "The build machine's Qt CMake files")
