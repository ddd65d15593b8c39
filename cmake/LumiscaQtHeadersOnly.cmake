# SPDX-License-Identifier: MIT
# A compile check of the GUI for Windows where no Qt for Windows can be installed: the build
# machine's Qt 6 headers (the same for every platform but for the build configuration) stand
# in for a Qt package, so that the GUI's own CMake files configure unchanged and its libraries
# compile with the cross compiler. Nothing links: the windows-gui preset builds the libraries
# only. Qt's moc and resource compiler are not run (their output is platform-neutral).
set(_qt_headers /usr/include/x86_64-linux-gnu/qt6)
set(_qt_cmake /usr/lib/x86_64-linux-gnu/cmake/Qt6)
if(NOT EXISTS "${_qt_headers}/QtCore" OR NOT EXISTS "${_qt_cmake}/Qt6ConfigVersion.cmake")
  message(FATAL_ERROR "LUMISCA_QT_HEADERS_ONLY needs the build machine's Qt 6 (qt6-base-dev)")
endif()
if(NOT EXISTS "${LUMISCA_CROSS_INCLUDE}/qt6")
  file(CREATE_LINK "${_qt_headers}" "${LUMISCA_CROSS_INCLUDE}/qt6" SYMBOLIC)
endif()
set(_qt_package "${CMAKE_BINARY_DIR}/cross-packages/Qt6")
file(COPY "${_qt_cmake}/Qt6ConfigVersion.cmake" "${_qt_cmake}/Qt6ConfigVersionImpl.cmake"
     DESTINATION "${_qt_package}")
file(WRITE "${_qt_package}/Qt6Config.cmake" [=[
# Qt 6's headers only (see cmake/LumiscaQtHeadersOnly.cmake in the source tree).
set(_qt_root "@LUMISCA_CROSS_INCLUDE@/qt6")
set(_qt_needs_Gui Core)
set(_qt_needs_Widgets Gui)
set(_qt_needs_Xml Core)
set(_qt_needs_Network Core)
set(_qt_needs_Test Core)
foreach(_component Core ${Qt6_FIND_COMPONENTS})
  if(NOT TARGET Qt6::${_component})
    string(TOUPPER "${_component}" _upper)
    add_library(Qt6::${_component} INTERFACE IMPORTED)
    set_target_properties(Qt6::${_component} PROPERTIES
      INTERFACE_INCLUDE_DIRECTORIES "${_qt_root};${_qt_root}/Qt${_component}"
      INTERFACE_COMPILE_DEFINITIONS "QT_${_upper}_LIB"
      # The headers declare their exports for a DLL build that is not there.
      INTERFACE_COMPILE_OPTIONS "-Wno-attributes"
      INTERFACE_LINK_LIBRARIES "$<$<BOOL:${_qt_needs_${_component}}>:Qt6::${_qt_needs_${_component}}>")
  endif()
  set(Qt6${_component}_FOUND TRUE)
endforeach()
set(Qt6_FOUND TRUE)
function(qt_standard_project_setup)
endfunction()
function(qt_add_resources)
endfunction()
]=])
file(READ "${_qt_package}/Qt6Config.cmake" _config)
string(REPLACE "@LUMISCA_CROSS_INCLUDE@" "${LUMISCA_CROSS_INCLUDE}" _config "${_config}")
file(WRITE "${_qt_package}/Qt6Config.cmake" "${_config}")
set(Qt6_DIR "${_qt_package}" CACHE PATH "Qt 6's headers only, for the GUI compile check" FORCE)
