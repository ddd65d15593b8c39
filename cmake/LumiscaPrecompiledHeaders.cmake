# SPDX-License-Identifier: MIT
# Precompiled headers: Qt's widget headers for the libraries that use Qt, GoogleTest's (with Qt's
# for the Qt tests) for the test programs. Reading them was most of a file's compile time; now
# each kind is compiled once per build, by a target of its own that every user reuses.
#
# A precompiled header holds only for a file compiled with the same options (-fPIC for Qt) and
# every macro it was made with: the Qt kinds are made with Qt Core's macros alone, which all Qt
# users share (QT_GUI_LIB and the like would shut out the files without them). CMake adds
# -Winvalid-pch, so with -Werror a mismatch is a build error, not a silently slower build.
# GCC loads the whole of a precompiled header into every file: they hold only what most files
# include. GCC 12 does not take their code for system headers in its late warnings: its false
# -Warray-bounds inside std::string (operator+ on a temporary) shows up in the files using them.
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds without them.
set(_lumisca_qt_headers <QDir> <QFile> <QPainter> <QString> <QTemporaryDir> <QWidget>)
set(_lumisca_test_headers <gtest/gtest.h> <gmock/gmock.h>)

# Whether the libraries LIBS give their users Qt's compile flags (through their public links).
function(_lumisca_links_qt out)
  set(result FALSE)
  foreach(lib IN LISTS ARGN)
    if(lib MATCHES "^Qt6::")
      set(result TRUE)
    elseif(TARGET ${lib})
      get_target_property(public ${lib} INTERFACE_LINK_LIBRARIES)
      if(public)
        _lumisca_links_qt(nested ${public})
        if(nested)
          set(result TRUE)
        endif()
      endif()
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# The target NAME holding the headers precompiled, GoogleTest's if TEST, Qt's if QT; made on first
# use (CMake needs a source file for it: an empty one).
function(_lumisca_header_target name test qt)
  if(TARGET ${name})
    return()
  endif()
  set(source ${PROJECT_BINARY_DIR}/${name}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "")
  add_library(${name} OBJECT ${source})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF)
  set(headers)
  if(test)
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock)
    list(APPEND headers ${_lumisca_test_headers})
  endif()
  if(qt)
    target_link_libraries(${name} PRIVATE Qt6::Core)
    target_include_directories(${name} SYSTEM PRIVATE
                               $<TARGET_PROPERTY:Qt6::Gui,INTERFACE_INCLUDE_DIRECTORIES>
                               $<TARGET_PROPERTY:Qt6::Widgets,INTERFACE_INCLUDE_DIRECTORIES>)
    list(APPEND headers ${_lumisca_qt_headers})
  endif()
  lumisca_target_defaults(${name})
  target_precompile_headers(${name} PRIVATE ${headers})
endfunction()

# lumisca_use_precompiled_headers(TARGET [TEST]): the precompiled headers of TARGET's kind (a
# test program with TEST; Qt or not by what it links). Call it once TARGET's libraries are linked.
function(lumisca_use_precompiled_headers target)
  cmake_parse_arguments(ARG "TEST" "" "" ${ARGN})
  get_target_property(libs ${target} LINK_LIBRARIES)
  _lumisca_links_qt(qt ${libs})
  if(ARG_TEST AND qt)
    set(name lumisca_qt_test_headers)
  elseif(ARG_TEST)
    set(name lumisca_test_headers)
  elseif(qt)
    set(name lumisca_qt_headers)
  else()
    return()
  endif()
  _lumisca_header_target(${name} "${ARG_TEST}" ${qt})
  target_precompile_headers(${target} REUSE_FROM ${name})
endfunction()
